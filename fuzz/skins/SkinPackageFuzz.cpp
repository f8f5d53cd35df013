// Fuzzes the skin package reader (zip, PNG, the JSON assets) through SkinPackageCheck.h: any bytes must
// be refused with an AssetPackageError or load whole; never a crash, an out-of-bounds read or a hang.
#include <cstdlib>

#include "SkinPackageCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (SkinPackageCheck::Check(data, size) == SkinPackageCheck::Outcome::Broken) std::abort();
    return 0;
}
