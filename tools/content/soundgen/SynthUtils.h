// SynthUtils: the building blocks of the game's sounds, on mono float signals at one sample rate:
// additive notes (band-limited partials under an attack / exponential decay / release envelope, with
// optional glide and vibrato), one-pole filters, mixing with or without wrap-around, and level helpers.
// Wrap-around adds a note's tail past the end of a buffer to its start, so a buffer rendered that way
// is one period of a seamless loop.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace SoundGen {

using Signal = std::vector<float>;

inline constexpr int SampleRate = 48000;  // frames per second of every generated clip
inline constexpr double TwoPi = 6.283185307179586;

// One sine component of a tone: frequency as a multiple of the note's, and its amplitude.
struct Partial {
    double ratio = 1.0;
    float amplitude = 1.0f;
};

// Loudness over a note's life: linear rise, exponential fall (time constant; 0 holds the level), and
// a linear fade to zero over the note's last release seconds.
struct Envelope {
    double attack = 0.005;   // s
    double decay = 0.0;      // s, time constant of the fall; 0 = sustain
    double release = 0.010;  // s
};

struct Note {
    double start = 0.0;    // s into the signal
    double length = 0.1;   // s, release included
    double hz = 440.0;     // starting frequency
    float gain = 1.0f;     // peak amplitude of the envelope
    double glideTo = 0.0;  // Hz reached at the end (exponential glide); 0 = no glide
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // relative frequency swing, e.g. 0.004
};

class SynthUtils {
public:
    // Frequency of a MIDI note number (69 = A4 = 440 Hz).
    [[nodiscard]] static double NoteHz(double midi);
    [[nodiscard]] static std::int64_t Samples(double seconds);

    // Adds a note; partials at or above 0.45 × the sample rate are left out (no aliasing). With wrap the
    // signal is treated as a loop; without it the note is cut at the signal's end.
    static void AddNote(Signal& out, const Note& note, std::span<const Partial> partials,
                        const Envelope& envelope, bool wrap = false);
    // Adds src × gain at the given sample offset (wrapping around when asked).
    static void AddSignal(Signal& out, const Signal& src, std::int64_t offset, float gain = 1.0f,
                          bool wrap = false);
    // Adds echoes of a loop to itself: taps at multiples of delaySeconds, each feedback times the last.
    static void AddLoopEcho(Signal& loop, double delaySeconds, float feedback, int taps);

    // One-pole filters, in place, starting from rest.
    static void LowPass(Signal& signal, double cutoffHz);
    static void HighPass(Signal& signal, double cutoffHz);

    // Multiplies the first and last seconds by a half-cosine ramp (no click at either end).
    static void FadeEdges(Signal& signal, double fadeInSeconds, double fadeOutSeconds);
    // Scales the signal so its largest magnitude is peak (nothing for silence).
    static void NormalizePeak(Signal& signal, float peak);
    [[nodiscard]] static float Peak(const Signal& signal);
    [[nodiscard]] static float DbfsToLinear(float dbfs);
};

}  // namespace SoundGen
