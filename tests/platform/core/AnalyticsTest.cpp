/*
 * Checks that game events are appended as JSON lines to a file in the data folder and, once an
 * endpoint is set, also posted there over HTTP. The fixture gives every test its own folder and an
 * emptied log, then undoes the shared settings afterwards. Tests send events through CustomEvent
 * and read the file back with Lines; those that look at posts call Flush first. Failures are
 * checked by kind: bad arguments throw, an unwritable folder returns false, and a failed post only
 * logs a warning.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/Analytics.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/LoopbackServer.h"
#include "platform/core/TempFolder.h"

using Platform::Analytics;
using PlatformTests::TempFolder;

namespace {

// Analytics, Log and DataFolder are reached through static calls, so whatever one test sets would
// carry over to the next without this set-up and tear-down.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetEchoToStderr(false);
        Platform::Log::ClearRecent();
        Platform::DataFolder::SetRoot(_data.Path());
    }
    // The order matters: Flush runs while the endpoint and folder are still the test's own, and
    // the root is reset before _data is destroyed.
    void TearDown() override {
        Analytics::Flush();
        Analytics::SetEndpoint("");
        Platform::DataFolder::SetRoot({});
    }
    [[nodiscard]] std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream text(_data.Read(Analytics::FileName));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
    TempFolder _data;
};

}  // namespace

TEST_F(AnalyticsTest, AppendsOneJsonLinePerEventWithParametersInOrder) {
    // NaN has no JSON form and is expected as null. Parameters keep the order given, while the
    // std::map in the next call sorts by key, so its a comes out before b.
    const Analytics::Parameters game = {{"lines", 26},  {"score", 1250}, {"avgCombo", 1.75},
                                        {"revenue", 0}, {"maxCombo", 3}, {"broken", std::nan("")}};
    ASSERT_TRUE(Analytics::CustomEvent("Game", game));
    ASSERT_TRUE(Analytics::CustomEvent("Other", std::map<std::string, double>{{"b", 2}, {"a", -0.5}}));

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // ordered_json keeps members in the order of the text; plain json would sort them and hide a
    // wrong order.
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first["event"], "Game");
    EXPECT_EQ(first["params"].dump(),
              R"({"lines":26,"score":1250,"avgCombo":1.75,"revenue":0,"maxCombo":3,"broken":null})");
    EXPECT_EQ(nlohmann::ordered_json::parse(lines[1])["params"].dump(), R"({"a":-0.5,"b":2})");

    const std::string time = first["time"];
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << time;
    std::tm parsed{};
    // strptime stops before the milliseconds and the Z, and timegm reads the fields as UTC. A
    // stamp in local time would be off by the zone's offset, far beyond the five seconds allowed.
    ASSERT_NE(strptime(time.c_str(), "%Y-%m-%dT%H:%M:%S", &parsed), nullptr);
    const auto age = std::time(nullptr) - timegm(&parsed);
    EXPECT_LE(std::abs(age), 5) << "the time is not the current UTC time";
}

TEST_F(AnalyticsTest, NumbersKeepTheTypeTheyWereSentWith) {
    // 1 << 40 is 1099511627776, too large for 32 bits, so narrowing would show. 0.1f must be
    // written at float precision: widened to double first, it would print as 0.10000000149011612.
    const Analytics::Parameters typed = {{"int32", std::int32_t{90}},
                                         {"int64", std::int64_t{1} << 40},
                                         {"float", 0.1f},
                                         {"wholeFloat", 2.0f},
                                         {"double", 1.75},
                                         {"wholeDouble", 3.0},
                                         {"infinite", std::numeric_limits<float>::infinity()}};
    ASSERT_TRUE(Analytics::CustomEvent("Game", typed));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // As written, so that a float is told from an integer by its fraction.
    EXPECT_TRUE(lines[0].ends_with(
        R"("params":{"int32":90,"int64":1099511627776,"float":0.1,"wholeFloat":2.0,"double":1.75,)"
        R"("wholeDouble":3.0,"infinite":null}})"))
        << lines[0];
}

TEST_F(AnalyticsTest, EventsFromManyThreadsNeverInterleave) {
    constexpr int Threads = 8;
    constexpr int EventsPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < EventsPerThread; ++i) {
                (void)Analytics::CustomEvent("Game", Analytics::Parameters{{"thread", t}, {"index", i}});
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Each event has its own thread and index pair, so 8 * 200 events must give 1600 distinct
    // pairs; a lost event leaves fewer.
    std::set<std::pair<int, int>> seen;
    for (const auto& line : Lines()) {
        const auto json = nlohmann::json::parse(line);  // throws on a torn line
        seen.emplace(json["params"]["thread"], json["params"]["index"]);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(Threads * EventsPerThread));
}

TEST_F(AnalyticsTest, PostsEachLineToTheEndpointInOrder) {
    PlatformTests::LoopbackServer server;
    // The handler runs on a server thread, so the mutex guards received on both sides.
    std::mutex mutex;
    std::vector<std::string> received;
    server.Routes().Post("/events", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        received.push_back(request.body);
        response.status = 204;
    });
    Analytics::SetEndpoint(server.Url("/events"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Analytics::CustomEvent("Game", Analytics::Parameters{{"score", i}}));
    // Flush comes before the lock: the handler needs the same mutex to store a body, so holding it
    // while waiting for the posts could block them both.
    Analytics::Flush();
    std::lock_guard lock(mutex);
    EXPECT_EQ(received, Lines());
}

TEST_F(AnalyticsTest, AFailedPostIsLoggedAndTheLineStaysInTheFile) {
    PlatformTests::LoopbackServer server;
    server.Routes().Post("/events",
                         [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
    // Two kinds of failure are tried: a server that answers 503, and a port where nothing listens,
    // which gives no status at all.
    const std::string down =
        "http://127.0.0.1:" + std::to_string(PlatformTests::ClosedLoopbackPort()) + "/events";
    for (const auto& url : {server.Url("/events"), down}) {
        Analytics::SetEndpoint(url);
        ASSERT_TRUE(Analytics::CustomEvent("Game", Analytics::Parameters{{"score", 1}}));
        // Flushing in each round finishes the post before the loop moves the endpoint to the next
        // address.
        Analytics::Flush();
    }
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Warning,
                                        "ANALYTICS: post of 'Game' to " + server.Url("/events") +
                                            " failed: status 503 -> kept in analytics.jsonl"));
    // The reason for a refused connection is not fixed text, so only the message up to "failed: "
    // is matched.
    bool downLogged = false;
    for (const auto& entry : Platform::Log::Recent()) {
        downLogged =
            downLogged || entry.message.starts_with("ANALYTICS: post of 'Game' to " + down + " failed: ");
    }
    EXPECT_TRUE(downLogged);
}

TEST_F(AnalyticsTest, RejectsProgrammerErrorsAndReportsAnUnwritableFolder) {
    EXPECT_THROW((void)Analytics::CustomEvent("", Analytics::Parameters{}), std::invalid_argument);
    EXPECT_THROW(Analytics::SetEndpoint("ftp://example.org/"), std::invalid_argument);
    // A regular file stands where a parent folder is needed, so blocker/data cannot be created,
    // even by a user whom file permissions would not stop.
    const auto blocker = _data.Write("blocker", "a file where the folder should be");
    Platform::DataFolder::SetRoot(blocker / "data");
    EXPECT_FALSE(Analytics::CustomEvent("Game", Analytics::Parameters{{"score", 1}}));
    const auto recent = Platform::Log::Recent();
    ASSERT_FALSE(recent.empty());
    EXPECT_TRUE(recent.back().message.starts_with("ANALYTICS: ")) << recent.back().message;
    EXPECT_TRUE(recent.back().message.ends_with(" -> event 'Game' not recorded")) << recent.back().message;
}
