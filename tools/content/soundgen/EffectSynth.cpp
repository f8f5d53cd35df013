// The sound effects; see EffectSynth.h.
#include "EffectSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "NoiseSource.h"

namespace SoundGen {
namespace {

constexpr double EdgeFadeIn = 0.001;   // s: rise from zero, short enough to start "at once"
constexpr double EdgeFadeOut = 0.004;  // s: fall to an exact zero at the end

// A struck bell: harmonics plus the slightly sharp "strike" partial that makes metal ring.
constexpr std::array<Partial, 4> BellPartials{{{1.0, 1.0f}, {2.0, 0.45f}, {3.0, 0.18f}, {2.76, 0.12f}}};
// A soft square-ish tone (odd harmonics), for the game-over notes.
constexpr std::array<Partial, 4> HollowPartials{{{1.0, 1.0f}, {3.0, 0.30f}, {5.0, 0.12f}, {7.0, 0.05f}}};
constexpr std::array<Partial, 2> PurePartials{{{1.0, 1.0f}, {2.0, 0.2f}}};

Signal Empty(double seconds) {
    return Signal(static_cast<std::size_t>(SynthUtils::Samples(seconds)), 0.0f);
}

// Low-passed noise with a rising or falling cut-off, as a "whoosh" of the given length.
Signal Whoosh(double seconds, double fromHz, double toHz, std::uint32_t seed) {
    NoiseSource noise(seed);
    Signal out = Empty(seconds);
    double state = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        const double hz = fromHz * std::pow(toHz / fromHz, t);
        const double a = 1.0 - std::exp(-TwoPi * hz / SampleRate);
        state += a * (noise.Next() - state);
        out[i] = static_cast<float>(state * std::sin(3.141592653589793 * t));  // swell and fade
    }
    return out;
}

}  // namespace

Signal EffectSynth::Finish(Signal signal) {
    SynthUtils::FadeEdges(signal, EdgeFadeIn, EdgeFadeOut);
    SynthUtils::NormalizePeak(signal, SynthUtils::DbfsToLinear(EffectPeakDbfs));
    return signal;
}

Signal EffectSynth::Match(int level) {
    level = std::clamp(level, 1, MatchLevels);
    // A minor pentatonic, one step up per level: E5, G5, A5, C6, E6.
    constexpr std::array<double, MatchLevels> MainNotes{76, 79, 81, 84, 88};
    const double main = MainNotes[static_cast<std::size_t>(level - 1)];
    const double length = 0.24 + 0.02 * level;  // s: higher combos ring a little longer
    Signal out = Empty(length);
    const Envelope pluck{0.002, 0.09, 0.02};
    // The grace note a fourth below leads into the main note.
    SynthUtils::AddNote(out, {0.0, 0.07, SynthUtils::NoteHz(main - 5), 0.55f}, BellPartials,
                        {0.002, 0.04, 0.01});
    SynthUtils::AddNote(out, {0.035, length - 0.035, SynthUtils::NoteHz(main), 1.0f}, BellPartials, pluck);
    if (level >= 3) {  // an octave sparkle on top for the big combos
        SynthUtils::AddNote(out, {0.07, length - 0.07, SynthUtils::NoteHz(main + 12), 0.25f + 0.08f * level},
                            PurePartials, {0.002, 0.06, 0.02});
    }
    return Finish(std::move(out));
}

Signal EffectSynth::NewLine() {
    constexpr double Length = 0.16;  // s
    Signal out = Empty(Length);
    SynthUtils::AddNote(out, {0.0, Length, 95.0, 1.0f, 190.0}, PurePartials, {0.003, 0.06, 0.03});
    SynthUtils::AddSignal(out, Whoosh(Length, 400.0, 2500.0, 17), 0, 0.5f);
    return Finish(std::move(out));
}

Signal EffectSynth::WhiteLine() {
    constexpr double Length = 0.38;  // s
    Signal out = Empty(Length);
    // A major arpeggio on A (the parallel major of the key), a bright surprise.
    constexpr std::array<double, 4> Notes{81, 85, 88, 93};
    for (std::size_t i = 0; i < Notes.size(); ++i) {
        const double start = 0.045 * static_cast<double>(i);
        SynthUtils::AddNote(out, {start, Length - start, SynthUtils::NoteHz(Notes[i]), 0.8f, 0.0, 9.0, 0.006},
                            BellPartials, {0.002, 0.12, 0.05});
    }
    return Finish(std::move(out));
}

Signal EffectSynth::GameOver() {
    constexpr double Length = 0.39;  // s
    Signal out = Empty(Length);
    constexpr std::array<double, 3> Notes{64, 60, 57};  // E4, C4, A3: down onto the tonic
    constexpr double Step = 0.10;                       // s between notes
    for (std::size_t i = 0; i < Notes.size(); ++i) {
        const double start = Step * static_cast<double>(i);
        const bool last = i + 1 == Notes.size();
        const double hz = SynthUtils::NoteHz(Notes[i]);
        SynthUtils::AddNote(out,
                            {start, last ? Length - start : Step + 0.02, hz, 1.0f, last ? hz * 0.94 : 0.0},
                            HollowPartials, {0.004, last ? 0.15 : 0.08, 0.03});
    }
    SynthUtils::LowPass(out, 2500.0);  // round off the odd harmonics
    return Finish(std::move(out));
}

Signal EffectSynth::Undo() {
    constexpr double Length = 0.28;  // s
    Signal out = Empty(Length);
    // A falling sweep that holds its level and fades late: the sound of winding back.
    SynthUtils::AddNote(out, {0.0, Length, 880.0, 1.0f, 330.0}, PurePartials, {0.004, 0.0, 0.12});
    SynthUtils::AddSignal(out, Whoosh(Length, 3000.0, 600.0, 29), 0, 0.6f);
    return Finish(std::move(out));
}

Signal EffectSynth::ButtonClick() {
    constexpr double Length = 0.06;  // s
    Signal out = Empty(Length);
    SynthUtils::AddNote(out, {0.0, Length, 1320.0, 1.0f, 990.0}, PurePartials, {0.001, 0.012, 0.01});
    NoiseSource noise(41);
    for (std::size_t i = 0; i < static_cast<std::size_t>(SynthUtils::Samples(0.004)); ++i)
        out[i] += 0.4f * noise.Next() * (1.0f - static_cast<float>(i) / 192.0f);  // a 4 ms tick
    return Finish(std::move(out));
}

}  // namespace SoundGen
