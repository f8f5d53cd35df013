// The two serialisation hooks of the string map component.
#include <gtest/gtest.h>

#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "scene/SerializableDictionary.h"

namespace SceneTest {
namespace {

using Stackrise::SerializableDictionary;

// The echo setting is shared by the whole process, so the destructor turns it back on for the
// tests that follow.
class SerializableDictionaryTest : public ::testing::Test {
protected:
    SerializableDictionaryTest() : map(engine.CreateNode("Map").AddComponent<SerializableDictionary>()) {
        Platform::Log::SetEchoToStderr(false);
        // Empties the kept messages, so a warning found later comes from this test.
        Platform::Log::ClearRecent();
    }
    ~SerializableDictionaryTest() override { Platform::Log::SetEchoToStderr(true); }

    Platform::EngineHarness engine;
    SerializableDictionary& map;
};

// Three keys and two values give two pairs; "c" has no value and is dropped. The old "stale" entry
// goes too, since the map is rebuilt, not merged.
TEST_F(SerializableDictionaryTest, AfterDeserialisationPairsAsManyEntriesAsBothListsHold) {
    map.dictionary = {{"stale", "x"}};
    map.keys = {"a", "b", "c"};
    map.values = {"1", "2"};
    map.OnAfterDeserialize();
    EXPECT_EQ(map.dictionary, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
}

// The lists come out in the map's key order, "a" before "b", whatever order the entries were given
// in. Their former contents, even of unequal lengths, are replaced.
TEST_F(SerializableDictionaryTest, BeforeSerialisationWritesTheMapIntoBothLists) {
    map.keys = {"old"};
    map.values = {"old", "older"};
    map.dictionary = {{"b", "2"}, {"a", "1"}};
    map.OnBeforeSerialize();
    EXPECT_EQ(map.keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(map.values, (std::vector<std::string>{"1", "2"}));
}

// Skipping the second "a" does not shift the pairing: "b" is at index 2 and still gets "3".
TEST_F(SerializableDictionaryTest, RepeatedKeyKeepsItsFirstValueAndTheOtherEntries) {
    map.keys = {"a", "a", "b"};
    map.values = {"1", "2", "3"};
    map.OnAfterDeserialize();
    EXPECT_EQ(map.dictionary, (std::map<std::string, std::string>{{"a", "1"}, {"b", "3"}}));
    EXPECT_TRUE(
        Platform::Log::Contains(Platform::LogLevel::Warning,
                                "SCENE: SerializableDictionary key 'a' appears twice -> first value kept"));
}

}  // namespace
}  // namespace SceneTest
