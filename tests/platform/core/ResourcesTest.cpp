/*
 * Checks how a resource name becomes bytes or a file path: registered memory comes first, then a
 * ".bytes" file below the root folder. Each test runs with a temporary folder as root. The root
 * and the registrations are static state shared by the whole process, so the fixture sets them up
 * before a test and clears them after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/TempFolder.h"

using Platform::Resources;
using PlatformTests::TempFolder;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetEchoToStderr(false);
        // An inherited value would otherwise decide the root once a test clears the override.
        unsetenv(Resources::RootVariable);
        Resources::SetRoot(_folder.Path());
    }
    void TearDown() override {
        // An empty path removes the override, so the next test does not inherit a folder that is
        // about to go.
        Resources::SetRoot({});
        Resources::ClearRegistered();
    }
    TempFolder _folder;
};

}  // namespace

TEST_F(ResourcesTest, ReadsBytesFilesAndPrefersRegisteredOnes) {
    // The length is given because the text holds a zero byte, where a plain C string would end.
    _folder.Write("localization.bytes", std::string("\x01\x00\xff", 3));
    _folder.Write("sub/clip.bytes", "clip");
    EXPECT_EQ(Resources::LoadBytes("localization"), (std::vector<std::uint8_t>{1, 0, 255}));
    EXPECT_EQ(Resources::LoadBytes("sub/clip"), Bytes("clip"));
    EXPECT_EQ(Resources::LoadBytes("missing"), std::nullopt);

    Resources::Register("localization", Bytes("memory"));
    EXPECT_EQ(Resources::LoadBytes("localization"), Bytes("memory"));
    // Registration only hides the file, so removing it brings the file's bytes back.
    Resources::Unregister("localization");
    EXPECT_EQ(Resources::LoadBytes("localization"), (std::vector<std::uint8_t>{1, 0, 255}));
}

TEST_F(ResourcesTest, FilePathNamesTheFileLoadBytesWouldRead) {
    _folder.Write("localization.bytes", "file");
    EXPECT_EQ(Resources::FilePath("localization"), _folder.Path() / "localization.bytes");
    EXPECT_EQ(Resources::FileName("localization"), (_folder.Path() / "localization.bytes").string());
    _folder.Write("folder.bytes/inside", "x");  // a folder of that name is not a resource file
    for (const char* name : {"missing", "folder.bytes", "folder"}) EXPECT_EQ(Resources::FilePath(name), std::nullopt) << name;
    // The plain name is not checked: its reader's open tells a missing file.
    EXPECT_EQ(Resources::FileName("missing"), (_folder.Path() / "missing.bytes").string());
    EXPECT_EQ(Resources::FilePath("../localization"), std::nullopt);
    EXPECT_EQ(Resources::FileName("../localization"), std::nullopt);
    // A registered resource is read from memory, so it has no file.
    Resources::Register("localization", Bytes("memory"));
    EXPECT_EQ(Resources::FilePath("localization"), std::nullopt);
    EXPECT_EQ(Resources::FileName("localization"), std::nullopt);
}

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheFolder) {
    // The target really exists, so an empty result for its full path means refusal and not a
    // missing file.
    TempFolder outside;
    outside.Write("secret.bytes", "x");
    const std::string escape = "../" + outside.Path().filename().string() + "/secret";
    // Refused are a climb to the parent, an absolute path, a backslash and an empty name.
    for (const std::string& name :
         {escape, outside.Path().string() + "/secret", std::string("a\\b"), std::string()}) {
        EXPECT_EQ(Resources::LoadBytes(name), std::nullopt) << name;
    }
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error,
                                        "RESOURCES: invalid resource name '" + escape + "' -> not loaded"));
}

TEST_F(ResourcesTest, RootComesFromOverrideThenEnvironmentThenExecutableFolder) {
    EXPECT_EQ(Resources::Root(), _folder.Path());
    // Each source is removed in turn to let the next one answer.
    Resources::SetRoot({});
    setenv(Resources::RootVariable, "/opt/stackrise/resources", 1);
    EXPECT_EQ(Resources::Root(), "/opt/stackrise/resources");
    unsetenv(Resources::RootVariable);
    // The fallback sits beside the executable's folder, not in it: a program in app/bin reads
    // app/resources.
    EXPECT_EQ(Resources::Root(), Platform::DataFolder::ExecutableDirectory().parent_path() / "resources");
}
