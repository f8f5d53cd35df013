// The effects test fixture.
#include "effects/EffectsFixture.h"

#include "audio/SoundSceneBuilder.h"
#include "board/Grid.h"
#include "board/Tile.h"
#include "game/DataCenter.h"

namespace EffectsTests {

// The mixer is created by its member initialiser before this body runs, so the sound manager and
// TakeClips share the same one.
EffectsTest::EffectsTest() {
    Stackrise::DataCenter::LoadStaticData();
    Stackrise::SoundSceneBuilder::Build(nullptr, {_mixer});
}

std::shared_ptr<Stackrise::GameData> EffectsTest::SetGame(const std::vector<std::string>& rows,
                                                          int32_t comboFactor) {
    auto game = std::make_shared<Stackrise::GameData>();
    game->comboFactor = comboFactor;
    game->grid = std::make_shared<Stackrise::Grid>(7, 20);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Text is written top row first while grid rows count upwards: of three strings, the first
        // lands in row 2 and the last in row 0.
        const auto row = static_cast<int32_t>(rows.size() - 1 - r);
        // Short strings leave the remaining cells empty, and characters past the seventh are
        // ignored.
        for (int32_t x = 0; x < 7 && x < static_cast<int32_t>(rows[r].size()); ++x) {
            const char c = rows[r][static_cast<std::size_t>(x)];
            if (c != '.') game->grid->SetItem(x, row, Stackrise::MakeTile(c - '0', x, row));
        }
    }
    Stackrise::DataCenter::SetGameData(game);
    return game;
}

std::vector<std::string> EffectsTest::TakeClips() {
    std::vector<std::string> clips;
    for (auto& started : _mixer->TakeStartedVoices()) {
        if (started.group == Platform::AudioGroup::Effects) clips.push_back(std::move(started.clip));
    }
    return clips;
}

// A height of 0 gives no rows, which SetGame turns into an empty grid. The height must not be
// negative, since the cast would make it huge.
std::vector<std::string> ColumnOf(int height) {
    return std::vector<std::string>(static_cast<std::size_t>(height), "0......");
}

}  // namespace EffectsTests
