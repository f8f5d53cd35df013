// Work posted from worker threads to run on the main thread: the frame loop drains the queue once per
// frame, before input, so completion notifications (remote settings, async loads) reach components on
// the main thread only.
#pragma once

#include <functional>

namespace Platform {

class MainThreadQueue {
public:
    // Thread-safe; the callback runs at the next Drain() on the main thread.
    static void Post(std::function<void()> callback);
    // Runs every callback posted before the call, in posting order; returns how many ran. A callback
    // that throws is logged as an error and the rest of the batch still runs.
    // Callbacks posted while draining wait for the next Drain().
    static int Drain();
    // Drops everything pending (engine shutdown, test isolation).
    static void Clear();
};

}  // namespace Platform
