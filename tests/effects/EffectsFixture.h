// The effects test fixture: the game's world (TestSupport::GameWorldFixture) with the static data loaded,
// a sound manager on a private mixer whose started effects are the clips played, and helpers to make the
// running game from rows of text and to step frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/GameData.h"
#include "platform/core/audio/AudioMixer.h"
#include "support/GameWorldFixture.h"

namespace EffectsTests {

class EffectsTest : public TestSupport::GameWorldFixture {
protected:
    EffectsTest();

    // Makes the running game (without a board driver) on the given rows: the last string is row 0,
    // '.' is empty and '0'-'4' a tile.
    std::shared_ptr<Stackrise::GameData> SetGame(const std::vector<std::string>& rows,
                                                 int32_t comboFactor = 1);
    // Names of the effects the sound manager has started since the last call.
    std::vector<std::string> TakeClips();

private:
    std::shared_ptr<Platform::AudioMixer> _mixer = std::make_shared<Platform::AudioMixer>();
};

// A column of `height` tiles in column 0, as rows of text for SetGame.
std::vector<std::string> ColumnOf(int height);

}  // namespace EffectsTests
