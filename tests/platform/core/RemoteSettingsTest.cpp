/*
 * Tests how remote settings are fetched from an HTTP server or a file, cached on disk and served
 * when a fetch fails. A typical test writes a cache or sets a source, calls FetchAndWait and then
 * compares the completion, the values and the cache file. A fetch completes through the
 * main-thread queue, so nothing arrives until the test drains it. RemoteSettings, the queue and
 * the data folder are process-wide state, which the fixture prepares for its tests. Stalling
 * servers and odd files check that a fetch, a reset or the process exit ends in bounded time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/DataFolder.h"
#include "platform/core/HttpRequest.h"
#include "platform/core/Log.h"
#include "platform/core/LoopbackServer.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/RemoteSettings.h"
#include "platform/core/TempFolder.h"
#include "platform/core/WorkerPool.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Platform::Log;
using Platform::LogLevel;
using Platform::RemoteSettings;
using PlatformTests::StallingServer;
using PlatformTests::TempFolder;

namespace {

struct Completion {
    bool wasUpdatedFromServer;
    bool settingsChanged;
    int serverResponse;
    bool onCallingThread;
};

// A loopback server whose answer each test sets.
class SettingsServer {
public:
    SettingsServer() {
        // The handler reads _status and _body on a server thread without a lock, so Answer may be
        // called only while no request is under way.
        _server.Routes().Get("/settings", [this](const httplib::Request&, httplib::Response& response) {
            response.status = _status;
            response.set_content(_body, "application/json");
        });
    }
    void Answer(int status, std::string body) {
        _status = status;
        _body = std::move(body);
    }
    [[nodiscard]] std::string Url() const { return _server.Url("/settings"); }

private:
    PlatformTests::LoopbackServer _server;
    int _status = 200;
    std::string _body = "{}";
};

// A settings object of exactly `size` bytes whose "StartupMessageId" is `id`.
std::string ObjectOfSize(std::size_t size, int id) {
    const std::string head = R"({"StartupMessageId": )" + std::to_string(id) + R"(, "padding": ")";
    // The 2 stands for the closing quote and brace. size must be at least head.size() + 2, or the
    // unsigned subtraction wraps round to a huge count.
    return head + std::string(size - head.size() - 2, 'p') + "\"}";
}

const char* NameOf(StallingServer::Mode mode) {
    switch (mode) {
        case StallingServer::Mode::Silent:
            return "silent";
        case StallingServer::Mode::TrickleHeaders:
            return "trickling headers";
        case StallingServer::Mode::TrickleBody:
            return "trickling body";
    }
    return "";
}

class RemoteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetEchoToStderr(false);
        Platform::MainThreadQueue::Clear();
        RemoteSettings::Reset();
        Platform::DataFolder::SetRoot(_data.Path());
        // Taken here on the test's thread, which is also the one that drains the queue; a listener
        // called straight from a worker would see another id.
        const auto mainThread = std::this_thread::get_id();
        (void)RemoteSettings::AddFetchCompletedListener([this, mainThread](bool updated, bool changed,
                                                                           int response) {
            _completion = Completion{updated, changed, response, std::this_thread::get_id() == mainThread};
        });
    }
    void TearDown() override {
        // Ends a fetch still under way before the temporary folder and the rest of the fixture are
        // destroyed.
        RemoteSettings::Reset();
        Platform::DataFolder::SetRoot({});
    }

    // Fetches and plays the frame loop's part: drain the main-thread queue until the completion arrives.
    Completion FetchAndWait() {
        // Without this, the completion of an earlier fetch would end the wait at once.
        _completion.reset();
        RemoteSettings::Fetch();
        // Well past the fetch deadline of 4000 ms, so a fetch that merely times out still
        // completes within it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!_completion && std::chrono::steady_clock::now() < deadline) {
            Platform::MainThreadQueue::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(_completion.has_value()) << "the fetch never completed";
        // With no completion the caller gets false and 0 throughout, and the test goes on as
        // failed instead of reading an empty optional.
        return _completion.value_or(Completion{});
    }

    TempFolder _data;
    std::optional<Completion> _completion;
};

}  // namespace

TEST_F(RemoteSettingsTest, ASuccessfulFetchUpdatesCachesAndCompletesOnTheMainThread) {
    SettingsServer server;
    server.Answer(
        200, R"({"StartupMessageId": 5, "StartupMessageMode": 1, "StartupMessage_en": "Hello\\nthere"})");
    RemoteSettings::SetSource(server.Url());
    EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 0);  // nothing before the fetch completes

    const auto first = FetchAndWait();
    EXPECT_TRUE(first.wasUpdatedFromServer);
    EXPECT_TRUE(first.settingsChanged);
    EXPECT_EQ(first.serverResponse, 200);
    EXPECT_TRUE(first.onCallingThread);
    EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 5);
    // The JSON text holds an escaped backslash, so the value has a backslash followed by n, not a
    // line break.
    EXPECT_EQ(RemoteSettings::GetString("StartupMessage_en"), "Hello\\nthere");
    EXPECT_EQ(nlohmann::json::parse(_data.Read(RemoteSettings::CacheFileName))["StartupMessageMode"], 1);

    // The same answer again: updated, as the server did answer, but not changed, as no value
    // differs.
    const auto again = FetchAndWait();
    EXPECT_TRUE(again.wasUpdatedFromServer);
    EXPECT_FALSE(again.settingsChanged);
}

TEST_F(RemoteSettingsTest, FailedFetchesCompleteWithTheCachedValues) {
    SettingsServer server;
    server.Answer(200, R"({"StartupMessageId": 3})");
    RemoteSettings::SetSource(server.Url());
    ASSERT_TRUE(FetchAndWait().wasUpdatedFromServer);

    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string url;
        int expectedResponse;
    };
    const std::string down =
        "http://127.0.0.1:" + std::to_string(PlatformTests::ClosedLoopbackPort()) + "/settings";
    const Case cases[] = {
        {"not found", 404, "{}", server.Url(), 404},
        {"server error", 500, "{}", server.Url(), 500},
        {"bad JSON", 200, R"({"StartupMessageId": )", server.Url(), RemoteSettings::ResponseInvalid},
        {"not an object", 200, "[1, 2]", server.Url(), RemoteSettings::ResponseInvalid},
        {"too large", 200, std::string(RemoteSettings::MaxResponseBytes + 1, ' '), server.Url(),
         RemoteSettings::ResponseInvalid},
        {"server down", 200, "{}", down, RemoteSettings::ResponseUnreachable},
    };
    for (const auto& c : cases) {
        server.Answer(c.status, c.body);
        RemoteSettings::SetSource(c.url);
        const auto completion = FetchAndWait();
        EXPECT_FALSE(completion.wasUpdatedFromServer) << c.what;
        EXPECT_FALSE(completion.settingsChanged) << c.what;
        EXPECT_EQ(completion.serverResponse, c.expectedResponse) << c.what;
        EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 3) << c.what;
    }
    EXPECT_EQ(nlohmann::json::parse(_data.Read(RemoteSettings::CacheFileName)),
              (nlohmann::json{{"StartupMessageId", 3}}));
}

TEST_F(RemoteSettingsTest, TheCacheServesTheNextRunWithoutASource) {
    // Written before the test has read a setting, because the cache is loaded on the first read
    // after a reset.
    _data.Write(RemoteSettings::CacheFileName, R"({"StartupMessageId": 9, "StartupMessage_": "cached"})");
    const auto completion = FetchAndWait();
    EXPECT_FALSE(completion.wasUpdatedFromServer);
    EXPECT_FALSE(completion.settingsChanged);
    EXPECT_EQ(completion.serverResponse, RemoteSettings::ResponseNoSource);
    EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 9);
    EXPECT_EQ(RemoteSettings::GetString("StartupMessage_"), "cached");
}

TEST_F(RemoteSettingsTest, AFileSourceWorksLikeAServer) {
    const auto file =
        _data.Write("remote.json", R"({"StartupMessageMode": 2, "StartupMessage_fr": "Bonjour"})");
    // A source that is a plain path is read from disk; success reports ResponseOk, and a missing
    // file counts as unreachable, like a server that is down.
    RemoteSettings::SetSource(file.string());
    const auto completion = FetchAndWait();
    EXPECT_TRUE(completion.wasUpdatedFromServer);
    EXPECT_TRUE(completion.settingsChanged);
    EXPECT_EQ(completion.serverResponse, RemoteSettings::ResponseOk);
    EXPECT_EQ(RemoteSettings::GetInt("StartupMessageMode"), 2);

    RemoteSettings::SetSource((_data / "missing.json").string());
    const auto missing = FetchAndWait();
    EXPECT_FALSE(missing.wasUpdatedFromServer);
    EXPECT_EQ(missing.serverResponse, RemoteSettings::ResponseUnreachable);
    EXPECT_EQ(RemoteSettings::GetString("StartupMessage_fr"), "Bonjour");
}

TEST_F(RemoteSettingsTest, KeepsIntegersAndStringsApartAndSkipsOtherKinds) {
    // 4294967296 is 2^32 and does not fit 32 bits, so huge is skipped, while -2147483648 is the
    // lowest 32-bit integer and is kept.
    const auto file = _data.Write("remote.json", R"({"id": 7, "text": "7", "ratio": 0.5, "flag": true,
        "nested": {"a": 1}, "huge": 4294967296, "min": -2147483648})");
    RemoteSettings::SetSource(file.string());
    ASSERT_TRUE(FetchAndWait().wasUpdatedFromServer);
    EXPECT_EQ(RemoteSettings::GetInt("id"), 7);
    // The key exists but holds an integer, so asking for a string gives the default; there is no
    // conversion either way.
    EXPECT_EQ(RemoteSettings::GetString("id", "none"), "none");
    EXPECT_EQ(RemoteSettings::GetString("text"), "7");
    EXPECT_EQ(RemoteSettings::GetInt("text", -1), -1);
    EXPECT_EQ(RemoteSettings::GetInt("min"), -2147483647 - 1);
    for (const char* skipped : {"ratio", "flag", "nested", "huge"})
        EXPECT_FALSE(RemoteSettings::HasKey(skipped)) << skipped;
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Warning,
                                        "REMOTE: key 'ratio' from " + file.string() +
                                            " is neither a 32-bit integer nor a string -> ignored"));
}

TEST_F(RemoteSettingsTest, RemovedListenersAreNotCalled) {
    int calls = 0;
    const auto token = RemoteSettings::AddFetchCompletedListener([&](bool, bool, int) { ++calls; });
    (void)FetchAndWait();
    // The fixture's own listener stays registered, so the second FetchAndWait still sees its
    // completion while calls stays at 1.
    RemoteSettings::RemoveFetchCompletedListener(token);
    (void)FetchAndWait();
    EXPECT_EQ(calls, 1);
}

TEST_F(RemoteSettingsTest, AHostNameIsLookedUp) {
    SettingsServer server;
    server.Answer(200, R"({"StartupMessageId": 4})");
    auto url = server.Url();
    url.replace(url.find("127.0.0.1"), 9, "localhost");
    RemoteSettings::SetSource(url);
    EXPECT_TRUE(FetchAndWait().wasUpdatedFromServer);
    EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 4);
}

// Each read of these servers succeeds quickly, so only a deadline on the whole answer ends the fetch.
TEST_F(RemoteSettingsTest, AStalledServerEndsTheFetchAtItsDeadlineWithTheCachedValues) {
    // The trickled answer carries 99, so a 3 at the end shows that the cached value was kept and
    // nothing of the partial answer was taken.
    _data.Write(RemoteSettings::CacheFileName, R"({"StartupMessageId": 3})");
    using Mode = StallingServer::Mode;
    for (const auto mode : {Mode::Silent, Mode::TrickleHeaders, Mode::TrickleBody}) {
        StallingServer server(mode);
        RemoteSettings::SetSource(server.Url("/settings"));
        const auto start = Clock::now();
        const auto completion = FetchAndWait();
        const auto elapsed = Clock::now() - start;
        // Rules out a fetch that failed without ever connecting. A zero timeout suffices: the
        // fetch is over, so the connection must have been counted by now.
        EXPECT_TRUE(server.WaitForConnection(0ms)) << NameOf(mode);
        EXPECT_FALSE(completion.wasUpdatedFromServer) << NameOf(mode);
        EXPECT_EQ(completion.serverResponse, RemoteSettings::ResponseUnreachable) << NameOf(mode);
        EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 3) << NameOf(mode);
        // The 4000 ms deadline plus 1500 ms of slack gives 5.5 s, far below the minute a trickling
        // server would take.
        EXPECT_LT(elapsed, RemoteSettings::FetchDeadline + 1500ms) << NameOf(mode);
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "REMOTE: cannot reach " + server.Url("/settings") +
                                                         ": no full answer within 4000 ms -> cached values"))
            << NameOf(mode);
    }
}

TEST_F(RemoteSettingsTest, ResetEndsAStalledFetchAtOnceWithoutCompleting) {
    StallingServer server(StallingServer::Mode::Silent);
    RemoteSettings::SetSource(server.Url("/settings"));
    RemoteSettings::Fetch();
    // Reset must hit a request that is already waiting for its answer, not one that has yet to
    // connect.
    ASSERT_TRUE(server.WaitForConnection(5s));
    RemoteSettings::Reset();
    // The 2 s are less than the 4000 ms deadline, so the close must come from the reset and not
    // from a timeout.
    EXPECT_TRUE(server.WaitForClientClose(2s));
    Platform::MainThreadQueue::Drain();
    EXPECT_FALSE(_completion.has_value());
}

// The exit joins the shared pool in its static destruction; that join must not wait for the network.
TEST_F(RemoteSettingsTest, TheProcessExitsPromptlyDuringAStalledFetch) {
    // This style starts the test program afresh for the child instead of just forking, which would
    // copy only the calling thread and leave the pool without its workers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto mode : {StallingServer::Mode::Silent, StallingServer::Mode::TrickleBody}) {
        const auto start = Clock::now();
        // The block runs in the child. Exit code 3 tells a failed connection from a bad exit, and
        // std::exit runs static destructors but not those of locals, so server is still stalling
        // while the pool is joined.
        EXPECT_EXIT(
            {
                StallingServer server(mode);
                RemoteSettings::SetSource(server.Url("/settings"));
                RemoteSettings::Fetch();
                if (!server.WaitForConnection(5s)) std::_Exit(3);
                std::this_thread::sleep_for(300ms);
                std::filesystem::remove_all(_data.Path());  // exit runs no destructor of this test
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << NameOf(mode);
        // Covers the child's start and its 300 ms sleep as well, yet stays below the 4000 ms
        // deadline, so a join that waited for the fetch would fail here.
        EXPECT_LT(Clock::now() - start, 2s) << NameOf(mode);
    }
}

TEST(HttpGet, DestroyingThePoolEndsItsStalledRequestAtOnce) {
    StallingServer server(StallingServer::Mode::TrickleHeaders);
    Platform::HttpResult result;
    // Declared after server and result, so an early return from the ASSERT below destroys the pool
    // first, while the result its task writes to still exists.
    auto pool = std::make_unique<Platform::WorkerPool>(1);
    // The task gets the pool's stop token, which is what must end the request: its own limit is 60
    // s, far past the 2 s allowed.
    pool->Run([&result, url = server.Url("/"), stop = pool->StopToken()] {
        result = Platform::HttpGet(url, RemoteSettings::MaxResponseBytes, 60s, stop);
    });
    ASSERT_TRUE(server.WaitForConnection(5s));
    const auto start = Clock::now();
    pool.reset();
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.error, "cancelled");
}

// Anything but a regular file within the limit is refused before it is read: a FIFO without writer
// would block the open, /dev/zero would grow the reader without end.
TEST_F(RemoteSettingsTest, AFileSourceMustBeARegularFileWithinTheLimit) {
    _data.Write(RemoteSettings::CacheFileName, R"({"StartupMessageId": 3})");
    // One byte too many but otherwise valid, with id 7, so a 7 below would show that the file was
    // taken.
    const auto oversized = _data.Write("big.json", ObjectOfSize(RemoteSettings::MaxResponseBytes + 1, 7));
    const auto fifo = _data / "fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = _data / "folder.json";
    std::filesystem::create_directory(folder);
    struct Case {
        std::string path;
        int expectedResponse;
        std::string refusal;
    };
    const Case cases[] = {
        {oversized.string(), RemoteSettings::ResponseInvalid, " is larger than 1048576 bytes"},
        {fifo.string(), RemoteSettings::ResponseUnreachable, " is not a regular file"},
        {"/dev/zero", RemoteSettings::ResponseUnreachable, " is not a regular file"},
        {folder.string(), RemoteSettings::ResponseUnreachable, " is not a regular file"},
    };
    for (const auto& c : cases) {
        RemoteSettings::SetSource(c.path);
        const auto start = Clock::now();
        const auto completion = FetchAndWait();
        EXPECT_LT(Clock::now() - start, 2s) << c.path;
        EXPECT_FALSE(completion.wasUpdatedFromServer) << c.path;
        EXPECT_EQ(completion.serverResponse, c.expectedResponse) << c.path;
        EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 3) << c.path;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "REMOTE: " + c.path + c.refusal + " -> cached values"))
            << c.path;
    }
    EXPECT_EQ(nlohmann::json::parse(_data.Read(RemoteSettings::CacheFileName)),
              (nlohmann::json{{"StartupMessageId", 3}}));
}

TEST_F(RemoteSettingsTest, AnOversizedOrOddCacheIsIgnoredWithAnError) {
    const auto cache = _data / RemoteSettings::CacheFileName;
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
        std::string refusal;
    };
    const Case cases[] = {
        {"oversized",
         [](const std::filesystem::path& path) {
             std::ofstream(path, std::ios::binary) << ObjectOfSize(RemoteSettings::MaxResponseBytes + 1, 9);
         },
         " is larger than 1048576 bytes"},
        {"fifo", [](const std::filesystem::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         " is not a regular file"},
        {"folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
         " is not a regular file"},
    };
    for (const auto& c : cases) {
        c.make(cache);
        RemoteSettings::Reset();  // the next read loads the cache again
        const auto start = Clock::now();
        // -1 is the default passed in; the oversized cache holds 9, which would show up here if it
        // were loaded.
        EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId", -1), -1) << c.what;
        EXPECT_LT(Clock::now() - start, 2s) << c.what;
        EXPECT_TRUE(
            Log::Contains(LogLevel::Error, "REMOTE: cache " + cache.string() + c.refusal + " -> ignored"))
            << c.what;
        // Removes file, FIFO and folder alike, so the next case finds the path free; mkfifo fails
        // on an existing one.
        std::filesystem::remove_all(cache);
    }
}

// Many one-digit members: the answer a re-indented cache would swell most.
TEST_F(RemoteSettingsTest, AnAnswerAtTheLimitIsCachedWithinTheLimit) {
    std::string answer = "{";
    // Keys near the end have six digits, so a member takes 11 bytes and the loop stops 30 to 40
    // bytes below the limit. The closing member adds 21, which leaves at least 9 to spare.
    for (int key = 0; answer.size() < RemoteSettings::MaxResponseBytes - 40; ++key)
        answer += "\"" + std::to_string(key) + "\":1,";
    answer += R"("StartupMessageId":5})";
    ASSERT_LE(answer.size(), RemoteSettings::MaxResponseBytes);
    RemoteSettings::SetSource(_data.Write("limit.json", answer).string());
    ASSERT_TRUE(FetchAndWait().wasUpdatedFromServer);
    // A cache over the limit would be refused at the next load, and the settings lost.
    EXPECT_LE(_data.Read(RemoteSettings::CacheFileName).size(), RemoteSettings::MaxResponseBytes);
    // Drops the values in memory, so the 5 below has to come from the cache file.
    RemoteSettings::Reset();
    EXPECT_EQ(RemoteSettings::GetInt("StartupMessageId"), 5);
}
