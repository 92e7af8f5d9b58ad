/*
 * Holds named secrets in memory and mirrors them to one sealed file. Opening prepares libsodium,
 * the folder and the key in that order, and a failure in any of these gives no store; a data file
 * that can't be opened or unsealed only leaves the store empty. After that, reads are answered
 * from the map alone, while each real change rewrites the whole file: the map becomes JSON, is
 * sealed with the key and replaces the old file by a rename.
 */
#include "platform/EncryptedFileCredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include <sodium.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace kv {

namespace {

constexpr const char* kKeyFile = "credentials.key";
constexpr const char* kDataFile = "credentials.bin";
// Marks the layout of the data file: magic, nonce, sealed JSON.
constexpr std::string_view kMagic = "KVC1";
constexpr mode_t kOwnerOnly = 0600;

using Key = EncryptedFileCredentialStore::Key;

std::string errnoText() { return std::strerror(errno); }

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    // Takes over the descriptor. A negative one from a failed open is accepted, and valid() tells
    // the two apart.
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now, reporting a failed close (which can lose buffered data).
    bool close()
    {
        int fd = m_fd;
        // Cleared first, so the destructor does not close the number again; by then it could
        // belong to another file.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const unsigned char* data, std::size_t size)
{
    // write may take fewer bytes than asked: if 20 of 32 go out, the next round starts at byte 20
    // with 12 left. A call interrupted by a signal is simply repeated.
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool readAll(int fd, unsigned char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR) continue;
        // Zero means end of file, so a file shorter than asked for is a failure, not a partial
        // success.
        if (got <= 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// umask can only take bits away, so the mode is set explicitly and then checked.
bool makeOwnerOnly(int fd)
{
    struct stat info {};
    if (::fchmod(fd, kOwnerOnly) != 0 || ::fstat(fd, &info) != 0) return false;
    // The mask also covers the setuid, setgid and sticky bits, so these must be clear too.
    return (info.st_mode & 07777) == kOwnerOnly;
}

bool ensureDirectory(const std::string& dir)
{
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::path parent = std::filesystem::path(dir).parent_path();
    // Only the parents are made here, with default permissions. The last folder is left to mkdir,
    // which makes it private from the start.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (::mkdir(dir.c_str(), 0700) == 0) {
        // A strict umask must not leave the folder unwritable for its owner.
        ::chmod(dir.c_str(), 0700);
        return true;
    }
    // Another process may have created it since the check above.
    if (errno == EEXIST) return true;
    spdlog::error("credentials: cannot create {}: {}", dir, errnoText());
    return false;
}

// The state decides what loadOrCreateKey does next: missing leads to a new key, unusable to moving
// the file aside first, and failed to giving up with the file left in place, since the key in it
// may still be good.
enum class KeyState { loaded, missing, unusable, failed };

KeyState readKey(const std::string& path, Key& key)
{
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link; that
    // counts as failed, not as missing.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT) return KeyState::missing;
        spdlog::error("credentials: cannot read {}: {}", path, errnoText());
        return KeyState::failed;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return KeyState::failed;
    // Anything but a regular file of exactly 32 bytes is unusable, a folder or a 31-byte file for
    // example.
    if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(key.size())) return KeyState::unusable;
    // Tests the bits of group and others: 0640 leaves 040 and is tightened, 0600 leaves 0 and
    // passes.
    if ((info.st_mode & 077) != 0) {
        spdlog::warn("credentials: {} was readable by others; restricting it to its owner", path);
        if (!makeOwnerOnly(fd.get())) {
            spdlog::error("credentials: cannot restrict {}: {}", path, errnoText());
            return KeyState::failed;
        }
    }
    return readAll(fd.get(), key.data(), key.size()) ? KeyState::loaded : KeyState::unusable;
}

KeyState createKey(const std::string& path, Key& key)
{
    // O_EXCL lets this succeed only when nothing has the name yet, so an existing key is never
    // overwritten.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
    if (!fd.valid()) {
        // Another process made it first: read theirs.
        if (errno == EEXIST) return readKey(path, key);
        spdlog::error("credentials: cannot create {}: {}", path, errnoText());
        return KeyState::failed;
    }
    randombytes_buf(key.data(), key.size());
    // The mode is set before the key is written, so its bytes never lie in a file with wider
    // permissions. The chain stops at the first step that fails.
    bool ok = makeOwnerOnly(fd.get()) && writeAll(fd.get(), key.data(), key.size()) && ::fsync(fd.get()) == 0;
    // The close stands on the left so that it runs even when an earlier step failed.
    ok = fd.close() && ok;
    if (!ok) {
        spdlog::error("credentials: cannot write {}: {}", path, errnoText());
        ::unlink(path.c_str());
        return KeyState::failed;
    }
    spdlog::info("credentials: created a new key in {}", path);
    return KeyState::loaded;
}

std::string brokenName(const std::string& path)
{
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return path + ".broken-" + stamp;
}

std::optional<Key> loadOrCreateKey(const std::string& path)
{
    Key key{};
    KeyState state = readKey(path, key);
    if (state == KeyState::unusable) {
        // A damaged key cannot open anything any more; keep it for inspection and start over.
        std::string aside = brokenName(path);
        spdlog::warn("credentials: {} is not a valid key; moved it to {}", path, aside);
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            spdlog::error("credentials: cannot move {} aside: {}", path, errnoText());
            return std::nullopt;
        }
        // The rename has freed the name, so the exclusive create in createKey can succeed.
        state = KeyState::missing;
    }
    if (state == KeyState::missing) state = createKey(path, key);
    if (state != KeyState::loaded) {
        sodium_memzero(key.data(), key.size());
        return std::nullopt;
    }
    return key;
}

// Gives nothing when the file cannot be opened. An empty file gives an empty vector, which unseal
// then refuses as too short.
std::optional<std::vector<unsigned char>> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The plaintext JSON of a sealed file, or nothing when it is damaged or sealed with another key.
std::optional<std::string> unseal(const std::vector<unsigned char>& sealed, const Key& key)
{
    constexpr std::size_t header = kMagic.size() + crypto_secretbox_NONCEBYTES;
    // The smallest valid file is 4 + 24 + 16 = 44 bytes, which holds an empty text; 100 bytes hold
    // 56 of text. The check also keeps the size subtractions below from wrapping around.
    if (sealed.size() < header + crypto_secretbox_MACBYTES) return std::nullopt;
    if (std::memcmp(sealed.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
    const unsigned char* nonce = sealed.data() + kMagic.size();
    const unsigned char* box = sealed.data() + header;
    std::size_t boxSize = sealed.size() - header;
    std::string plain(boxSize - crypto_secretbox_MACBYTES, '\0');
    // The call verifies the authentication tag before it decrypts, so one changed byte or a
    // different key fails here instead of yielding garbage.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box, boxSize, nonce, key.data()) !=
        0) {
        return std::nullopt;
    }
    return plain;
}

std::vector<unsigned char> seal(const std::string& plain, const Key& key)
{
    constexpr std::size_t header = kMagic.size() + crypto_secretbox_NONCEBYTES;
    std::vector<unsigned char> sealed(header + crypto_secretbox_MACBYTES + plain.size());
    std::memcpy(sealed.data(), kMagic.data(), kMagic.size());
    unsigned char* nonce = sealed.data() + kMagic.size();
    // Every save uses the same key, so each needs a fresh nonce: two texts sealed with the same
    // pair would reveal how they differ. The nonce need not be secret and is stored in front of
    // the box, where unseal finds it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + header, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                          nonce, key.data());
    return sealed;
}

// Writes a sibling temporary file and renames it over `path`, so a crash leaves the old or the new file.
bool writeAtomically(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // The temporary file sits beside the target because a rename cannot cross file systems.
    std::string pattern = path + ".tmp-XXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // zero byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (!fd.valid()) return false;
    bool ok = makeOwnerOnly(fd.get()) && writeAll(fd.get(), bytes.data(), bytes.size()) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    // Comes only after the bytes are synced and the file is closed; renaming earlier could leave
    // an incomplete file under the real name after a crash.
    if (ok) ok = ::rename(name.data(), path.c_str()) == 0;
    if (!ok) ::unlink(name.data());
    return ok;
}

}  // namespace

std::unique_ptr<EncryptedFileCredentialStore> EncryptedFileCredentialStore::open(const std::string& dataDir)
{
    // Must come before any other libsodium call. It returns 1 when the library is already
    // initialised, so only a negative result is a failure.
    if (sodium_init() < 0) {
        spdlog::error("credentials: libsodium could not be initialised");
        return nullptr;
    }
    if (!ensureDirectory(dataDir)) return nullptr;
    std::filesystem::path dir(dataDir);
    std::optional<Key> key = loadOrCreateKey((dir / kKeyFile).string());
    if (!key) return nullptr;
    auto store = std::unique_ptr<EncryptedFileCredentialStore>(
        new EncryptedFileCredentialStore((dir / kDataFile).string(), *key));
    // The store has its own copy by now, so this one is wiped.
    sodium_memzero(key->data(), key->size());
    store->load();
    return store;
}

EncryptedFileCredentialStore::EncryptedFileCredentialStore(std::string dataPath, const Key& key)
    : m_dataPath(std::move(dataPath)), m_key(key)
{
}

EncryptedFileCredentialStore::~EncryptedFileCredentialStore()
{
    sodium_memzero(m_key.data(), m_key.size());
    for (auto& [name, value] : m_entries) sodium_memzero(value.data(), value.size());
}

std::string EncryptedFileCredentialStore::get(const std::string& key) const
{
    auto it = m_entries.find(key);
    return it == m_entries.end() ? std::string() : it->second;
}

// An empty value and an absent key read the same, so an empty value is not kept.
void EncryptedFileCredentialStore::set(const std::string& key, const std::string& value)
{
    if (value.empty()) {
        remove(key);
        return;
    }
    std::string& stored = m_entries[key];
    // A new name starts with an empty string, which cannot equal the non-empty value, so it is
    // always saved. Setting the value already held skips the file write.
    if (stored == value) return;
    // Wiped before the assignment, which may release the old buffer with its contents still in it.
    sodium_memzero(stored.data(), stored.size());
    stored = value;
    save();
}

void EncryptedFileCredentialStore::remove(const std::string& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return;
    sodium_memzero(it->second.data(), it->second.size());
    m_entries.erase(it);
    save();
}

void EncryptedFileCredentialStore::load()
{
    std::optional<std::vector<unsigned char>> sealed = readFile(m_dataPath);
    if (!sealed) return;  // nothing stored yet
    std::optional<std::string> plain = unseal(*sealed, m_key);
    nlohmann::json entries;
    // With exceptions turned off, bad JSON gives a discarded value. Neither that nor the null left
    // when unsealing failed is an object, so the one check below catches both.
    if (plain) entries = nlohmann::json::parse(*plain, nullptr, false);
    if (plain) sodium_memzero(plain->data(), plain->size());
    if (!entries.is_object()) {
        spdlog::warn(
            "credentials: {} is damaged or was sealed with another key; starting with no stored "
            "passwords",
            m_dataPath);
        return;
    }
    for (auto& [name, value] : entries.items()) {
        // Entries that are not strings are skipped, and so drop out of the file at the next save.
        if (value.is_string()) m_entries[name] = value.get<std::string>();
    }
}

void EncryptedFileCredentialStore::save() const
{
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [name, value] : m_entries) entries[name] = value;
    std::string plain;
    try {
        // dump throws on text that is not UTF-8. The entry then stays in memory, while the file
        // keeps its earlier contents.
        plain = entries.dump();
    } catch (const nlohmann::json::exception&) {
        spdlog::error("credentials: a stored value is not valid UTF-8; the file was not updated");
        return;
    }
    std::vector<unsigned char> sealed = seal(plain, m_key);
    sodium_memzero(plain.data(), plain.size());
    if (!writeAtomically(m_dataPath, sealed)) {
        spdlog::error("credentials: cannot write {}: {}", m_dataPath, errnoText());
    }
}

}  // namespace kv
