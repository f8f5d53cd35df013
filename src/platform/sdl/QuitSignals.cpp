// SIGTERM and SIGINT as a flag for the frame loop; see QuitSignals.h.
#include "platform/sdl/QuitSignals.h"

#include <signal.h>

#include <array>
#include <atomic>
#include <cstddef>

namespace Platform::Sdl {
namespace {

constexpr std::array<int, 2> kSignals = {SIGTERM, SIGINT};

// Written from the handler, which may run on any thread: it must be lock-free to be safe there.
std::atomic<bool> pending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Installations and the handlers found before the first; touched on the main thread only.
int installations = 0;
std::array<struct sigaction, kSignals.size()> previous{};

extern "C" void OnQuitSignal(int) {
    pending.store(true, std::memory_order_relaxed);
}

}  // namespace

QuitSignals::QuitSignals() {
    if (installations++ > 0) return;
    pending.store(false, std::memory_order_relaxed);
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // reads, writes and waits go on; the frame loop notices the flag
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

QuitSignals::~QuitSignals() {
    if (--installations > 0) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

bool QuitSignals::TakePending() {
    return pending.exchange(false, std::memory_order_relaxed);
}

}  // namespace Platform::Sdl
