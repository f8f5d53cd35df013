// Fuzzes the WAV clip decoder through WavDecodeCheck.h: any bytes must be refused or decode to a clip of
// the asked format; never a crash, an out-of-bounds read or undefined behaviour.
#include <cstdlib>

#include "WavDecodeCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (WavDecodeCheck::Check(data, size) == WavDecodeCheck::Outcome::Broken) std::abort();
    return 0;
}
