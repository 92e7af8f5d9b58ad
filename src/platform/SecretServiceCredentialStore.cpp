#include "platform/SecretServiceCredentialStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

#include <libsecret/secret.h>
#include <spdlog/spdlog.h>

namespace kv {

namespace {

constexpr auto kProbeTimeout = std::chrono::milliseconds(1500);
constexpr int kCallTimeoutMs = 1000;
constexpr const char* kServiceName = "org.freedesktop.secrets";

const SecretSchema* credentialSchema()
{
    // Built field by field: the struct has reserved members that must stay zero.
    static const SecretSchema schema = [] {
        SecretSchema built{};
        built.name = "org.karvost.Credentials";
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
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) g_cancellable_cancel(cancellable);
          })
    {
    }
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
    std::thread m_thread;
};

void logAndClear(const char* what, GError*& error)
{
    spdlog::warn("credentials: {}: {}", what, error ? error->message : "unknown error");
    g_clear_error(&error);
}

// Asks the bus, on a private connection, whether a Secret Service runs and answers a ping. Uses
// NO_AUTO_START so that asking never starts one.
bool secretServiceAnswers(const char* address, GCancellable* cancellable)
{
    GError* error = nullptr;
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(address, flags, nullptr, cancellable, &error);
    if (!bus) {
        logAndClear("no usable session bus", error);
        return false;
    }
    bool answers = false;
    GVariant* owner =
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "NameHasOwner", g_variant_new("(s)", kServiceName), G_VARIANT_TYPE("(b)"),
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, cancellable, &error);
    if (owner) {
        gboolean owned = FALSE;
        g_variant_get(owner, "(b)", &owned);
        g_variant_unref(owner);
        if (owned) {
            GVariant* pong = g_dbus_connection_call_sync(
                bus, kServiceName, "/org/freedesktop/secrets", "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr,
                G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, cancellable, &error);
            answers = pong != nullptr;
            if (pong) g_variant_unref(pong);
        }
    }
    if (error) logAndClear("the Secret Service does not answer", error);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return answers;
}

GHashTable* attributesFor(const std::string& key)
{
    return secret_attributes_build(credentialSchema(), "key", key.c_str(), nullptr);
}

}  // namespace

std::unique_ptr<SecretServiceCredentialStore> SecretServiceCredentialStore::tryOpen()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Without an address GLib would try to launch a bus; "autolaunch:" asks for exactly that.
    if (!address || !*address || std::string_view(address).starts_with("autolaunch:")) {
        spdlog::info("credentials: no session bus, so no Secret Service");
        return nullptr;
    }
    GCancellable* cancellable = g_cancellable_new();
    SecretService* service = nullptr;
    {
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

SecretServiceCredentialStore::SecretServiceCredentialStore(_SecretService* service) : m_service(service) {}

SecretServiceCredentialStore::~SecretServiceCredentialStore() { g_object_unref(m_service); }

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
