/*
 * Checks which data folder is chosen and how it is created: a given path is used as it stands,
 * otherwise XDG_DATA_HOME decides, then HOME. New folders must be open to their owner only, and
 * failures must come with a message. ScopedEnv changes the process-wide environment for one block
 * at a time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/DataDirectory.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null `value` clears the variable, while "" sets it to empty. Only the pointer to `name` is
    // kept, so pass a literal.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // Copied, because setenv may invalidate what getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The mask drops set-id and sticky bits, such as a group bit inherited from the parent folder.
fs::perms permissionsOf(const std::string& path) { return fs::status(path).permissions() & fs::perms::all; }

TEST(DataDirectoryTest, GivenFolderIsCreatedForTheUserOnly)
{
    std::string base = kvtest::makeTempDir("karvost-datadir");
    std::string wanted = base + "/a/b/karvost";
    std::string error;
    EXPECT_EQ(kvapp::DataDirectory::prepare(wanted, &error), wanted) << error;
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_EQ(permissionsOf(wanted), fs::perms::owner_all);

    // An existing folder is used as it is.
    fs::permissions(wanted, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(kvapp::DataDirectory::prepare(wanted, &error), wanted);
    EXPECT_EQ(permissionsOf(wanted), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    // A regular file in the middle of the path makes creation fail whatever the user's rights.
    std::ofstream(base + "/file") << "x";
    EXPECT_FALSE(kvapp::DataDirectory::prepare(base + "/file/sub", &error));
    // Tests the beginning only; the system's reason follows it.
    EXPECT_EQ(error.rfind("cannot create the data folder " + base + "/file/sub: ", 0), 0u) << error;
}

TEST(DataDirectoryTest, DefaultFollowsXdgThenHome)
{
    std::string base = kvtest::makeTempDir("karvost-xdg");
    {
        ScopedEnv xdg("XDG_DATA_HOME", (base + "/xdg").c_str());
        EXPECT_EQ(kvapp::DataDirectory::defaultPath(), base + "/xdg/karvost");
        std::string error;
        EXPECT_EQ(kvapp::DataDirectory::prepare("", &error), base + "/xdg/karvost") << error;
        EXPECT_EQ(permissionsOf(base + "/xdg/karvost"), fs::perms::owner_all);
    }
    {
        // Empty counts as unset, so HOME decides.
        ScopedEnv xdg("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", (base + "/home").c_str());
        EXPECT_EQ(kvapp::DataDirectory::defaultPath(), base + "/home/.local/share/karvost");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        std::string error;
        EXPECT_FALSE(kvapp::DataDirectory::prepare("", &error));
        EXPECT_EQ(error, "no data folder: set --data-dir, XDG_DATA_HOME or HOME");
    }
}

}  // namespace
