// The SDL audio device on the dummy driver: it opens with a buffer in the allowed range and pulls the
// engine's mixer on its own thread, so a playing clip advances in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/audio/AudioPlayer.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

constexpr auto PullDeadline = std::chrono::seconds(5);  // the dummy driver pulls every buffer's duration

TEST(AudioDevice, TheDummyDevicePullsTheMixer) {
    Platform::Log::SetEchoToStderr(false);
    Platform::EngineHarness engine;
    Platform::Sdl::SdlPlatform::Options options;
    options.display.headless = true;
    options.audio = true;
    Platform::Sdl::SdlPlatform platform(options);
    ASSERT_NE(platform.Audio(), nullptr);
    ASSERT_TRUE(platform.Audio()->IsOpen());
    EXPECT_EQ(platform.Audio()->DriverName(), "dummy");
    EXPECT_GE(platform.Audio()->BufferFrames(), Platform::Sdl::AudioDevice::MinimumBufferFrames);
    EXPECT_LE(platform.Audio()->BufferFrames(), Platform::Sdl::AudioDevice::MaximumBufferFrames);

    auto& player = engine.CreateNode("music").AddComponent<Platform::AudioPlayer>();
    player.SetClip(std::make_shared<const Platform::AudioClip>("silence", std::vector<float>(48000 * 2, 0.0f),
                                                               Platform::AudioFormat{}));
    player.SetLoop(true);
    player.Play();
    const auto deadline = std::chrono::steady_clock::now() + PullDeadline;
    while (player.Time() == 0.0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(player.Time(), 0.0);
}

}  // namespace
