// WAV decoding and format conversion of in-memory sounds; see AudioClip.h.
#include "platform/core/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Platform {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
constexpr int MaxChannels = 8;
constexpr int MaxSampleRate = 384000;  // frames per second
// Seconds a clip may last: decoding converts to the mixer's rate, so a few bytes that claim a very low
// rate (1 Hz) would otherwise decode to gigabytes of samples.
constexpr double MaxClipSeconds = 600.0;

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
    throw std::runtime_error("AudioClip '" + name + "': " + what);
}

std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// One sample of the stored encoding as a float in -1..1.
float DecodeSample(const std::uint8_t* p, std::uint16_t format, int bits) {
    if (format == FormatFloat) {
        if (bits == 32) {
            float value;
            const std::uint32_t raw = Read32(p);
            std::memcpy(&value, &raw, sizeof value);
            return std::isfinite(value) ? value : 0.0f;
        }
        double value;
        const std::uint64_t raw =
            static_cast<std::uint64_t>(Read32(p)) | static_cast<std::uint64_t>(Read32(p + 4)) << 32;
        std::memcpy(&value, &raw, sizeof value);
        return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
    }
    switch (bits) {
        case 8:
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(Read16(p))) / 32768.0f;
        case 24: {
            const std::int32_t value = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                                 static_cast<std::uint32_t>(p[1]) << 16 |
                                                                 static_cast<std::uint32_t>(p[2]) << 24) >>
                                       8;
            return static_cast<float>(value) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<std::int32_t>(Read32(p))) / 2147483648.0f;
    }
}

// Interleaved samples with another channel count: mono is copied to every channel, more channels down
// to mono are averaged, and down to stereo the first two are kept (front left and right).
std::vector<float> ConvertChannels(std::vector<float> in, int from, int to) {
    if (from == to) return in;  // moved through: a clip in the mixer's layout is not copied
    const std::size_t frames = in.size() / static_cast<std::size_t>(from);
    std::vector<float> out(frames * static_cast<std::size_t>(to));
    for (std::size_t f = 0; f < frames; ++f) {
        const float* src = &in[f * static_cast<std::size_t>(from)];
        float* dst = &out[f * static_cast<std::size_t>(to)];
        if (from == 1) {
            std::fill(dst, dst + to, src[0]);
        } else if (to == 1) {
            float sum = 0.0f;
            for (int c = 0; c < from; ++c) sum += src[c];
            dst[0] = sum / static_cast<float>(from);
        } else {
            for (int c = 0; c < to; ++c) dst[c] = c < from ? src[c] : 0.0f;
        }
    }
    return out;
}

// Linear-interpolation sample rate conversion.
std::vector<float> ConvertRate(std::vector<float> in, int channels, int from, int to) {
    if (from == to) return in;  // moved through: a clip at the mixer's rate is not copied
    const std::int64_t inFrames = static_cast<std::int64_t>(in.size()) / channels;
    if (inFrames == 0) return {};
    const auto outFrames = static_cast<std::int64_t>(std::llround(static_cast<double>(inFrames) * to / from));
    std::vector<float> out(static_cast<std::size_t>(outFrames * channels));
    const double step = static_cast<double>(from) / to;
    for (std::int64_t f = 0; f < outFrames; ++f) {
        const double at = static_cast<double>(f) * step;
        const auto i0 = std::min(static_cast<std::int64_t>(at), inFrames - 1);
        const auto i1 = std::min(i0 + 1, inFrames - 1);
        const float t = static_cast<float>(at - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c) {
            const float a = in[static_cast<std::size_t>(i0 * channels + c)];
            const float b = in[static_cast<std::size_t>(i1 * channels + c)];
            out[static_cast<std::size_t>(f * channels + c)] = a + (b - a) * t;
        }
    }
    return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, AudioFormat format)
    : _name(std::move(name)), _samples(std::move(samples)), _format(format) {
    if (format.sampleRate < 1 || format.channels < 1)
        throw std::invalid_argument("AudioClip '" + _name + "': sample rate and channels must be 1 or more");
    if (_samples.size() % static_cast<std::size_t>(format.channels) != 0)
        throw std::invalid_argument("AudioClip '" + _name +
                                    "': sample count is not a whole number of frames");
    _frames = static_cast<std::int64_t>(_samples.size()) / format.channels;
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name,
                                                    AudioFormat target) {
    if (target.sampleRate < 1 || target.channels < 1) Fail(name, "invalid target format");
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail(name, "not a RIFF/WAVE file");

    std::uint16_t format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = Read32(chunk + 4);
        const std::size_t available = bytes.size() - (at + 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) Fail(name, "format chunk is truncated");
            format = Read16(chunk + 8);
            channels = Read16(chunk + 10);
            rate = static_cast<int>(Read32(chunk + 12));
            bits = Read16(chunk + 22);
            if (format == FormatExtensible) {
                if (size < 26) Fail(name, "extensible format chunk is truncated");
                format = Read16(chunk + 32);  // the sub-format GUID starts with the plain format tag
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, available);  // streamed files may claim more than they hold
            break;
        }
        if (size > available) break;
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    if (channels == 0) Fail(name, "no format chunk");
    if (data == nullptr) Fail(name, "no data chunk");
    if (format != FormatPcm && format != FormatFloat)
        Fail(name, "unsupported encoding " + std::to_string(format) + " (only PCM and float)");
    const bool bitsOk = format == FormatFloat ? (bits == 32 || bits == 64)
                                              : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk) Fail(name, "unsupported sample size of " + std::to_string(bits) + " bits");
    if (channels < 1 || channels > MaxChannels)
        Fail(name, "unsupported channel count " + std::to_string(channels));
    if (rate < 1 || rate > MaxSampleRate) Fail(name, "unsupported sample rate " + std::to_string(rate));

    const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
    const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(channels);
    const std::size_t frames = dataSize / frameBytes;  // a partial last frame is dropped
    if (static_cast<double>(frames) / rate > MaxClipSeconds)
        Fail(name, "longer than " + std::to_string(static_cast<int>(MaxClipSeconds)) + " seconds");
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    if (format == FormatPcm && bits == 16) {
        // The shipped clips' encoding, in a loop of its own: the music alone is millions of samples.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(static_cast<std::int16_t>(Read16(data + 2 * i))) / 32768.0f;
    } else {
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = DecodeSample(data + i * bytesPerSample, format, bits);
    }

    samples = ConvertChannels(std::move(samples), channels, target.channels);
    samples = ConvertRate(std::move(samples), target.channels, rate, target.sampleRate);
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), target);
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, AudioFormat target) {
    const std::string name = path.stem().string();
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) Fail(name, "cannot open " + path.string());
    // One read of the whole file (a byte-by-byte stream copy cost tens of milliseconds for the music).
    const std::streamoff size = file.tellg();
    if (size < 0) Fail(name, "cannot read " + path.string());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) Fail(name, "cannot read " + path.string());
    return FromWav(bytes, name, target);
}

}  // namespace Platform
