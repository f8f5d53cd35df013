// The loc files manager: which file answers a shared key, the change events of registering,
// unregistering and culture switches, and the registration rules.
#include <gtest/gtest.h>

#include "LocTestBytes.h"
#include "localization/data/Errors.h"
#include "localization/data/LocFilesManager.h"

using namespace Nuvik::Localization;
using namespace Nuvik::Localization::Data;

namespace {

// An opened file (no current locale) with the given locales.
std::shared_ptr<LocFile> FileOf(const KeyValueByLocale& locales) {
    return LocFileUtils::ReadFrom(LocTest::Share(LocFileUtils::FromKeyValueByLocaleDictionary(locales)->ToBytes()));
}

// Records the manager's events as lines, e.g. "entries k1 k2", "locale fr-FR", "registered A".
struct Recorder {
    std::vector<std::string> lines;
    // The handlers capture this and are not unsubscribed, so a Recorder must stay at its address
    // and the manager must raise no event after the Recorder is gone.
    explicit Recorder(LocFilesManager& m) {
        (void)m.EntriesChanged.Subscribe([this](const std::vector<std::string>& keys) {
            std::string line = "entries";
            for (const auto& k : keys) line += " " + k;
            lines.push_back(line);
        });
        (void)m.LocaleChanged.Subscribe([this](const CultureDefinition& c) { lines.push_back("locale " + c.Name()); });
        (void)m.FileRegistered.Subscribe([this](const std::string& id) { lines.push_back("registered " + id); });
        (void)m.FileUnregistered.Subscribe([this](const std::string& id) { lines.push_back("unregistered " + id); });
    }
    // Empties the record as it returns it, so each check sees just the events since the previous
    // Take.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(LocFilesManager, TheLastRegisteredFileAnswersASharedKey) {
    LocFilesManager manager;
    manager.SetCulture(CultureDefinition("en-US"));
    Recorder events(manager);
    auto a = FileOf({{"en-US", {{"k", "from A"}, {"a", "only A"}}}});
    auto b = FileOf({{"en-US", {{"k", "from B"}}}});
    manager.Register(a, "A");
    manager.Register(b, "B");
    // Changed keys are announced before the registration itself, in the file's own order. B
    // reports k although A already had it, because the answer moves from "from A" to "from B".
    EXPECT_EQ(events.Take(), (Lines{"entries k a", "registered A", "entries k", "registered B"}));
    EXPECT_EQ(manager.GetString("k"), "from B");
    EXPECT_EQ(manager.GetString("a"), "only A");
    EXPECT_EQ(manager.GetString("none"), "none");
    // Asked for one file id, the manager returns that file's own texts: k still reads "from A"
    // although lookups get B's.
    EXPECT_EQ(manager.GetAllRegisteredEntries("A"),
              (std::vector<std::pair<std::string, std::string>>{{"k", "from A"}, {"a", "only A"}}));

    // Unregistering the answering file reports the key; the other file answers again.
    manager.Unregister("B", true);
    EXPECT_EQ(events.Take(), (Lines{"entries k", "unregistered B"}));
    EXPECT_EQ(manager.GetString("k"), "from A");
    EXPECT_EQ(b->CurrentLocale(), nullptr);  // disposed
}

TEST(LocFilesManager, UnregisteringAFileThatDidNotAnswerReportsNothingForTheKey) {
    LocFilesManager manager;
    manager.SetCulture(CultureDefinition("en-US"));
    auto a = FileOf({{"en-US", {{"k", "from A"}, {"a", "only A"}}}});
    manager.Register(a, "A");
    manager.Register(FileOf({{"en-US", {{"k", "from B"}}}}), "B");
    Recorder events(manager);
    // The file is found by pointer here instead of by id. B answered k before and answers it
    // after, so only a is reported.
    manager.Unregister(a.get(), false);
    EXPECT_EQ(events.Take(), (Lines{"entries a", "unregistered A"}));
    EXPECT_EQ(manager.GetString("k"), "from B");
    EXPECT_EQ(manager.GetAllRegisteredKeys(), Lines{"k"});
    EXPECT_NE(a->CurrentLocale(), nullptr);  // not disposed
}

TEST(LocFilesManager, CultureSwitchReportsChangedKeysPerFileThenTheLocale) {
    LocFilesManager manager;
    auto a = FileOf({{"en-US", {{"k", "A en"}, {"gone", "A en"}}}, {"fr-FR", {{"k", "A fr"}, {"new", "A fr"}}}});
    auto b = FileOf({{"en-US", {{"k", "B en"}}}, {"fr-FR", {{"k", "B fr"}}}});
    manager.Register(a, "A");
    manager.Register(b, "B");
    Recorder events(manager);
    manager.SetCulture(CultureDefinition("en-US"));
    // Without a culture the registrations mapped nothing, so this first culture does it in
    // registration order: A announces both keys, then B takes over k and announces it again.
    EXPECT_EQ(events.Take(), (Lines{"entries k gone", "entries k", "locale en-US"}));
    manager.SetCulture(CultureDefinition("en-US"));  // equal culture: nothing
    EXPECT_TRUE(events.Take().empty());

    manager.SetCulture(CultureDefinition("fr-FR"));
    // A gains new and loses gone, reported in that order. The text of k changes too, but the key
    // is in both locales, so no entries event names it; a listener that shows texts must also
    // follow LocaleChanged.
    EXPECT_EQ(events.Take(), (Lines{"entries new", "entries gone", "locale fr-FR"}));
    EXPECT_EQ(manager.GetString("k"), "B fr");  // B keeps answering k, which both locales have
    EXPECT_EQ(manager.GetString("gone"), "gone");
    EXPECT_EQ(manager.GetString("new"), "A fr");

    // A culture no file has: every file ends without locale, its answered keys reported once.
    testing::internal::CaptureStdout();
    manager.SetCulture(CultureDefinition("de-DE"));
    testing::internal::GetCapturedStdout();
    // A loses k as well, but B was answering it, so A reports new alone and B reports k.
    EXPECT_EQ(events.Take(), (Lines{"entries new", "entries k", "locale de-DE"}));
    EXPECT_TRUE(manager.GetAllRegisteredKeys().empty());
    EXPECT_EQ(manager.GetString("k"), "k");
}

TEST(LocFilesManager, AKeyOfThreeFilesGoesToTheFileThatMappedItLast) {
    LocFilesManager manager;
    manager.SetCulture(CultureDefinition("en-US"));
    auto a = FileOf({{"en-US", {{"k", "A"}}}, {"fr-FR", {{"k", "A fr"}, {"g", "A g"}}}});
    auto b = FileOf({{"en-US", {{"k", "B"}, {"g", "B g"}}}, {"fr-FR", {{"k", "B fr"}, {"g", "B g fr"}}}});
    auto c = FileOf({{"en-US", {{"k", "C"}}}, {"fr-FR", {{"k", "C fr"}}}});
    // Registered with nobody listening: the shared keys are still told apart.
    manager.Register(a, "A");
    manager.Register(b, "B");
    manager.Register(c, "C");
    EXPECT_EQ(manager.GetString("k"), "C");
    EXPECT_EQ(manager.GetString("g"), "B g");
    EXPECT_EQ(manager.GetAllRegisteredKeys(), (Lines{"k", "g"}));

    // A gains g, which B had all along: A answers it now; k stays with C.
    manager.SetCulture(CultureDefinition("fr-FR"));
    // B has g in both locales and does not map it again, so A, which has just gained it, mapped it
    // last and wins despite being registered first.
    EXPECT_EQ(manager.GetString("g"), "A g");
    EXPECT_EQ(manager.GetString("k"), "C fr");

    // Handlers of the change already see the new answer.
    Recorder events(manager);
    std::vector<std::string> seen;
    (void)manager.EntriesChanged.Subscribe([&](const std::vector<std::string>& keys) {
        // The lookup runs inside the handler, so the manager must have handed the key to its next
        // file before it raises the event.
        for (const std::string& key : keys) seen.push_back(key + "=" + manager.GetString(key));
    });
    // k falls back in reverse order of mapping: C leaves and B answers, then B leaves and A
    // answers. B's departure does not report g, since A has answered it since the culture switch.
    manager.Unregister("C", true);
    c.reset();  // no list may keep the file
    EXPECT_EQ(manager.GetString("k"), "B fr");
    manager.Unregister("B", true);
    EXPECT_EQ(events.Take(), (Lines{"entries k", "unregistered C", "entries k", "unregistered B"}));
    EXPECT_EQ(seen, (Lines{"k=B fr", "k=A fr"}));
    EXPECT_EQ(manager.GetAllRegisteredEntries(),
              (std::vector<std::pair<std::string, std::string>>{{"k", "A fr"}, {"g", "A g"}}));
}

TEST(LocFilesManager, AFileRegisteredWithItsLocaleAlreadyCurrentMapsOnlyKeysItGainsLater) {
    LocFilesManager manager;
    manager.SetCulture(CultureDefinition("en-US"));
    auto file = FileOf({{"en-US", {{"k", "en k"}, {"e", "en e"}}}, {"fr-FR", {{"k", "fr k"}, {"f", "fr f"}}}});
    // With the locale loaded beforehand, the file is already in the manager's culture when it is
    // registered. No key counts as gained, so none is mapped and lookups return the key.
    file->LoadLocale("en-US", true);
    manager.Register(file, "F");
    EXPECT_EQ(manager.GetString("k"), "k");
    EXPECT_TRUE(manager.GetAllRegisteredKeys().empty());

    manager.SetCulture(CultureDefinition("fr-FR"));
    // Going from {k, e} to {k, f} gains just f. Mapping follows the difference between the two
    // locales, not the full content of the new one.
    EXPECT_EQ(manager.GetString("f"), "fr f");
    EXPECT_EQ(manager.GetString("k"), "k");  // kept from a locale it never mapped
    EXPECT_EQ(manager.GetAllRegisteredKeys(), Lines{"f"});
}

TEST(LocFilesManager, RegistrationRules) {
    LocFilesManager manager;
    Recorder events(manager);
    auto a = FileOf({{"en-US", {{"k", "A"}}}});
    manager.Register(a, "A");  // no culture yet: nothing mapped
    EXPECT_EQ(events.Take(), Lines{"registered A"});
    EXPECT_TRUE(manager.GetAllRegisteredKeys().empty());

    manager.Register(FileOf({{"en-US", {{"k", "other"}}}}), "A");  // id in use: ignored
    manager.Register(nullptr, "B");
    manager.Register(FileOf({}), "");
    EXPECT_TRUE(events.Take().empty());
    EXPECT_FALSE(manager.IsRegistered(""));

    try {
        manager.Register(a, "B");
        FAIL() << "expected an argument error";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Registering the same Loc file under different ids is not supported");
    }
    EXPECT_EQ(manager.GetAllRegisteredFileIds(), Lines{"A"});

    manager.Register(FileOf({{"fr-FR", {}}, {"en-US", {}}}), "C");
    std::vector<std::string> cultures;
    for (const auto& c : manager.GetAllRegisteredCultureDefinitions()) cultures.push_back(c.Name());
    // en-US comes first because A brought it in, although C lists fr-FR before it; its repeat in C
    // adds nothing.
    EXPECT_EQ(cultures, (Lines{"en-US", "fr-FR"}));

    manager.SetCulture(CultureDefinition("en-US"));
    // The culture set above gives A's file a locale to lose. UnregisterAll drops the keys and
    // disposes the file, but keeps the manager's culture.
    manager.UnregisterAll();
    EXPECT_TRUE(manager.GetAllRegisteredFileIds().empty());
    EXPECT_TRUE(manager.GetAllRegisteredKeys().empty());
    EXPECT_EQ(manager.Culture(), CultureDefinition("en-US"));
    EXPECT_EQ(a->CurrentLocale(), nullptr);
}

TEST(LocFilesManager, AFailingLocaleLoadPropagatesAndLeavesNoStaleKeys) {
    // A directory offset past the end of the file makes the fr-FR block unreadable.
    LocTest::ByteBuilder b;
    const LocTest::Bytes block = LocTest::Block({{"k", "en"}});
    // The header takes 2 + 10 + 2 = 14 bytes and two directory entries take 2 * 18 = 36, so the
    // en-US block starts at 50. Opening and registering the file succeed despite the offset 9999;
    // the error appears when fr-FR is loaded.
    b.I16(2).Fixed("v2", 10).I16(2).Fixed("en-US", 10).I64(50).Fixed("fr-FR", 10).I64(9999);
    b.bytes.insert(b.bytes.end(), block.begin(), block.end());
    LocFilesManager manager;
    manager.SetCulture(CultureDefinition("en-US"));
    manager.Register(LocFileUtils::ReadFrom(LocTest::Share(b.bytes)), "A");
    EXPECT_EQ(manager.GetString("k"), "en");
    EXPECT_THROW(manager.SetCulture(CultureDefinition("fr-FR")), LocalizationError);
    // The en-US keys are unmapped even though the new locale failed to load, so lookups return the
    // key instead of an outdated text.
    EXPECT_TRUE(manager.GetAllRegisteredKeys().empty());
    EXPECT_EQ(manager.GetString("k"), "k");
}

TEST(LocalizationEvent, HandlersMayUnsubscribeWhileRaised) {
    EntriesChangedEvent event;
    int calls = 0;
    // Captured by reference, because the id is known only after the second Subscribe returns.
    HandlerId second = 0;
    (void)event.Subscribe([&](const std::vector<std::string>&) {
        ++calls;
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&](const std::vector<std::string>&) { ++calls; });
    // Both handlers run in the first raise, making 2 calls, and the second is unsubscribed on the
    // way. The next raise runs the first alone, making 3; unsubscribing the same id again changes
    // nothing.
    event.Raise({});  // the snapshot still holds the second handler
    event.Raise({});
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(LocFilesManager, ListsEachRegisteredCultureOnceInTheOrderFirstSeen) {
    // Short lists and lists long enough for the manager to switch to a set part way.
    for (const std::size_t count : {3u, 16u, 17u, 40u}) {
        Lines names;  // count + 1 distinct cultures
        for (const std::string_view language : Culture::LanguageCodeNames())
            if (language.size() == 2 && names.size() <= count) names.push_back(std::string(language) + "-US");
        ASSERT_EQ(names.size(), count + 1);
        KeyValueByLocale first, second;
        // For count 3, A gets names 0 to 2 and B gets names 1 to 3: two repeats and one new. The
        // locales are empty and no culture is set, as the listing needs neither.
        for (std::size_t i = 0; i < count; ++i) first.push_back({names[i], {}});
        for (std::size_t i = count / 2; i <= count; ++i)
            second.push_back({names[i], {}});  // half again, one new

        LocFilesManager manager;
        manager.Register(FileOf(first), "A");
        manager.Register(FileOf(second), "B");
        Lines listed;
        for (const CultureDefinition& culture : manager.GetAllRegisteredCultureDefinitions())
            listed.push_back(culture.Name());
        EXPECT_EQ(listed, names) << count;
    }
}
