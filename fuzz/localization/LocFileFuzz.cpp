// Fuzzes the loc file reader: any bytes must end in a library error or round-trip (LocFileRoundTrip.h);
// never a crash, an out-of-bounds read or an allocation of a claimed size.
#include <cstdlib>

#include "LocFileRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (LocFileRoundTrip::Check(data, size) == LocFileRoundTrip::Outcome::Mismatch) std::abort();
    return 0;
}
