// EffectSynth: the game's sound effects, each 50-400 ms, starting at once (a few-ms attack, no leading
// silence) and ending on an exact zero. Every effect peaks at EffectPeakDbfs, so two effects and the
// music at their peaks together (the most the game's three players can sound at once) stay below full
// scale. Pitches are in A minor, the music's key, so effects sit on the harmony instead of against it.
#pragma once

#include "SynthUtils.h"

namespace SoundGen {

class EffectSynth {
public:
    static constexpr float EffectPeakDbfs = -11.0f;  // dBFS, every effect's peak
    static constexpr int MatchLevels = 5;            // combo levels with a match sound of their own

    // A removal at combo level 1..MatchLevels: a bell-like rising pluck, higher and brighter per level.
    [[nodiscard]] static Signal Match(int level);
    // A normal line pushed in: a short soft rising thump.
    [[nodiscard]] static Signal NewLine();
    // A white line entering the playing rows: a quick shimmering arpeggio.
    [[nodiscard]] static Signal WhiteLine();
    // Overflow or time-out: three falling notes ending low.
    [[nodiscard]] static Signal GameOver();
    // A full undo: a falling, swelling sweep (the sound of going back).
    [[nodiscard]] static Signal Undo();
    // A button press: a short tick.
    [[nodiscard]] static Signal ButtonClick();

private:
    // Fades the edges and sets the effect's peak.
    static Signal Finish(Signal signal);
};

}  // namespace SoundGen
