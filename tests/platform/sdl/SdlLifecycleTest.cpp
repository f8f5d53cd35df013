// The application's lifecycle through the SDL backend: window and app events queued in SDL reach the
// scene's components as OnApplicationPause / OnApplicationQuit at the next frame and stop the run loop,
// and SIGTERM / SIGINT raised in the process become a quit at the next frame while the process lives on.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include "SdlFixture.h"
#include "platform/core/Application.h"

namespace {

// Records the lifecycle notifications it receives.
class LifecycleProbe : public Platform::Behaviour {
public:
    std::vector<std::string> calls;

protected:
    void OnApplicationPause(bool paused) override { calls.emplace_back(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { calls.emplace_back("Quit"); }
};

// SDL's own signal handlers off, as the backend turns them off, before SDL starts: a quit on SIGTERM can
// then only come from the backend's handler.
struct WithoutSdlSignalHandlers {
    WithoutSdlSignalHandlers() { setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1); }
};

class SdlLifecycleTest : public ::testing::Test,
                         private WithoutSdlSignalHandlers,
                         protected SdlTest::SdlFixture {
protected:
    SdlLifecycleTest() {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing left over from another test
        probe = &engine.CreateNode("probe").AddComponent<LifecycleProbe>();
    }

    static void Push(Uint32 type, Uint8 windowEvent = SDL_WINDOWEVENT_NONE) {
        SDL_Event event{};
        event.type = type;
        event.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    LifecycleProbe* probe = nullptr;
};

using Calls = std::vector<std::string>;

struct EventCase {
    const char* name;
    std::vector<std::pair<Uint32, Uint8>> events;  // SDL event type, window event
    Calls expected;
};

void PrintTo(const EventCase& c, std::ostream* out) {
    *out << c.name;
}

class SdlLifecycleEventTest : public SdlLifecycleTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(SdlLifecycleEventTest, ReachTheComponentsAtTheNextFrame) {
    for (const auto& [type, windowEvent] : GetParam().events) Push(type, windowEvent);
    EXPECT_TRUE(probe->calls.empty()) << "queued events wait for the frame's input step";
    engine.RunFrames(1);
    EXPECT_EQ(probe->calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Events, SdlLifecycleEventTest,
    ::testing::Values(
        EventCase{"MinimisedThenRestored",
                  {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED}},
                  {"Pause", "Resume"}},
        EventCase{"BackgroundThenForeground",
                  {{SDL_APP_WILLENTERBACKGROUND, 0},
                   {SDL_APP_DIDENTERBACKGROUND, 0},
                   {SDL_APP_DIDENTERFOREGROUND, 0}},
                  {"Pause", "Resume"}},
        EventCase{"DidEnterBackgroundAlone", {{SDL_APP_DIDENTERBACKGROUND, 0}}, {"Pause"}},
        EventCase{"MinimisedWhileInTheBackground",
                  {{SDL_APP_WILLENTERBACKGROUND, 0}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED}},
                  {"Pause"}},
        EventCase{"RestoredWithoutPause", {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED}}, {}},
        EventCase{"QuitEvent", {{SDL_QUIT, 0}}, {"Quit"}},
        EventCase{"WindowClosed", {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE}, {SDL_QUIT, 0}}, {"Quit"}},
        EventCase{"WindowClosedAlone", {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE}}, {"Quit"}},
        EventCase{"Terminating", {{SDL_APP_TERMINATING, 0}}, {"Quit"}}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(SdlLifecycleTest, ClosingTheWindowEndsTheRunLoopAfterThatFrame) {
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(platform->Run(100), 1);
    EXPECT_EQ(probe->calls, Calls{"Quit"});
}

class SdlQuitSignalTest : public SdlLifecycleTest, public ::testing::WithParamInterface<int> {};

TEST_P(SdlQuitSignalTest, BecomesAQuitAtTheNextFrameAndTheProcessLivesOn) {
    ASSERT_EQ(raise(GetParam()), 0);
    EXPECT_TRUE(probe->calls.empty()) << "the handler itself only sets a flag";
    EXPECT_FALSE(Platform::Application::QuitRequested());

    EXPECT_EQ(platform->Run(100), 1) << "the frame that delivers the quit is the last";
    EXPECT_EQ(probe->calls, Calls{"Quit"});
    EXPECT_TRUE(Platform::Application::QuitRequested());

    // The signal was taken: the next frames deliver nothing more.
    engine.RunFrames(2);
    EXPECT_EQ(probe->calls, Calls{"Quit"});
}

INSTANTIATE_TEST_SUITE_P(Signals, SdlQuitSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST_F(SdlLifecycleTest, TheBackendPutsBackTheSignalHandlersItFound) {
    struct sigaction current {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &current), 0);
    EXPECT_NE(current.sa_handler, SIG_DFL) << "the backend handles SIGTERM while it runs";
    platform.reset();
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    ASSERT_EQ(sigaction(SIGINT, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

}  // namespace
