/*
 * Tests the encrypted-file credential store against real files in temporary folders, then the
 * choice between that store and the Secret Service. In the file tests a store writes a key file
 * and a sealed data file, the test inspects or damages them, and a fresh store opened on the same
 * folder shows what is really on disk. The bus tests steer the lookup through two environment
 * variables, against dead addresses or a private dbus-daemon, and put time limits on the answer.
 */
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
#include "support/LogCapture.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Gives 0 when stat fails, which matches none of the modes expected here. The mask keeps the
// permission bits and drops the file type.
mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied first, because the pointer from
    // getenv may not survive setenv.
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
    // The two paths are built from dir, so dir has to be declared, and thereby initialised, before
    // them.
    std::string dir = kvtest::makeTempDir("credentials");
    fs::path keyPath = fs::path(dir) / "credentials.key";
    fs::path dataPath = fs::path(dir) / "credentials.bin";

    // Each call gives a new store on the same folder, so a value read through it comes from the
    // files and not from an earlier store's memory.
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
        // The same name set twice keeps the last value. Quotes, a backslash, a space and a
        // two-byte UTF-8 letter have to come back unchanged.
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
    // Without this check the search below could pass just because nothing had been written.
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
    // Equal sizes show that the content has the same length both times, so the differing bytes
    // come from the sealing and not from a longer entry.
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

TEST_F(EncryptedFileCredentialStoreTest, FilesAreOwnerOnlyWhateverTheUmask)
{
    // 0 strips nothing, so a file created too open would show. 0277 strips the owner's write bit
    // as well: a file created with 0600 would end up as 0400 unless its mode is set explicitly.
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        std::string sub = dir + "/umask" + std::to_string(mask);
        // The umask belongs to the whole process, so it goes back to the old value before the
        // assertions, which may leave the test early. For the same reason a null store is skipped
        // below and reported only afterwards.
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
    // Opening tightens the mode but must keep the key itself, or the value sealed with it would no
    // longer read back.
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
    // One bit changes near the end and the length stays the same, so only an integrity check over
    // the content can notice it.
    flipped[flipped.size() - 3] ^= 0x40;

    struct Case {
        const char* what;
        std::string bytes;
    };
    // The s suffix keeps the garbage text's leading NUL; as a plain C string it would end there
    // and repeat the empty case.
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
    // Five bytes in place of the 32 that a key file holds.
    writeBytes(keyPath, "short");
    auto store = open();
    ASSERT_TRUE(store);
    // The replacement key cannot open what the lost key sealed, so the old value is gone and reads
    // as empty.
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
        // A null address unsets the variable for this round. XDG_RUNTIME_DIR goes too, or a bus of
        // the user running the tests could be found there.
        ScopedEnv env("DBUS_SESSION_BUS_ADDRESS", address);
        ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        kvtest::LogCapture log;
        auto start = std::chrono::steady_clock::now();
        auto store = kv::CredentialStore::openDefault(dir);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        ASSERT_TRUE(store);
        EXPECT_EQ(store->kind(), "encrypted-file");
        EXPECT_EQ(log.count("whose key lies beside it"), 1) << "said once, when chosen:\n" << log.text();
    }
}

// A session bus of our own for one test, killed at the end. `config` is the bus's configuration
// file; without one it is a plain session bus.
class PrivateBus {
public:
    explicit PrivateBus(const std::string& config = "")
    {
        std::string command = "/usr/bin/dbus-daemon --fork --print-address=1 --print-pid=1 " +
                              (config.empty() ? std::string("--session") : "--config-file=" + config);
        // With --fork the launcher returns and the daemon runs on, so its pid has to be read from
        // the output: first line the address, second the pid. When either is missing, m_pid stays
        // -1 and running() is false.
        FILE* out = ::popen(command.c_str(), "r");
        if (!out) return;
        char address[512] = {};
        char pidText[32] = {};
        bool read = std::fgets(address, sizeof address, out) && std::fgets(pidText, sizeof pidText, out);
        ::pclose(out);
        if (!read) return;
        address[std::strcspn(address, "\n")] = '\0';
        m_address = address;
        m_pid = static_cast<pid_t>(std::atol(pidText));
    }
    ~PrivateBus()
    {
        // The test for a positive pid matters: kill with -1 would signal every process the user
        // may signal.
        if (m_pid > 0) ::kill(m_pid, SIGTERM);
    }
    bool running() const { return m_pid > 0; }
    const std::string& address() const { return m_address; }

private:
    std::string m_address;
    pid_t m_pid = -1;
};

// The bus a systemd session puts at $XDG_RUNTIME_DIR/bus, with no address in the environment.
// Its Secret Service is one the bus would start on demand: the check asks for it (the stand-in
// only leaves a mark and quits, so no store comes of it).
TEST(CredentialStoreDefaultTest, TheUsersBusIsFoundAndItsSecretServiceStartedOnDemand)
{
    if (!fs::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "dbus-daemon is not installed";
    fs::path runtime = kvtest::makeTempDir("credentials-runtime");
    fs::path services = runtime / "services";
    fs::create_directories(services);
    fs::path mark = runtime / "asked-to-start";
    fs::path starter = runtime / "secret-service";
    // The script leaves the mark and exits without taking the bus name, so the start is visible
    // while the service never appears.
    std::ofstream(starter) << "#!/bin/sh\ntouch '" << mark.string() << "'\nexit 1\n";
    fs::permissions(starter, fs::perms::owner_all);
    std::ofstream(services / "org.freedesktop.secrets.service")
        << "[D-BUS Service]\nName=org.freedesktop.secrets\nExec=" << starter.string() << "\n";
    fs::path config = runtime / "bus.conf";
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:path=" << (runtime / "bus").string()
                          << "</listen><auth>EXTERNAL</auth><servicedir>" << services.string()
                          << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" "
                             "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>";
    PrivateBus bus(config.string());
    ASSERT_TRUE(bus.running());

    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.c_str());
    kvtest::LogCapture log;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(kv::SecretServiceCredentialStore::tryOpen());
    // Wider than the three seconds used where no service start is expected, since this time
    // includes one.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(7));
    EXPECT_EQ(log.count("no session bus"), 0) << log.text();
    EXPECT_TRUE(fs::exists(mark)) << "the bus was asked to start the Secret Service";
}

// A live session bus without a Secret Service on it: the check must neither start one nor wait long.
TEST(CredentialStoreDefaultTest, LiveBusWithoutSecretServiceGivesNoSecretStore)
{
    if (!fs::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    ScopedEnv env("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    kvtest::LogCapture log;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(kv::SecretServiceCredentialStore::tryOpen());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(log.count("the session bus has no Secret Service"), 1) << log.text();
}

}  // namespace
