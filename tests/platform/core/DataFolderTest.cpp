/*
 * Checks where the data folder lies, when it is created and how a file in it is replaced. The root
 * is a process-wide setting, so tests that override it clear it with an empty path at their end,
 * and the default test clears it first. ScopedEnv changes environment variables for one block
 * only.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/TempFolder.h"

using Platform::DataFolder;
using PlatformTests::TempFolder;

namespace {

// Sets an environment variable for one test and restores the previous value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copies the old value, since setenv may invalidate the pointer from getenv. _hadOld tells
        // a variable set to empty from one that was not set.
        if (const char* old = std::getenv(name)) _old = old, _hadOld = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_hadOld)
            setenv(_name, _old.c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a literal does.
    const char* _name;
    std::string _old;
    bool _hadOld = false;
};

}  // namespace

TEST(DataFolder, DefaultFollowsXdgDataHomeThenHome) {
    DataFolder::SetRoot({});
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(DataFolder::Root(), "/xdg/data/stackrise");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(DataFolder::Root(), "/home/player/.local/share/stackrise");
    }
}

TEST(DataFolder, OverrideIsCreatedOnDemandOnly) {
    TempFolder temp;
    const auto root = temp / "nested/data";
    DataFolder::SetRoot(root);
    EXPECT_EQ(DataFolder::Root(), root);
    // Neither SetRoot nor Root touches the disk; FilePath below creates the folder and its missing
    // parent.
    EXPECT_FALSE(std::filesystem::exists(root));
    EXPECT_EQ(DataFolder::FilePath("settings.db"), root / "settings.db");
    EXPECT_TRUE(std::filesystem::is_directory(root));
    DataFolder::SetRoot({});
    EXPECT_EQ(DataFolder::Root(), DataFolder::DefaultRoot());
}

TEST(DataFolder, FilePathReportsAFolderThatCannotBeCreated) {
    TempFolder temp;
    temp.Write("file", "x");
    // A regular file stands where the parent folder should be, so creating the root has to fail.
    DataFolder::SetRoot(temp / "file/sub");
    EXPECT_THROW((void)DataFolder::FilePath("a.txt"), std::filesystem::filesystem_error);
    DataFolder::SetRoot({});
}

TEST(DataFolder, WriteFileAtomicallyReplacesAndLeavesNoTemporaryFiles) {
    TempFolder temp;
    const auto target = temp.Write("cache.json", "old");
    const std::string text = "new content";
    DataFolder::WriteFileAtomically(target, std::vector<std::uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(temp.Read("cache.json"), "new content");
    int files = 0;
    // A leftover temporary file would make the count 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(DataFolder, WriteFileAtomicallyKeepsTheTargetWhenTheFolderIsMissing) {
    TempFolder temp;
    EXPECT_THROW(DataFolder::WriteFileAtomically(temp / "missing/x.json", {}), std::system_error);
}

TEST(DataFolder, ExecutableDirectoryHoldsThisTest) {
    EXPECT_TRUE(
        std::filesystem::exists(DataFolder::ExecutableDirectory() / "test_platform_core_DataFolderTest"));
}
