// The game-state test fixture.
#include "game/GameStateFixture.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "events/Events.h"
#include "game/ISkinApplier.h"
#include "game/IStartupMessagePresenter.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/RemoteSettings.h"
#include "platform/core/Scene.h"
#include "platform/core/StoredSettings.h"

namespace GameTests {

using namespace Nuvik::EventsService;

namespace {

// Bounds the wait in FetchRemote, so a fetch that never completes fails the test instead of
// hanging it.
constexpr auto kFetchTimeout = std::chrono::seconds(10);  // the worker reads a local file
// TraceDataEventsAndServices creates the node under this name and RemoveServices finds it again by
// the same name.
constexpr const char* kServicesNode = "Controllers";

// The skins controller and the game controller as the data center sees them.
class RecordingControllers : public Platform::Behaviour,
                             public Stackrise::ISkinApplier,
                             public Stackrise::IStartupMessagePresenter {
public:
    // Points to the fixture's list and is not owned. It must be set before either method runs,
    // since both use it without a null check.
    std::vector<std::string>* trace = nullptr;

    void SetSkin(int32_t skinId) override { trace->push_back("applySkin(" + std::to_string(skinId) + ")"); }
    void ShowStartupMessage(const std::string& message, bool block) override {
        trace->push_back("show(" + message + "|" + (block ? "block" : "dismissable") + ")");
    }
};

}  // namespace

// Call this before the step to be observed: what was raised earlier is not in trace.
void GameStateTest::TraceDataEventsAndServices() {
    EventDispatcher::RegisterEventHandler<PlayerDataLoadedEvent>(
        this, [this] { trace.push_back("PlayerDataLoadedEvent"); });
    EventDispatcher::RegisterEventHandler<SoundDataModifiedEvent>(
        this, [this] { trace.push_back("SoundDataModifiedEvent"); });
    EventDispatcher::RegisterEventHandler<SkinModifiedEvent>(
        this, [this] { trace.push_back("SkinModifiedEvent"); });
    EventDispatcher::RegisterEventHandler<StaticDataLoadedEvent>(
        this, [this] { trace.push_back("StaticDataLoadedEvent"); });
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(
        this, [this] { trace.push_back("GameDataLoadedEvent"); });
    // The lookup keeps a repeated call from adding a second recorder. AddComponent returns the new
    // component, so its trace is set before anything can call it.
    if (engine.GetScene().FindNode(kServicesNode) == nullptr)
        engine.CreateNode(kServicesNode).AddComponent<RecordingControllers>().trace = &trace;
}

void GameStateTest::RemoveServices() {
    // The node is gone as soon as this returns, so a load right afterwards finds no controllers.
    // The event handlers stay registered and keep adding to trace.
    Platform::DestroyImmediate(engine.GetScene().FindNode(kServicesNode));
}

void GameStateTest::FetchRemote(const std::string& json) {
    const auto source = folder / "remote.json";
    // The stream is a temporary, closed at the end of this statement, so the text is complete on
    // disk before Fetch reads it. Truncating drops the text of an earlier call.
    std::ofstream(source, std::ios::binary | std::ios::trunc) << json;
    Platform::RemoteSettings::SetSource(source.string());
    bool completed = false;
    // The listener is added before Fetch so that the completion cannot be missed.
    const auto token =
        Platform::RemoteSettings::AddFetchCompletedListener([&](bool, bool, int) { completed = true; });
    Platform::RemoteSettings::Fetch();
    const auto deadline = std::chrono::steady_clock::now() + kFetchTimeout;
    // Draining here lets the queued completion run on this thread; the short sleep leaves the
    // worker time without spinning.
    while (!completed && std::chrono::steady_clock::now() < deadline) {
        Platform::MainThreadQueue::Drain();
        if (!completed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The listener refers to the local completed, so it must be gone before this function returns.
    // The assertion comes after it because a failing ASSERT returns at once.
    Platform::RemoteSettings::RemoveFetchCompletedListener(token);
    ASSERT_TRUE(completed) << "the remote fetch did not complete";
}

void GameStateTest::ReopenStore() {
    Platform::StoredSettings::Close();
    Platform::StoredSettings::Open(folder);
}

std::vector<std::filesystem::path> GameStateTest::FilesStartingWith(const std::string& prefix) const {
    std::vector<std::filesystem::path> found;
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test. Directory order is unspecified, so callers should not rely on the order
    // of the result.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

std::string GameStateTest::ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are, so the text can be compared byte for byte. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace GameTests
