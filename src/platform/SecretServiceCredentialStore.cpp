/*
 * Keeps passwords in the desktop keyring through libsecret. Opening goes in stages: find a bus
 * address, ping the service over a private connection, and only after an answer obtain the
 * libsecret service object, whose reference the store holds until it is destroyed. A watchdog
 * thread limits the whole opening through one shared cancellable. Reading, storing and removing
 * each build an attribute table from the key and make one blocking call; a failure is logged, not
 * reported to the caller.
 */
#include "platform/SecretServiceCredentialStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

#include <sys/stat.h>

#include <libsecret/secret.h>
#include <spdlog/spdlog.h>

namespace kv {

namespace {

constexpr int kCallTimeoutMs = 1000;
// A Secret Service the bus starts on demand may take a while to come up.
constexpr int kStartTimeoutMs = 5000;
// Limits the whole probe to 6500 ms, connecting and the libsecret call included. When the service
// must be started, the two bus queries and the ping may take 1000 + 1000 + 5000 = 7000 ms by their
// own limits, so this one can end the probe first.
constexpr auto kProbeTimeout = std::chrono::milliseconds(kStartTimeoutMs + 1500);
constexpr const char* kServiceName = "org.freedesktop.secrets";

// The static is built once and lives as long as the program, so the returned pointer stays valid.
// Lookup, store and clear must all use this schema to find the same items.
const SecretSchema* credentialSchema()
{
    // Built field by field: the struct has reserved members that must stay zero.
    static const SecretSchema schema = [] {
        SecretSchema built{};
        built.name = "org.karvost.Credentials";
        // With no flags set, the schema name takes part in matching: changing it would hide items
        // stored under the old name.
        built.flags = SECRET_SCHEMA_NONE;
        built.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return built;
    }();
    return &schema;
}

// Cancels a GCancellable when a time limit passes, so that no synchronous bus call can hang the caller.
class CancelAfter {
public:
    CancelAfter(GCancellable* cancellable, std::chrono::milliseconds limit)
        : m_thread([this, cancellable, limit] {
              std::unique_lock lock(m_mutex);
              // The predicate covers a finish signalled before the wait begins, as well as
              // spurious wakeups. The wait returns false only if the limit passed with m_finished
              // still unset.
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) g_cancellable_cancel(cancellable);
          })
    {
    }
    // Wakes the thread early and joins it, so once this returns nothing here touches the
    // cancellable and the caller may release it.
    ~CancelAfter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    CancelAfter(const CancelAfter&) = delete;
    CancelAfter& operator=(const CancelAfter&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Declared last because members are initialised in order: the thread uses the mutex, condition
    // and flag as soon as it starts.
    std::thread m_thread;
};

// Accepts a null error, and leaves the pointer null so that it can be passed to another GLib call.
void logAndClear(const char* what, GError*& error)
{
    spdlog::warn("credentials: {}: {}", what, error ? error->message : "unknown error");
    g_clear_error(&error);
}

// The caller owns the reply, which is null on failure. A reply of a type other than `replyType`
// counts as a failure, so callers unpack it without checking.
GVariant* askBus(GDBusConnection* bus, const char* method, GVariant* arguments, const char* replyType,
                 GCancellable* cancellable, GError** error)
{
    return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       method, arguments, G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                       kCallTimeoutMs, cancellable, error);
}

// False also when the query failed; only `error` tells the two apart.
bool nameOwned(GDBusConnection* bus, GCancellable* cancellable, GError** error)
{
    GVariant* reply = askBus(bus, "NameHasOwner", g_variant_new("(s)", kServiceName), "(b)", cancellable, error);
    if (!reply) return false;
    // Must be a gboolean, which is int-sized: g_variant_get writes that much for "b".
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

bool nameActivatable(GDBusConnection* bus, GCancellable* cancellable, GError** error)
{
    GVariant* reply = askBus(bus, "ListActivatableNames", nullptr, "(as)", cancellable, error);
    if (!reply) return false;
    bool listed = false;
    GVariantIter* names = nullptr;
    const gchar* name = nullptr;
    // This allocates the iterator, while "&s" in the loop borrows each string from the reply. The
    // reply is therefore released only after the last comparison.
    g_variant_get(reply, "(as)", &names);
    while (g_variant_iter_next(names, "&s", &name)) listed |= std::string_view(name) == kServiceName;
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return listed;
}

// Asks the bus, on a private connection, whether a Secret Service runs and answers a ping. One
// that is not running but that the bus can start (it is "activatable") is started by the ping.
bool secretServiceAnswers(const std::string& address, GCancellable* cancellable)
{
    GError* error = nullptr;
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, cancellable, &error);
    if (!bus) {
        logAndClear("no usable session bus", error);
        return false;
    }
    bool answers = false;
    bool running = nameOwned(bus, cancellable, &error);
    // A failed first query ends the questions here, since GLib must not be given an error pointer
    // that is already set.
    bool startable = !running && !error && nameActivatable(bus, cancellable, &error);
    if (running || startable) {
        // A running service gets 1000 ms and is not started again if it exits after the query. A
        // startable one gets 5000 ms, because the ping waits for it to come up.
        GVariant* pong = g_dbus_connection_call_sync(bus, kServiceName, "/org/freedesktop/secrets",
                                                     "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr,
                                                     running ? G_DBUS_CALL_FLAGS_NO_AUTO_START : G_DBUS_CALL_FLAGS_NONE,
                                                     running ? kCallTimeoutMs : kStartTimeoutMs, cancellable, &error);
        answers = pong != nullptr;
        if (pong) g_variant_unref(pong);
    } else if (!error) {
        spdlog::info("credentials: the session bus has no Secret Service");
    }
    if (error) logAndClear("the Secret Service does not answer", error);
    // No cancellable here, so the connection is closed even when the time limit has already
    // cancelled the calls above.
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return answers;
}

// The session bus: the address the session gives, or else the per-user bus socket of a systemd
// session. Empty when there is none; never one that GLib would have to launch.
std::string sessionBusAddress()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A non-empty variable decides the matter: an "autolaunch:" address gives an empty result
    // without trying the runtime socket.
    if (address && *address) return std::string_view(address).starts_with("autolaunch:") ? "" : address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return {};
    std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
    return "unix:path=" + socket;
}

// The caller owns the table and must unref it. The final nullptr ends the variable argument list.
GHashTable* attributesFor(const std::string& key)
{
    return secret_attributes_build(credentialSchema(), "key", key.c_str(), nullptr);
}

}  // namespace

std::unique_ptr<SecretServiceCredentialStore> SecretServiceCredentialStore::tryOpen()
{
    std::string address = sessionBusAddress();
    if (address.empty()) {
        spdlog::info("credentials: no session bus, so no Secret Service");
        return nullptr;
    }
    GCancellable* cancellable = g_cancellable_new();
    SecretService* service = nullptr;
    {
        // The inner scope joins the watchdog before the cancellable is released below.
        CancelAfter limit(cancellable, kProbeTimeout);
        if (secretServiceAnswers(address, cancellable)) {
            GError* error = nullptr;
            service = secret_service_get_sync(SECRET_SERVICE_NONE, cancellable, &error);
            if (!service) logAndClear("cannot reach the Secret Service", error);
        }
    }
    g_object_unref(cancellable);
    if (!service) return nullptr;
    return std::unique_ptr<SecretServiceCredentialStore>(new SecretServiceCredentialStore(service));
}

// Takes over the caller's reference, which the destructor gives back.
SecretServiceCredentialStore::SecretServiceCredentialStore(_SecretService* service) : m_service(service) {}

SecretServiceCredentialStore::~SecretServiceCredentialStore() { g_object_unref(m_service); }

// Returns an empty string both for an absent key and for a failed read; only the failure is
// logged.
std::string SecretServiceCredentialStore::get(const std::string& key) const
{
    GError* error = nullptr;
    GHashTable* attributes = attributesFor(key);
    SecretValue* value = secret_service_lookup_sync(m_service, credentialSchema(), attributes, nullptr, &error);
    g_hash_table_unref(attributes);
    if (!value) {
        if (error) logAndClear("cannot read a stored password", error);
        return {};
    }
    gsize size = 0;
    const gchar* text = secret_value_get(value, &size);
    // Copies by length before the secret is released, so embedded zero bytes survive.
    std::string result(text ? text : "", text ? size : 0);
    secret_value_unref(value);
    return result;
}

// An empty value and an absent key read the same, so an empty value is not kept.
void SecretServiceCredentialStore::set(const std::string& key, const std::string& value)
{
    if (value.empty()) {
        remove(key);
        return;
    }
    GError* error = nullptr;
    GHashTable* attributes = attributesFor(key);
    SecretValue* secret = secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain");
    std::string label = "Karvost: " + key;
    // An item with the same attributes in the default collection is updated, which keeps one item
    // per key.
    gboolean stored = secret_service_store_sync(m_service, credentialSchema(), attributes, SECRET_COLLECTION_DEFAULT,
                                                label.c_str(), secret, nullptr, &error);
    secret_value_unref(secret);
    g_hash_table_unref(attributes);
    if (!stored) logAndClear("cannot store a password", error);
}

void SecretServiceCredentialStore::remove(const std::string& key)
{
    GError* error = nullptr;
    GHashTable* attributes = attributesFor(key);
    // False with no error only means there was nothing to remove.
    secret_service_clear_sync(m_service, credentialSchema(), attributes, nullptr, &error);
    g_hash_table_unref(attributes);
    if (error) logAndClear("cannot remove a stored password", error);
}

}  // namespace kv
