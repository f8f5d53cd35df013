// Fuzzes the stored profile reader through ProfileRoundTrip.h: any text must be refused or read into a
// profile that saves and reads back the same; never a crash or undefined behaviour.
#include <cstdlib>

#include "ProfileRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (ProfileRoundTrip::Check(data, size) == ProfileRoundTrip::Outcome::Mismatch) std::abort();
    return 0;
}
