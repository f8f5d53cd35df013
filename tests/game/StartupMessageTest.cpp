// The remote startup message: which fetches show it (message id against the stored id, by mode), its
// text (the culture's language, then the fallback key, backslash-n as a line break) and blocking.
#include <gtest/gtest.h>

#include "game/DataCenter.h"
#include "game/GameStateFixture.h"
#include "localization/Localization.h"
#include "platform/core/StoredSettings.h"

namespace Stackrise {
namespace {

using Platform::StoredSettings;

// Each test puts an id in the store, feeds a remote JSON text through FetchRemote, and compares
// the recorded trace and the stored id with what should have been shown.
class StartupMessageTest : public GameTests::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        TraceDataEventsAndServices();
        DataCenter::LoadStaticData();
        // Drops whatever loading the static data recorded, so a test sees only the effects of its
        // own fetches.
        trace.clear();
    }
    // A missing key also reads as 0, so a test that must tell "never stored" from 0 asks HasKey
    // instead.
    static int StoredId() { return StoredSettings::GetInt(DataCenter::kStartupMessageIdKey, 0); }
};

TEST_F(StartupMessageTest, SingleViewShowsEachNewIdOnce) {
    StoredSettings::SetInt(DataCenter::kStartupMessageIdKey, 5);
    FetchRemote(R"({"StartupMessageId": 5, "StartupMessageMode": 0, "StartupMessage_": "hello"})");
    EXPECT_TRUE(trace.empty());

    StoredSettings::SetInt(DataCenter::kStartupMessageIdKey, 4);
    FetchRemote(R"({"StartupMessageId": 5, "StartupMessage_": "hello"})");  // mode absent: 0
    EXPECT_EQ(trace, (std::vector<std::string>{"show(hello|dismissable)"}));
    EXPECT_EQ(StoredId(), 5);
    // The previous fetch stored id 5, so the same message is not shown again.
    FetchRemote(R"({"StartupMessageId": 5, "StartupMessage_": "hello"})");
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(StartupMessageTest, ContinuousAndBlockingModesShowAtEveryFetch) {
    StoredSettings::SetInt(DataCenter::kStartupMessageIdKey, 5);
    FetchRemote(R"({"StartupMessageId": 5, "StartupMessageMode": 1, "StartupMessage_": "again"})");
    FetchRemote(R"({"StartupMessageId": 5, "StartupMessageMode": 1, "StartupMessage_": "again"})");
    // Blocking mode shows the message although its id is lower than the stored 5, and the stored
    // id then becomes 2.
    FetchRemote(R"({"StartupMessageId": 2, "StartupMessageMode": 2, "StartupMessage_": "stop"})");
    EXPECT_EQ(trace, (std::vector<std::string>{"show(again|dismissable)", "show(again|dismissable)",
                                               "show(stop|block)"}));
    EXPECT_EQ(StoredId(), 2);
}

TEST_F(StartupMessageTest, NothingRemoteShowsNothing) {
    FetchRemote("{}");
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(StoredSettings::HasKey(DataCenter::kStartupMessageIdKey));
}

TEST_F(StartupMessageTest, TheCulturesLanguageThenTheFallbackKey) {
    using Nuvik::Localization::Localization;
    // Mode 1 lets one id be shown for every culture in the loop; in mode 0 only the first fetch
    // would show it.
    const std::string remote =
        R"({"StartupMessageId": 1, "StartupMessageMode": 1, "StartupMessage_": "any", "StartupMessage_fr": "salut",
            "StartupMessage_de": "", "StartupMessage_zh_HANS": "ni hao"})";
    // fr-BE has no text of its own and uses the one for fr. Italian has no key, so it gets the
    // fallback, and zh-Hans is looked up as zh_HANS.
    const std::pair<const char*, const char*> cases[] = {
        {"fr-FR", "salut"}, {"fr-BE", "salut"}, {"de-DE", "any"}, {"it-IT", "any"}, {"zh-Hans", "ni hao"}};
    for (const auto& [culture, shown] : cases) {
        Localization::SetCulture(Nuvik::Localization::CultureDefinition(culture));
        trace.clear();
        FetchRemote(remote);
        EXPECT_EQ(trace, (std::vector<std::string>{std::string("show(") + shown + "|dismissable)"}))
            << culture;
    }
}

TEST_F(StartupMessageTest, BackslashNBecomesALineBreak) {
    // After JSON decoding the text ends in two backslashes and an n. The last backslash and the n
    // become the line break and the other backslash stays, so doubling it does not escape the
    // sequence.
    FetchRemote(R"({"StartupMessageId": 1, "StartupMessage_": "first\\nsecond \\\\n"})");
    EXPECT_EQ(trace, (std::vector<std::string>{"show(first\nsecond \\\n|dismissable)"}));
}

TEST_F(StartupMessageTest, AMessageThatCannotBeShownIsNotMarkedSeen) {
    // Without a text even blocking mode shows nothing, and the id stays unstored.
    FetchRemote(R"({"StartupMessageId": 3, "StartupMessageMode": 2})");  // no text at all
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(StoredId(), 0);

    RemoveServices();  // no game controller yet
    FetchRemote(R"({"StartupMessageId": 3, "StartupMessage_": "later"})");
    EXPECT_EQ(StoredId(), 0);
    TraceDataEventsAndServices();
    // The fetch without a controller left the id unstored, so the same message can still be shown
    // once the services are back.
    FetchRemote(R"({"StartupMessageId": 3, "StartupMessage_": "later"})");
    EXPECT_EQ(trace, (std::vector<std::string>{"show(later|dismissable)"}));
    EXPECT_EQ(StoredId(), 3);
}

TEST_F(StartupMessageTest, LoadingTheTuningRecordTwiceListensOnce) {
    // SetUp has already loaded the record once, so this is the second load.
    DataCenter::LoadStaticData();
    trace.clear();
    FetchRemote(R"({"StartupMessageId": 1, "StartupMessage_": "once"})");
    EXPECT_EQ(trace, (std::vector<std::string>{"show(once|dismissable)"}));
}

}  // namespace
}  // namespace Stackrise
