// RIFF/WAVE writing and header reading; see WavFile.h.
#include "platform/core/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

namespace Platform {
namespace {

// Turns interleaved float samples into WAV bytes and reads the format and length of WAV files
// back. Encode joins Header and AppendSamples, and Write puts the result on disk. Header needs the
// frame count up front, so its sizes are right only if exactly that many frames are appended after
// it. ReadInfo walks the chunks and stops at the data chunk without reading any samples. Numbers
// are assembled byte by byte, lowest first, so the host's byte order does not matter.
constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
constexpr float Pcm16Scale = 32767.0f;  // full scale maps to the largest positive 16-bit value

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
// The tag must have at least four characters; its terminator is not written.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
// Each byte is widened to unsigned before the shift, because a top byte of 0x80 or more would not
// fit a signed int.
std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

std::vector<std::uint8_t> WavFile::Header(AudioFormat format, WavEncoding encoding, std::int64_t frames) {
    // The channel count is stored in a 16-bit field, hence the upper limit.
    if (format.sampleRate < 1 || format.channels < 1 || format.channels > 0xFFFF)
        throw std::invalid_argument("WavFile: invalid format");
    const std::uint32_t sampleBytes = static_cast<std::uint32_t>(BytesPerSample(encoding));
    const std::uint32_t frameBytes = sampleBytes * static_cast<std::uint32_t>(format.channels);
    // Computed in 64 bits so that a size beyond 32 bits is seen by the check below instead of
    // wrapping. A negative frame count gives a header for no samples.
    const std::uint64_t dataBytes =
        static_cast<std::uint64_t>(std::max<std::int64_t>(frames, 0)) * frameBytes;
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - HeaderBytes)
        throw std::length_error("WavFile: more than 4 GiB of samples do not fit a WAV file");

    std::vector<std::uint8_t> out;
    out.reserve(HeaderBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field itself, 8 bytes. The fields pushed here
    // come to 44 bytes, which HeaderBytes has to match for this value to be right.
    Put32(out, static_cast<std::uint32_t>(HeaderBytes - 8 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(out, 16);
    Put16(out, encoding == WavEncoding::Pcm16 ? FormatPcm : FormatFloat);
    Put16(out, static_cast<std::uint16_t>(format.channels));
    Put32(out, static_cast<std::uint32_t>(format.sampleRate));
    Put32(out, static_cast<std::uint32_t>(format.sampleRate) * frameBytes);  // bytes per second
    Put16(out, static_cast<std::uint16_t>(frameBytes));
    Put16(out, static_cast<std::uint16_t>(sampleBytes * 8));
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(dataBytes));
    return out;
}

void WavFile::AppendSamples(std::vector<std::uint8_t>& bytes, std::span<const float> samples,
                            WavEncoding encoding) {
    bytes.reserve(bytes.size() + samples.size() * static_cast<std::size_t>(BytesPerSample(encoding)));
    for (const float sample : samples) {
        if (encoding == WavEncoding::Pcm16) {
            // Non-finite values become silence rather than a full-scale spike.
            const float clipped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
            // Halves round away from zero: 0.5 gives 16383.5, stored as 16384. An input of -1
            // gives -32767, so -32768 is never written.
            const auto value = static_cast<std::int16_t>(std::lround(clipped * Pcm16Scale));
            Put16(bytes, static_cast<std::uint16_t>(value));
        } else {
            // The float's bits are copied unchanged, so values beyond -1..1 and non-finite ones
            // are kept in this encoding.
            std::uint32_t raw;
            std::memcpy(&raw, &sample, sizeof raw);
            Put32(bytes, raw);
        }
    }
}

std::vector<std::uint8_t> WavFile::Encode(std::span<const float> samples, AudioFormat format,
                                          WavEncoding encoding) {
    // The channel test comes first because the remainder would otherwise divide by zero. Five
    // samples in stereo are refused; no samples at all give a bare header.
    if (format.channels < 1 || samples.size() % static_cast<std::size_t>(format.channels) != 0)
        throw std::invalid_argument("WavFile: sample count is not a whole number of frames");
    auto bytes = Header(format, encoding, static_cast<std::int64_t>(samples.size()) / format.channels);
    AppendSamples(bytes, samples, encoding);
    return bytes;
}

void WavFile::Write(const std::filesystem::path& path, std::span<const float> samples, AudioFormat format,
                    WavEncoding encoding) {
    // Encoding comes before the file is opened, so a refused format or sample count leaves an
    // existing file untouched.
    const auto bytes = Encode(samples, format, encoding);
    if (path.has_parent_path()) {
        std::error_code ignored;  // a failure shows when the file is opened
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check after it also catches a late write
    // error, as well as a failed open.
    file.close();
    if (!file) throw std::runtime_error("WavFile: cannot write " + path.string());
}

WavInfo WavFile::ReadInfo(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("WavFile: cannot open " + path.string());
    std::uint8_t head[12];
    if (!file.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        throw std::runtime_error("WavFile: " + path.string() + " is not a RIFF/WAVE file");
    WavInfo info;
    int bits = 0;
    std::uint16_t tag = 0;
    bool haveFormat = false;
    std::uint8_t chunk[8];
    while (file.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::uint32_t size = Read32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // At most 64 bytes are read, so a huge size field cannot force a huge allocation. The
            // fields used below reach up to byte 15, hence the minimum of 16.
            std::vector<std::uint8_t> body(std::min<std::uint32_t>(size, 64));
            if (size < 16 ||
                !file.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(body.size())))
                break;
            tag = Read16(&body[0]);
            info.format.channels = Read16(&body[2]);
            info.format.sampleRate = static_cast<int>(Read32(&body[4]));
            bits = Read16(&body[14]);
            // The extensible format keeps the actual format tag in the first two bytes of its
            // sub-format, at offset 24, so 26 bytes must be present.
            if (tag == FormatExtensible && body.size() >= 26) tag = Read16(&body[24]);
            haveFormat = true;
            // Skips what was not read plus the pad byte that follows an odd-sized chunk: size 65
            // leaves 1 + 1 = 2 bytes.
            file.seekg(static_cast<std::streamoff>(size - body.size() + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without the format the data size cannot be turned into frames, so this ends in the
            // error after the loop.
            if (!haveFormat) break;
            if (tag == FormatPcm && bits == 16)
                info.encoding = WavEncoding::Pcm16;
            else if (tag == FormatFloat && bits == 32)
                info.encoding = WavEncoding::Float32;
            else
                throw std::runtime_error("WavFile: " + path.string() +
                                         " is neither 16-bit PCM nor 32-bit float");
            if (info.format.channels < 1) break;
            // Whole frames by the chunk's size field: 10 bytes of 16-bit stereo give 2 frames, and
            // the partial one is dropped. The file's real length is not compared.
            info.frames = size / (static_cast<std::uint32_t>(BytesPerSample(info.encoding)) *
                                  static_cast<std::uint32_t>(info.format.channels));
            return info;
        } else {
            file.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    // Reached when the chunks run out before a data chunk, or when a break above rejected a short
    // format chunk, data ahead of the format, or zero channels.
    throw std::runtime_error("WavFile: " + path.string() + " has no readable format and data chunks");
}

}  // namespace Platform
