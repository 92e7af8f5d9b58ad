/*
 * Shows notifications through the desktop's D-Bus notification service without making the frame
 * loop wait for the bus. notify() hands a copy to a GLib main context run by a thread of its own;
 * the first one opens the connection there, and each is sent as an asynchronous call. The id in
 * the reply is stored with the notification's target, so a later click signal for that id can push
 * the target into a cross-thread queue. A repeating scheduler invocation empties the queue on the
 * main thread and fires onActivated. The destructor joins the thread before it frees what the
 * thread uses.
 */
#include "platform/dbus/DbusNotifier.h"

#include <map>
#include <utility>

#include <gio/gio.h>
#include <spdlog/spdlog.h>

#include "platform/Scheduler.h"

namespace kv {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Bounds each Notify call; connecting has no such limit and ends early only through the
// cancellable.
constexpr int kCallTimeoutMs = 5000;
constexpr double kDeliveryPeriod = 0.2;

unsigned char urgencyByte(Notification::Urgency urgency)
{
    switch (urgency) {
        case Notification::Urgency::Low:
            return 0;
        case Notification::Urgency::Normal:
            return 1;
        case Notification::Urgency::Critical:
            return 2;
    }
    return 1;
}

// Valid UTF-8 (GVariant takes nothing else) of at most `most` characters: the texts carry what a
// server sent.
std::string cleanText(const std::string& text, glong most)
{
    gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    // The limit counts characters, not bytes, so a cut never splits one. Both branches allocate a
    // new string, which is why the same g_free serves either.
    gchar* cut = g_utf8_strlen(valid, -1) > most ? g_utf8_substring(valid, 0, most) : g_strdup(valid);
    std::string out = cut;
    g_free(cut);
    g_free(valid);
    return out;
}

// Services may read the body as markup; a name from the server must not become any.
std::string bodyText(const std::string& text)
{
    // Cut first, then escaped: the other order could split an entity such as "&amp;" in the
    // middle. The result may therefore be longer than 1000 characters.
    std::string clean = cleanText(text, 1000);
    gchar* escaped = g_markup_escape_text(clean.c_str(), -1);
    std::string out = escaped;
    g_free(escaped);
    return out;
}

}  // namespace

// Everything below is touched on the bus thread only, but for the queue and the main context,
// which GLib lets any thread use.
struct DbusNotifier::Bus {
    std::string appName;
    std::string address;
    std::shared_ptr<CrossThreadQueue<std::string>> activated;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* connection = nullptr;
    // Cancelled when the notifier goes, so that a bus that does not answer cannot hold up the quit.
    GCancellable* cancellable = g_cancellable_new();
    bool connectTried = false;
    bool failureLogged = false;
    guint actionSignal = 0;
    guint closedSignal = 0;
    std::map<guint32, std::string> targets;  // shown notifications by the service's id

    // Takes ownership of `error`, which may be null, and frees it whether or not it logs.
    void failed(const char* what, GError* error)
    {
        if (!failureLogged)
            spdlog::warn("desktop notifications are off: {}: {}", what, error ? error->message : "unknown");
        failureLogged = true;
        if (error) g_error_free(error);
    }

    bool connect()
    {
        // Only one attempt is made: after a failure each later notification returns here at once,
        // with no new wait or log line.
        if (connection || connectTried) return connection != nullptr;
        connectTried = true;
        GError* error = nullptr;
        std::string busAddress = address;
        if (busAddress.empty()) {
            gchar* found = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, cancellable, &error);
            if (!found) {
                failed("no session bus", error);
                return false;
            }
            busAddress = found;
            g_free(found);
        }
        // A connection of its own, whose signals come to this thread's context.
        connection = g_dbus_connection_new_for_address_sync(
            busAddress.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, cancellable, &error);
        if (!connection) {
            failed("the session bus does not answer", error);
            return false;
        }
        // Keeps GIO from ending the whole process when the bus closes the connection.
        g_dbus_connection_set_exit_on_close(connection, FALSE);
        // Subscribed before the first Notify goes out, so no click or close of our notifications
        // comes too early to be heard. The callbacks get a bare `this`, so close() must
        // unsubscribe before the Bus is freed.
        actionSignal =
            g_dbus_connection_signal_subscribe(connection, kService, kInterface, "ActionInvoked", kPath, nullptr,
                                               G_DBUS_SIGNAL_FLAGS_NONE, &Bus::onAction, this, nullptr);
        closedSignal =
            g_dbus_connection_signal_subscribe(connection, kService, kInterface, "NotificationClosed", kPath, nullptr,
                                               G_DBUS_SIGNAL_FLAGS_NONE, &Bus::onClosed, this, nullptr);
        return true;
    }

    void send(const Notification& notification)
    {
        if (!connect()) return;
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        if (!notification.target.empty()) {
            // "default" is the action of a click on the notification itself.
            g_variant_builder_add(&actions, "s", "default");
            g_variant_builder_add(&actions, "s", cleanText(notification.actionLabel, 40).c_str());
        }
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(urgencyByte(notification.urgency)));
        g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("karvost"));
        std::string summary = cleanText(notification.summary, 300);
        std::string body = bodyText(notification.body);
        // Id 0 asks for a new notification instead of replacing one, the empty string names no
        // icon, and -1 leaves the display time to the service. Both builders are consumed here.
        GVariant* parameters = g_variant_new("(susssasa{sv}i)", appName.c_str(), 0u, "", summary.c_str(), body.c_str(),
                                             &actions, &hints, -1);
        // The callback gets a single pointer, so the bus and the target travel as a pair;
        // onNotified owns and frees it, also when the call fails or is cancelled.
        auto* pending = new std::pair<Bus*, std::string>(this, notification.target);
        g_dbus_connection_call(connection, kService, kPath, kInterface, "Notify", parameters, G_VARIANT_TYPE("(u)"),
                               G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancellable, &Bus::onNotified, pending);
    }

    static void onNotified(GObject* source, GAsyncResult* result, gpointer data)
    {
        std::unique_ptr<std::pair<Bus*, std::string>> pending(static_cast<std::pair<Bus*, std::string>*>(data));
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (!reply) {
            spdlog::warn("a desktop notification was not shown: {}", error ? error->message : "unknown");
            if (error) g_error_free(error);
            return;
        }
        guint32 id = 0;
        g_variant_get(reply, "(u)", &id);
        g_variant_unref(reply);
        // If the service answers 7 for target "a", targets[7] is "a": ActionInvoked with 7 pushes
        // "a", and NotificationClosed with 7 erases it. Without a target nothing is stored.
        if (!pending->second.empty()) pending->first->targets[id] = pending->second;
    }

    static void onAction(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                         gpointer data)
    {
        auto* bus = static_cast<Bus*>(data);
        // g_variant_get needs the exact type, so a signal of another shape is dropped first.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
        guint32 id = 0;
        const gchar* action = nullptr;
        g_variant_get(parameters, "(u&s)", &id, &action);
        // Only our own notifications are in the map: another program's click finds nothing.
        auto found = bus->targets.find(id);
        if (found == bus->targets.end()) return;
        bus->activated->push(found->second);
    }

    static void onClosed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                         gpointer data)
    {
        auto* bus = static_cast<Bus*>(data);
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) return;
        guint32 id = 0, reason = 0;
        g_variant_get(parameters, "(uu)", &id, &reason);
        // Keeps the map from growing with every notification shown; an id that is not ours erases
        // nothing.
        bus->targets.erase(id);
    }

    void close()
    {
        if (!connection) return;
        g_dbus_connection_signal_unsubscribe(connection, actionSignal);
        g_dbus_connection_signal_unsubscribe(connection, closedSignal);
        g_object_unref(connection);
        connection = nullptr;
    }
};

DbusNotifier::DbusNotifier(Scheduler& scheduler, std::string appName, std::string busAddress)
    : m_scheduler(scheduler),
      m_activated(std::make_shared<CrossThreadQueue<std::string>>()),
      m_bus(std::make_unique<Bus>())
{
    // Filled in before the thread starts, so these writes need no lock.
    m_bus->appName = std::move(appName);
    m_bus->address = std::move(busAddress);
    m_bus->activated = m_activated;
    m_bus->context = g_main_context_new();
    m_bus->loop = g_main_loop_new(m_bus->context, FALSE);
    m_thread = std::thread([bus = m_bus.get()] {
        // GIO delivers signals and call results to the context that is the thread's default when
        // they are requested, so this must come before any job runs connect() or send().
        g_main_context_push_thread_default(bus->context);
        g_main_loop_run(bus->loop);
        bus->close();
        // Calls still on their way finish (with an error) before the context goes.
        while (g_main_context_iteration(bus->context, FALSE)) {
        }
        g_main_context_pop_thread_default(bus->context);
    });
}

DbusNotifier::~DbusNotifier()
{
    // First, so that no deliver() can run on a notifier that is being destroyed.
    m_scheduler.cancelAll(this);
    g_cancellable_cancel(m_bus->cancellable);
    // The quit runs as a job inside the loop. Called directly from here, it could come before the
    // new thread reaches g_main_loop_run, which would then start the loop anyway and leave join()
    // waiting forever.
    g_main_context_invoke(
        m_bus->context,
        [](gpointer data) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(data));
            return G_SOURCE_REMOVE;
        },
        m_bus->loop);
    m_thread.join();
    g_main_loop_unref(m_bus->loop);
    g_main_context_unref(m_bus->context);
    g_object_unref(m_bus->cancellable);
}

void DbusNotifier::notify(const Notification& notification)
{
    // The job has its own copy because the caller's notification may be gone when the bus thread
    // gets to it. The last callback deletes the job once its source is done with.
    auto* job = new std::pair<Bus*, Notification>(m_bus.get(), notification);
    g_main_context_invoke_full(
        m_bus->context, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* pair = static_cast<std::pair<Bus*, Notification>*>(data);
            pair->first->send(pair->second);
            return G_SOURCE_REMOVE;
        },
        job, [](gpointer data) { delete static_cast<std::pair<Bus*, Notification>*>(data); });
    // Polling starts with the first notification that has a target, as only those can be
    // activated, and goes on until the destructor; the flag prevents a second timer.
    if (!m_delivering && !notification.target.empty()) {
        m_delivering = true;
        m_scheduler.invokeRepeating(this, kDeliveryPeriod, kDeliveryPeriod, [this] { deliver(); });
    }
}

// Called by the scheduler, so listeners run on the main thread and not on the bus thread that
// received the click.
void DbusNotifier::deliver()
{
    for (const auto& target : m_activated->takeAll()) onActivated.fire(target);
}

}  // namespace kv
