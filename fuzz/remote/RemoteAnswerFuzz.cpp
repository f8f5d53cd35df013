// Fuzzes the remote settings answer parser through RemoteAnswerCheck.h: any answer must be refused as
// invalid or taken member by member and cached; never a crash, undefined behaviour or a hang.
#include <cstdlib>

#include "RemoteAnswerCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (RemoteAnswerCheck::Check(data, size) == RemoteAnswerCheck::Outcome::Mismatch) std::abort();
    return 0;
}
