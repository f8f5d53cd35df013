// MusicSynth: the game's music loop, 24 bars of 4/4 at 96 beats per minute in A minor (60 s): a soft pad
// on the chords, a bass, a plucked arpeggio with echoes, a melody in the first and last eight bars and a
// counter-line in the middle eight, and a quiet kick and shaker. Everything sounds in the register that a
// 750 Hz low-pass keeps (bass 65-110 Hz, chords 200-350 Hz, arpeggio and melody 400-900 Hz), so the
// muffled music of a hidden game view is still the same tune. Notes that ring past the end are added to
// the start (the buffer is rendered as a loop), and the loop starts at a rising zero crossing, so
// looping it joins end to start at the same phase with no click. Peak MusicPeakDbfs, deterministic.
#pragma once

#include "SynthUtils.h"

namespace SoundGen {

class MusicSynth {
public:
    static constexpr double BeatsPerMinute = 96.0;
    static constexpr int BeatsPerBar = 4;
    static constexpr int Bars = 24;
    static constexpr float MusicPeakDbfs = -14.0f;  // dBFS: under the effects, with room for two of them

    [[nodiscard]] static double BeatSeconds() { return 60.0 / BeatsPerMinute; }
    [[nodiscard]] static double LoopSeconds() { return BeatSeconds() * BeatsPerBar * Bars; }

    [[nodiscard]] static Signal Loop();
};

}  // namespace SoundGen
