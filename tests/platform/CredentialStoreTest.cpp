#include "platform/CredentialStore.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <gtest/gtest.h>

#include "platform/SecretServiceCredentialStore.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (m_old) {
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

class EncryptedFileCredentialStoreTest : public ::testing::Test {
protected:
    std::string dir = kvtest::makeTempDir("credentials");
    fs::path keyPath = fs::path(dir) / "credentials.key";
    fs::path dataPath = fs::path(dir) / "credentials.bin";

    std::unique_ptr<kv::CredentialStore> open() { return kv::CredentialStore::openEncryptedFile(dir); }
};

TEST_F(EncryptedFileCredentialStoreTest, ValuesSurviveReopen)
{
    {
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->kind(), "encrypted-file");
        EXPECT_EQ(store->get("pAs"), "");
        store->set("pAs", "first");
        store->set("pAs", "p\"a's\\s w\xC3\xB6rd");
        store->set("userPass", "other");
        store->set("temp", "x");
        store->remove("temp");
        store->set("emptied", "x");
        store->set("emptied", "");
        EXPECT_EQ(store->get("pAs"), "p\"a's\\s w\xC3\xB6rd");
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get("pAs"), "p\"a's\\s w\xC3\xB6rd");
    EXPECT_EQ(store->get("userPass"), "other");
    EXPECT_EQ(store->get("temp"), "");
    EXPECT_EQ(store->get("emptied"), "");
}

TEST_F(EncryptedFileCredentialStoreTest, PasswordIsInNoFileOfTheDataFolder)
{
    const std::string password = "Hunter2-correct-horse";
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->set("pAs", password);
        store->set("userPass", password);
    }
    ASSERT_TRUE(fs::exists(dataPath));
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(readBytes(entry.path()).find(password), std::string::npos) << entry.path();
    }
    EXPECT_EQ(files, 2) << "only the key and the sealed file, no temporary files left behind";
    EXPECT_EQ(open()->get("pAs"), password);
}

// With a fixed nonce the same entries would seal to the same bytes.
TEST_F(EncryptedFileCredentialStoreTest, EveryWriteUsesAFreshNonce)
{
    auto store = open();
    ASSERT_TRUE(store);
    store->set("pAs", "same");
    std::string first = readBytes(dataPath);
    store->set("pAs", "different");
    store->set("pAs", "same");
    std::string second = readBytes(dataPath);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

TEST_F(EncryptedFileCredentialStoreTest, FilesAreOwnerOnlyWhateverTheUmask)
{
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        std::string sub = dir + "/umask" + std::to_string(mask);
        mode_t old = ::umask(mask);
        auto store = kv::CredentialStore::openEncryptedFile(sub);
        if (store) store->set("pAs", "secret");
        ::umask(old);
        ASSERT_TRUE(store);
        EXPECT_EQ(modeOf(sub + "/credentials.key"), 0600u);
        EXPECT_EQ(modeOf(sub + "/credentials.bin"), 0600u);
        EXPECT_EQ(modeOf(sub), 0700u);
    }
}

TEST_F(EncryptedFileCredentialStoreTest, KeyReadableByOthersIsRestricted)
{
    open()->set("pAs", "secret");
    fs::permissions(keyPath, fs::perms(0644));
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(modeOf(keyPath), 0600u);
    EXPECT_EQ(store->get("pAs"), "secret");
}

TEST_F(EncryptedFileCredentialStoreTest, DamagedFileReadsEmptyAndIsReplacedOnWrite)
{
    // A sealed file from a store with its own key, to be shown to this store.
    std::string foreignDir = kvtest::makeTempDir("credentials-foreign");
    kv::CredentialStore::openEncryptedFile(foreignDir)->set("pAs", "theirs");
    std::string foreign = readBytes(fs::path(foreignDir) / "credentials.bin");

    open()->set("pAs", "mine");
    std::string valid = readBytes(dataPath);
    std::string flipped = valid;
    flipped[flipped.size() - 3] ^= 0x40;

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", "\x00\xff garbage that is no sealed file at all, long enough to hold a nonce and a tag"s},
        {"empty", ""},
        {"truncated", valid.substr(0, 20)},
        {"one flipped bit", flipped},
        {"sealed with another key", foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(dataPath, c.bytes);
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->get("pAs"), "");
        store->set("pAs", "again");
        EXPECT_EQ(open()->get("pAs"), "again");
    }
}

TEST_F(EncryptedFileCredentialStoreTest, DamagedKeyIsMovedAsideAndReplaced)
{
    open()->set("pAs", "secret");
    writeBytes(keyPath, "short");
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get("pAs"), "");
    EXPECT_EQ(fs::file_size(keyPath), 32u);
    store->set("pAs", "new");
    EXPECT_EQ(open()->get("pAs"), "new");
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(dir)) {
        movedAside |= entry.path().filename().string().starts_with("credentials.key.broken-");
    }
    EXPECT_TRUE(movedAside);
}

// Without a running Secret Service the default store is the file, and finding that out is quick.
TEST(CredentialStoreDefaultTest, FallsBackToTheEncryptedFileWhenNoSecretServiceRuns)
{
    std::string dir = kvtest::makeTempDir("credentials-default");
    for (const char* address :
         {static_cast<const char*>(nullptr), "", "unix:path=/nonexistent/karvost-bus", "autolaunch:"}) {
        SCOPED_TRACE(address ? address : "(unset)");
        ScopedEnv env("DBUS_SESSION_BUS_ADDRESS", address);
        auto start = std::chrono::steady_clock::now();
        auto store = kv::CredentialStore::openDefault(dir);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        ASSERT_TRUE(store);
        EXPECT_EQ(store->kind(), "encrypted-file");
    }
}

// A live session bus without a Secret Service on it: the check must neither start one nor wait long.
TEST(CredentialStoreDefaultTest, LiveBusWithoutSecretServiceGivesNoSecretStore)
{
    if (!fs::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "dbus-daemon is not installed";
    FILE* out = ::popen("/usr/bin/dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    ASSERT_TRUE(out);
    char address[512] = {};
    char pidText[32] = {};
    bool read = std::fgets(address, sizeof address, out) && std::fgets(pidText, sizeof pidText, out);
    ::pclose(out);
    ASSERT_TRUE(read);
    address[std::strcspn(address, "\n")] = '\0';
    pid_t daemon = static_cast<pid_t>(std::atol(pidText));
    ASSERT_GT(daemon, 0);

    {
        ScopedEnv env("DBUS_SESSION_BUS_ADDRESS", address);
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(kv::SecretServiceCredentialStore::tryOpen());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
    ::kill(daemon, SIGTERM);
}

}  // namespace
