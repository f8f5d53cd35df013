// The facade: start-up culture resolution, lookups, loading rules, event forwarding, the asynchronous
// load as a frame task, and the localized text components on a headless engine.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "LocTestBytes.h"
#include "localization/Localization.h"
#include "localization/engine/LocalizedText.h"
#include "localization/culture/platform/DeviceLocale.h"
#include "platform/core/DeviceLocale.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneNode.h"

using namespace Nuvik::Localization;

namespace {

// The gaps between the locales matter to the tests: ONLY_EN is missing in French, BAD is missing
// in English, and the {1} in BAD asks for a second value, so a single value cannot fill it.
Data::SharedBytes Game() {
    return LocTest::Share(Data::LocFileUtils::FromKeyValueByLocaleDictionary(
                              {{"en-US", {{"PLAY", "Play"}, {"LEFT", "{0} lines to go"}, {"ONLY_EN", "en"}}},
                               {"fr-FR", {{"PLAY", "Jouer"}, {"LEFT", "Encore {0} lignes"}, {"BAD", "{1}"}}}})
                              ->ToBytes());
}

// The lambdas hold copies of the strings, because the provider is called after this function has
// returned.
void Device(const std::string& language, const std::string& country) {
    Culture::Platform::DeviceLocale::SetProvider([language] { return language; }, [country] { return country; });
}

// Every test starts with a fresh manager and no device provider.
class LocalizationTest : public testing::Test {
protected:
    // The facade's state is static and outlives a test. Some tests call this again midway to drop
    // their files and culture; registered resources, the locale override and the resource root
    // survive that call.
    void SetUp() override {
        Localization::SetLocFilesManager(std::make_shared<Data::LocFilesManager>());
        Culture::Platform::DeviceLocale::SetProvider(nullptr, nullptr);
    }
    // The resource root is not reset here, so a test that sets it has to restore it itself.
    void TearDown() override {
        Localization::SetLocFilesManager(std::make_shared<Data::LocFilesManager>());
        Culture::Platform::DeviceLocale::SetProvider(nullptr, nullptr);
        Platform::Resources::ClearRegistered();
        Platform::DeviceLocale::ClearOverride();
    }
};

// A text label component for the localized text to write into.
class Label : public Platform::Behaviour, public ITextLabel {
public:
    std::string text;
    int writes = 0;
    [[nodiscard]] std::string Text() const override { return text; }
    // Counts each call, even one with an unchanged text, so tests can detect needless writes.
    // Assigning text directly bypasses the count.
    void SetText(std::string value) override {
        text = std::move(value);
        ++writes;
    }
};

// Owns frame tasks in the tests.
class TaskOwner : public Platform::Behaviour {};

// Runs frames until the task ends, pausing between frames so the worker thread gets to run even on a
// busy machine; false after `seconds` of wall time.
bool RunUntilEnded(const Platform::EngineHarness& engine, const Platform::TaskHandle& task, double seconds) {
    // The limit is wall time on a steady clock, not a number of frames, because the worker's
    // progress does not depend on how many frames run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (task.Running()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST_F(LocalizationTest, StartupPicksTheDeviceCulture) {
    // The rows cover a language match with another region (fr-BE gives fr-FR), a language the file
    // lacks, an unknown device locale, and an exact match. The second and third end in en-US.
    const std::pair<std::pair<const char*, const char*>, const char*> rows[] = {
        {{"fr", "BE"}, "fr-FR"}, {{"de", "DE"}, "en-US"}, {{"", ""}, "en-US"}, {{"fr", "FR"}, "fr-FR"}};
    for (const auto& [device, expected] : rows) {
        // Each row needs a new manager, since the id "default" would otherwise be in use and the
        // next load ignored. It also clears the provider, so Device has to come afterwards.
        SetUp();
        Device(device.first, device.second);
        Localization::Startup(Game());
        EXPECT_EQ(Localization::GetAllFileIds(), std::vector<std::string>{"default"});
        EXPECT_EQ(Localization::Culture()->Name(), expected) << device.first << "-" << device.second;
    }
    EXPECT_EQ(Localization::GetString("PLAY"), "Jouer");
}

TEST_F(LocalizationTest, OnAppLoadReadsTheBuiltInResourceInTheEngineLocale) {
    Platform::Resources::Register("localization", *Game());
    Platform::DeviceLocale::SetOverride("fr-BE");
    Localization::OnAppLoad();
    EXPECT_EQ(Localization::Culture()->Name(), "fr-FR");
    EXPECT_EQ(Localization::GetString("PLAY"), "Jouer");

    // An unreadable resource is logged; no culture is set.
    SetUp();
    Platform::Log::SetEchoToStderr(false);
    // Two zero bytes are just enough to be read as version 0, which the reader rejects by version
    // instead of failing at the end of the data. The locale override set above is still active.
    Platform::Resources::Register("localization", {0, 0});
    Localization::OnAppLoad();
    Platform::Log::SetEchoToStderr(true);
    EXPECT_FALSE(Localization::Culture().has_value());
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error,
                                        "LOCALIZATION: built-in resource \"localization\": Loc file version 0  is not "
                                        "supported. Please re-import. -> texts show their keys"));
}

TEST_F(LocalizationTest, OnAppLoadMapsTheBuiltInResourceFile) {
    const auto folder = LocTest::TempFolder("resource-file");
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // OnAppLoad opens it. A second call truncates the file and replaces its content.
    const auto write = [&](const Data::ByteBuffer& bytes) {
        std::ofstream(folder / "localization.bytes", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(*Game());
    Platform::Resources::SetRoot(folder);
    Platform::DeviceLocale::SetOverride("fr-BE");
    Localization::OnAppLoad();
    EXPECT_EQ(Localization::Culture()->Name(), "fr-FR");
    EXPECT_EQ(Localization::GetString("PLAY"), "Jouer");
    // The path shows that the file was opened from the resource root and registered under the
    // start-up id.
    EXPECT_EQ(Localization::LocFilesManager()->GetFile("default")->FilePath(), (folder / "localization.bytes").string());

    // A damaged file is logged as a damaged registered resource is; no culture is set.
    SetUp();
    write({0, 0});
    // The test above logs the very same message, so without clearing the log the check below could
    // match that older line.
    Platform::Log::ClearRecent();
    Platform::Log::SetEchoToStderr(false);
    Localization::OnAppLoad();
    Platform::Log::SetEchoToStderr(true);
    EXPECT_FALSE(Localization::Culture().has_value());
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error,
                                        "LOCALIZATION: built-in resource \"localization\": Loc file version 0  is not "
                                        "supported. Please re-import. -> texts show their keys"));

    // No file (nor a registered resource): reported as not found.
    SetUp();
    std::filesystem::remove(folder / "localization.bytes");
    Platform::Log::ClearRecent();
    Platform::Log::SetEchoToStderr(false);
    Localization::OnAppLoad();
    Platform::Log::SetEchoToStderr(true);
    // TearDown leaves the root alone; without this line, later tests would still look for
    // resources in this folder.
    Platform::Resources::SetRoot({});
    EXPECT_FALSE(Localization::Culture().has_value());
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error,
                                        "LOCALIZATION: built-in resource \"localization\" not found -> texts show their keys"));
}

TEST_F(LocalizationTest, LookupsAndLoadingRules) {
    // The culture is set while no file is registered; the manager keeps it and applies it to the
    // file loaded next.
    Localization::SetCulture(CultureDefinition("en-US"));
    Localization::Load(Game(), "game");
    EXPECT_EQ(Localization::GetString(""), "");
    EXPECT_EQ(Localization::GetString("MISSING"), "MISSING");
    std::string text;
    EXPECT_TRUE(Localization::TryGetString("PLAY", text));
    EXPECT_EQ(text, "Play");
    EXPECT_FALSE(Localization::TryGetString("MISSING", text));
    EXPECT_FALSE(Localization::TryGetString("", text));

    // A key whose text equals the key.
    Localization::Load(LocTest::Share(Data::LocFileUtils::FromKeyValueByLocaleDictionary({{"en-US", {{"SAME", "SAME"}}}})->ToBytes()),
                       "same");
    // The entry exists, as the listing below shows, but a text equal to its key looks the same as
    // a failed lookup, so the result is false.
    EXPECT_FALSE(Localization::TryGetString("SAME", text));

    int calls = 0;
    // The id is checked before the factory is called, so a duplicate load costs no reading and
    // calls stays 0.
    Localization::Load([&] { return ++calls, std::unique_ptr<Data::LocFile>(); }, "game");  // id in use
    EXPECT_EQ(calls, 0);
    Localization::Load([&] { return ++calls, Data::LocFileUtils::ReadFrom(Game()); }, "");  // read, not registered
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Localization::GetAllFileIds(), (std::vector<std::string>{"game", "same"}));
    // Entries follow the order of registration, then the order within the file. BAD is absent
    // because the en-US locale does not have it.
    EXPECT_EQ(Localization::OutputAllEntries(), "PLAY : Play\nLEFT : {0} lines to go\nONLY_EN : en\nSAME : SAME\n");
    EXPECT_EQ(Localization::GetAllEntries("same").size(), 1u);

    Localization::Unload("same");
    EXPECT_EQ(Localization::GetString("SAME"), "SAME");
    Localization::UnloadAll();
    EXPECT_TRUE(Localization::GetAllKeys().empty());
}

TEST_F(LocalizationTest, EventsFollowTheCurrentManager) {
    std::vector<std::string> seen;
    const HandlerId locale =
        Localization::LocaleChanged.Subscribe([&](const CultureDefinition& c) { seen.push_back("locale " + c.Name()); });
    const HandlerId registered =
        Localization::FileRegistered.Subscribe([&](const std::string& id) { seen.push_back("registered " + id); });
    auto old = Localization::LocFilesManager();
    Localization::SetLocFilesManager(std::make_shared<Data::LocFilesManager>());
    // Had this switch been forwarded, seen would begin with an extra "locale en-US". The handlers
    // themselves stay subscribed to the facade across the change of manager.
    old->SetCulture(CultureDefinition("en-US"));  // the old manager no longer forwards
    Localization::Load(Game(), "game");
    Localization::SetCulture(CultureDefinition("fr-FR"));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    EXPECT_EQ(Localization::GetLocale(), "fr-FR");
    // The underscore form is accepted and arrives in the event as en-US.
    Localization::SetLocale("en_US");
#pragma GCC diagnostic pop
    EXPECT_EQ(seen, (std::vector<std::string>{"registered game", "locale fr-FR", "locale en-US"}));
    // The facade's events outlive this test while the handlers refer to the local vector seen, so
    // they must be removed before it goes out of scope.
    Localization::LocaleChanged.Unsubscribe(locale);
    Localization::FileRegistered.Unsubscribe(registered);
}

TEST_F(LocalizationTest, LoadAsyncRegistersOnTheMainThreadAndEndsOnFailure) {
    Platform::EngineHarness engine;
    auto& owner = engine.CreateNode("Loader").AddComponent<TaskOwner>();
    Localization::SetCulture(CultureDefinition("fr-FR"));

    // Holds the worker inside the factory, so the frames below run while loading is certainly
    // unfinished. It is atomic because the worker reads it while this thread writes it.
    std::atomic<bool> release{false};
    auto task = owner.StartTask(Localization::LoadAsync(
        Data::LocFileFactory([&release] {
            while (!release) std::this_thread::yield();
            return Data::LocFileUtils::ReadFrom(Game());
        }),
        "async"));
    engine.RunFrames(2);
    EXPECT_TRUE(task.Running());
    EXPECT_FALSE(Localization::LocFilesManager()->IsRegistered("async"));
    release = true;
    // The task needs further frames after the factory returns, as registering happens in the task
    // on this thread. The culture is already fr-FR, so the new file answers in French at once.
    EXPECT_TRUE(RunUntilEnded(engine, task, 30));
    EXPECT_EQ(Localization::GetString("PLAY"), "Jouer");

    // An id in use ends at once without calling the factory.
    bool called = false;
    auto again = owner.StartTask(Localization::LoadAsync(
        Data::LocFileFactory([&called] { return called = true, std::unique_ptr<Data::LocFile>(); }), "async"));
    // No frame has run since StartTask, so the task must have reached its end within that call.
    EXPECT_FALSE(again.Running());
    EXPECT_FALSE(called);

    // A failing factory registers nothing, and the task ends.
    Platform::Log::SetEchoToStderr(false);
    // A single byte is too short for the two-byte version at the start of a file, so reading fails
    // on the worker.
    auto failing = owner.StartTask(Localization::LoadAsync(LocTest::Share({1}), "broken"));
    EXPECT_TRUE(RunUntilEnded(engine, failing, 30));
    Platform::Log::SetEchoToStderr(true);
    EXPECT_FALSE(Localization::LocFilesManager()->IsRegistered("broken"));
}

TEST_F(LocalizationTest, LocalizedTextFollowsTheCultureAndItsEntries) {
    Platform::EngineHarness engine;
    Localization::SetCulture(CultureDefinition("en-US"));
    Localization::Load(Game(), "game");
    auto& node = engine.CreateNode("Title");
    auto& label = node.AddComponent<Label>();
    auto& text = node.AddComponent<LocalizedText>();
    text.SetLocalizationKey("PLAY");
    text.SetAllCaps(true);
    // The label is first checked after one frame; the later changes in this test are expected to
    // reach it at once, without another frame.
    engine.RunFrames(1);
    EXPECT_EQ(label.text, "PLAY");  // "Play" upper-cased
    Localization::SetCulture(CultureDefinition("fr-FR"));
    EXPECT_EQ(label.text, "JOUER");
    text.SetAllCaps(false);
    EXPECT_EQ(label.text, "Jouer");

    // Format values: a new value for the same key writes the label only through the formatting.
    text.SetTextKey("LEFT", {"3"});
    EXPECT_EQ(label.text, "Encore 3 lignes");
    const int writes = label.writes;
    text.SetTextKey("LEFT", {"2"});
    EXPECT_EQ(label.writes, writes + 1);
    // The pattern is kept apart from the formatted text, so new values or a new culture can be
    // applied without losing the placeholder.
    EXPECT_EQ(text.BaseText(), "Encore {0} lignes");
    Localization::SetCulture(CultureDefinition("en-US"));  // the values are applied again
    EXPECT_EQ(label.text, "2 lines to go");

    // An inactive label catches up when it becomes active again.
    node.SetActive(false);
    Localization::SetCulture(CultureDefinition("fr-FR"));
    EXPECT_EQ(label.text, "2 lines to go");
    node.SetActive(true);
    EXPECT_EQ(label.text, "Encore 2 lignes");

    // A text that does not fit its values is shown unformatted.
    Platform::Log::SetEchoToStderr(false);
    // One value fills index 0 only, while the pattern asks for index 1, so formatting fails.
    text.SetTextKey("BAD", {"x"});
    Platform::Log::SetEchoToStderr(true);
    EXPECT_EQ(label.text, "{1}");
}

TEST_F(LocalizationTest, LocalizedTextShownAgainWritesOnlyWhatChanged) {
    Platform::EngineHarness engine;
    Localization::SetCulture(CultureDefinition("en-US"));
    Localization::Load(Game(), "game");
    // The events are shared by the whole process, so the checks compare against these starting
    // counts instead of zero.
    const std::size_t before = Localization::LocaleChanged.Count();
    const std::size_t entriesBefore = Localization::EntriesChanged.Count();
    auto& node = engine.CreateNode("Title");
    auto& label = node.AddComponent<Label>();
    auto& text = node.AddComponent<LocalizedText>();
    text.SetLocalizationKey("PLAY");
    engine.RunFrames(1);
    ASSERT_EQ(label.text, "Play");

    // Hidden and shown with nothing changed: nothing written, one subscription kept throughout.
    const int writes = label.writes;
    for (int i = 0; i < 3; ++i) {
        node.SetActive(false);
        // Hiding keeps the subscription, so the count stays one above the start. The hidden
        // component has to ignore events itself and catch up when shown.
        EXPECT_EQ(Localization::LocaleChanged.Count(), before + 1);
        node.SetActive(true);
    }
    EXPECT_EQ(label.writes, writes);

    // A key set while hidden is shown with the node.
    node.SetActive(false);
    text.SetLocalizationKey("ONLY_EN");
    node.SetActive(true);
    EXPECT_EQ(label.text, "en");

    // Formatted values are written on every showing.
    text.SetTextKey("LEFT", {"3"});
    const int formatted = label.writes;
    node.SetActive(false);
    node.SetActive(true);
    // Exactly one write is expected although the text is the same, unlike the plain key above,
    // which caused none.
    EXPECT_EQ(label.writes, formatted + 1);
    EXPECT_EQ(label.text, "3 lines to go");

    // A hidden text ignores the change until it is shown; destroyed, it leaves no handler behind.
    node.SetActive(false);
    Localization::SetCulture(CultureDefinition("fr-FR"));
    EXPECT_EQ(label.text, "3 lines to go");
    node.SetActive(true);
    EXPECT_EQ(label.text, "Encore 3 lignes");
    // Destroys the node within this call, so the counts can be checked without running a frame.
    // The references node, label and text must not be used afterwards.
    Platform::DestroyImmediate(&node);
    EXPECT_EQ(Localization::LocaleChanged.Count(), before);
    EXPECT_EQ(Localization::EntriesChanged.Count(), entriesBefore);
}

TEST_F(LocalizationTest, MissingKeysShowTheKeyOrKeepTheAuthoredText) {
    Platform::EngineHarness engine;
    Localization::SetCulture(CultureDefinition("en-US"));
    Localization::Load(Game(), "game");
    auto& keep = engine.CreateNode("Keep");
    auto& authored = keep.AddComponent<Label>();
    authored.text = "Authored";
    auto& keeping = keep.AddComponent<LocalizedText>();
    keeping.SetLocalizationKey("NOT_THERE");
    // Set after the key but before the first frame; the authored text has to survive both calls
    // and that frame. The second node leaves the option at its default and shows the key instead.
    keeping.SetKeepTextIfKeyNotFound(true);
    auto& show = engine.CreateNode("Show");
    auto& shown = show.AddComponent<Label>();
    show.AddComponent<LocalizedText>().SetLocalizationKey("NOT_THERE");
    engine.RunFrames(1);
    EXPECT_EQ(authored.text, "Authored");
    EXPECT_EQ(shown.text, "NOT_THERE");
}
