// Fuzzes the replay asset reader through ReplayAssetCheck.h: any text must be refused with a message
// naming the file, or read into a replay the game can play within its limits; never a crash or
// undefined behaviour.
#include <cstdlib>

#include "ReplayAssetCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (ReplayAssetCheck::Check(data, size) == ReplayAssetCheck::Outcome::Broken) std::abort();
    return 0;
}
