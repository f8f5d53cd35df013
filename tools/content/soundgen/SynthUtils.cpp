// Additive notes, filters and levels; see SynthUtils.h.
#include "SynthUtils.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

// Twelve semitones double the frequency, and fractional numbers detune: 81 gives 880 Hz, 60 about
// 261.6 Hz.
double SynthUtils::NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Rounds to the nearest frame instead of truncating: 0.01 s is 480 frames, 0.00001 s (0.48 of a
// frame) is 0.
std::int64_t SynthUtils::Samples(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * SampleRate));
}

void SynthUtils::AddNote(Signal& out, const Note& note, std::span<const Partial> partials,
                         const Envelope& envelope, bool wrap) {
    const auto size = static_cast<std::int64_t>(out.size());
    if (size == 0) return;
    const std::int64_t first = Samples(note.start);
    const std::int64_t count = Samples(note.length);
    const double nyquistGuard = 0.45 * SampleRate;
    // Exponent rate that lands on glideTo at the note's end: 440 to 880 Hz over 0.5 s gives ln 2 /
    // 0.5, about 1.386, so halfway through the pitch is about 622 Hz.
    const double glideRate = note.glideTo > 0.0 ? std::log(note.glideTo / note.hz) / note.length : 0.0;
    double phase = 0.0;  // radians of the fundamental
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t at = first + i;
        if (wrap) {
            at %= size;
        } else if (at >= size) {
            break;
        }
        const double t = static_cast<double>(i) / SampleRate;
        double level = envelope.attack > 0.0 ? std::min(1.0, t / envelope.attack) : 1.0;
        if (envelope.decay > 0.0) level *= std::exp(-t / envelope.decay);
        const double left = note.length - t;
        if (envelope.release > 0.0 && left < envelope.release)
            level *= std::max(0.0, left / envelope.release);

        double hz = note.hz * std::exp(glideRate * t);
        if (note.vibratoDepth > 0.0) hz *= 1.0 + note.vibratoDepth * std::sin(TwoPi * note.vibratoHz * t);
        double value = 0.0;
        for (const Partial& partial : partials) {
            // Tested against each sample's current frequency, so a rising glide can lose upper
            // partials partway: ratio 3 drops out once hz reaches 7200.
            if (hz * partial.ratio >= nyquistGuard) continue;
            value += partial.amplitude * std::sin(phase * partial.ratio);
        }
        out[static_cast<std::size_t>(at)] += static_cast<float>(value * level * note.gain);
        // Summing per-sample steps keeps the wave continuous and in tune while hz changes;
        // sin(TwoPi * hz * t) would give the wrong pitch under glide or vibrato.
        phase += TwoPi * hz / SampleRate;
    }
}

void SynthUtils::AddSignal(Signal& out, const Signal& src, std::int64_t offset, float gain, bool wrap) {
    const auto size = static_cast<std::int64_t>(out.size());
    if (size == 0) return;
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::int64_t at = offset + static_cast<std::int64_t>(i);
        if (wrap) {
            // The remainder keeps the sign of a negative position, hence the second step: with
            // size 100, -30 becomes 70.
            at = ((at % size) + size) % size;
        } else if (at < 0 || at >= size) {
            // Skips rather than stops, since a negative offset can still reach the buffer: offset
            // -3 first lands at i = 3.
            continue;
        }
        out[static_cast<std::size_t>(at)] += src[i] * gain;
    }
}

void SynthUtils::AddLoopEcho(Signal& loop, double delaySeconds, float feedback, int taps) {
    // Taps read this copy; reading loop itself would echo the earlier taps again.
    const Signal dry = loop;
    float gain = 1.0f;
    for (int tap = 1; tap <= taps; ++tap) {
        gain *= feedback;
        AddSignal(loop, dry, Samples(delaySeconds * tap), gain, true);
    }
}

void SynthUtils::LowPass(Signal& signal, double cutoffHz) {
    // Share of the remaining distance covered per sample: a 1000 Hz cutoff gives about 0.123, so a
    // step to 1 yields 0.123, then 0.230.
    const double a = 1.0 - std::exp(-TwoPi * cutoffHz / SampleRate);
    double state = 0.0;
    for (float& sample : signal) {
        state += a * (sample - state);
        sample = static_cast<float>(state);
    }
}

void SynthUtils::HighPass(Signal& signal, double cutoffHz) {
    const double a = 1.0 - std::exp(-TwoPi * cutoffHz / SampleRate);
    double low = 0.0;
    for (float& sample : signal) {
        // Tracks the low-passed signal as LowPass does; subtracting it leaves the highs.
        low += a * (sample - low);
        sample = static_cast<float>(sample - low);
    }
}

void SynthUtils::FadeEdges(Signal& signal, double fadeInSeconds, double fadeOutSeconds) {
    const auto size = static_cast<std::int64_t>(signal.size());
    // Clamped to the signal, so on a short clip the two ramps may overlap and multiply. A
    // zero-length fade skips its loop, and with it the division.
    const std::int64_t in = std::min(Samples(fadeInSeconds), size);
    const std::int64_t out = std::min(Samples(fadeOutSeconds), size);
    for (std::int64_t i = 0; i < in; ++i)
        signal[static_cast<std::size_t>(i)] *=
            static_cast<float>(0.5 - 0.5 * std::cos(3.141592653589793 * static_cast<double>(i) / in));
    for (std::int64_t i = 0; i < out; ++i)
        signal[static_cast<std::size_t>(size - 1 - i)] *=
            static_cast<float>(0.5 - 0.5 * std::cos(3.141592653589793 * static_cast<double>(i) / out));
}

float SynthUtils::Peak(const Signal& signal) {
    float peak = 0.0f;
    for (const float sample : signal) peak = std::max(peak, std::fabs(sample));
    return peak;
}

void SynthUtils::NormalizePeak(Signal& signal, float peak) {
    const float current = Peak(signal);
    // Also covers an empty signal, whose peak is 0, and keeps the division below defined.
    if (current <= 0.0f) return;
    const float scale = peak / current;
    for (float& sample : signal) sample *= scale;
}

// Amplitude ratio, hence 20 and not 10: 0 gives 1.0, -20 gives 0.1.
float SynthUtils::DbfsToLinear(float dbfs) {
    return std::pow(10.0f, dbfs / 20.0f);
}

}  // namespace SoundGen
