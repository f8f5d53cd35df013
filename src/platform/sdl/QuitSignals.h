// QuitSignals: SIGTERM and SIGINT turned into an orderly quit. The handler only sets a lock-free atomic
// flag (all a signal handler may safely do); the frame loop takes the flag on the main thread and calls
// Application::Quit, so every component's OnApplicationQuit runs (the profile is saved) and the process
// ends through its normal path instead of being killed mid-frame. The handlers are installed while at
// least one QuitSignals object lives; the ones found before are put back when the last goes.
//
//   QuitSignals signals;                                  // SdlPlatform holds one
//   if (QuitSignals::TakePending()) Application::Quit();  // once per frame, on the main thread
// Depends on POSIX signals and the standard library.
#pragma once

namespace Platform::Sdl {

class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // True once for the signals that arrived since the last call.
    [[nodiscard]] static bool TakePending();
};

}  // namespace Platform::Sdl
