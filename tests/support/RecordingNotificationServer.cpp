/*
 * Runs a fake notification service on its own thread, which owns a GLib main context and the bus
 * connection. start() launches that thread and blocks until setUp() or fail() reports an outcome.
 * Incoming calls then reach onCall() on that thread, which stores them under the mutex and signals
 * the condition variable; waitFor() and received() read the same list from the test's thread. Work
 * for the connection goes the other way as callbacks posted to the context, as click() and the
 * destructor do.
 */
#include "support/RecordingNotificationServer.h"

#include <chrono>

#include <gio/gio.h>

namespace kvtest {

namespace {

// GDBus checks a call's argument types against this text before onCall() sees it, so the unpacking
// there needs no type checks. The in arguments of Notify must stay in step with the format string
// in onCall().
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>)";

}  // namespace

// The mutex guards ready, failure, received and nextId, which both threads touch. The connection
// is made, used and closed on the service thread alone.
struct RecordingNotificationServer::Service {
    std::string address;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* connection = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    // Set on success and on failure alike; an empty failure string is what tells start() that
    // set-up worked.
    bool ready = false;
    std::string failure;
    std::vector<Received> received;
    std::uint32_t nextId = 1;

    // Blocks on the bus, so it runs on the service thread before the loop starts. Every way out
    // sets ready, since start() waits for it without a time limit.
    void setUp()
    {
        GError* error = nullptr;
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!connection) return fail(error);
        // With this on, GLib would end the whole test process when the bus closes the connection.
        g_dbus_connection_set_exit_on_close(connection, FALSE);
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, &error);
        if (!info) return fail(error);
        static const GDBusInterfaceVTable vtable = {&Service::onCall, nullptr, nullptr, {}};
        // The object is exported before the name is requested, so a client that sees the name can
        // already call it. Registration also remembers the thread's default context, which is
        // where onCall() will run.
        guint registered = g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                                             info->interfaces[0], &vtable, this, nullptr, &error);
        // The registration keeps its own reference to the interface description, so the node can
        // go whether or not it succeeded.
        g_dbus_node_info_unref(info);
        if (registered == 0) return fail(error);
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
            5000, nullptr, &error);
        if (!reply) return fail(error);
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        std::lock_guard lock(mutex);
        // Only a reply of 1 counts as owning the name. A reply of 3, say, sets the failure text,
        // and start() then returns null even though the call itself went through.
        if (result != 1) failure = "the notification service's name is taken";
        ready = true;
        changed.notify_all();
    }

    // Takes ownership of the error and frees it. A connection that was already open is left for
    // the end of the service thread to close.
    void fail(GError* error)
    {
        std::lock_guard lock(mutex);
        failure = error ? error->message : "unknown";
        if (error) g_error_free(error);
        ready = true;
        changed.notify_all();
    }

    // Runs inside the loop on the service thread. Each branch answers its invocation once; a call
    // left unanswered would keep its sender waiting until its own timeout.
    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data)
    {
        auto* service = static_cast<Service*>(data);
        std::string name = method;
        if (name == "GetCapabilities") {
            const gchar* caps[] = {"body", "actions", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
            return;
        }
        if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(ssss)", "recorder", "karvost tests", "1", "1.2"));
            return;
        }
        // What is left here is CloseNotification, which gets an empty reply and changes nothing in
        // the records.
        if (name != "Notify") {
            g_dbus_method_invocation_return_value(invocation, nullptr);
            return;
        }
        Received got;
        const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        guint32 replaces = 0;
        gint32 timeout = 0;
        GVariantIter* actions = nullptr;
        GVariant* hints = nullptr;
        // The strings marked & point into parameters and must not be freed, while the iterator and
        // the hints are owned here and released below. The record copies the strings, so it
        // outlives the call.
        g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                      &timeout);
        got.app = app;
        got.summary = summary;
        got.body = body;
        // The array is stored flat: "default", "Open" becomes two entries, not one pair.
        const gchar* action = nullptr;
        while (g_variant_iter_next(actions, "&s", &action)) got.actions.push_back(action);
        g_variant_iter_free(actions);
        guchar urgency = 0;
        // Matches only a byte value. A missing hint, or one of another type, leaves the record's
        // urgency at -1.
        if (g_variant_lookup(hints, "urgency", "y", &urgency)) got.urgency = urgency;
        g_variant_unref(hints);
        {
            std::lock_guard lock(service->mutex);
            // Ids run 1, 2, 3 in order of arrival. The replaces argument plays no part: a
            // notification meant to replace 1 still gets a new id and its own entry.
            got.id = service->nextId++;
            service->received.push_back(got);
        }
        service->changed.notify_all();
        // Answered after recording, so a sender that has its id can rely on received() holding the
        // entry.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", got.id));
    }
};

std::unique_ptr<RecordingNotificationServer> RecordingNotificationServer::start(const std::string& busAddress,
                                                                                std::string* error)
{
    std::unique_ptr<RecordingNotificationServer> server(new RecordingNotificationServer());
    server->m_service = std::make_unique<Service>();
    Service* service = server->m_service.get();
    service->address = busAddress;
    service->context = g_main_context_new();
    service->loop = g_main_loop_new(service->context, FALSE);
    // The thread keeps a plain pointer to the Service, which stays put on the heap when the owning
    // pointer is returned to the caller.
    server->m_thread = std::thread([service] {
        // Must come before setUp(), or the connection's callbacks would go to the global default
        // context, which this loop does not run.
        g_main_context_push_thread_default(service->context);
        service->setUp();
        g_main_loop_run(service->loop);
        // Null when the connection could not be made. The loop runs even after a failed set-up, so
        // this point is reached only once the destructor stops it.
        if (service->connection) {
            g_dbus_connection_close_sync(service->connection, nullptr, nullptr);
            g_object_unref(service->connection);
        }
        g_main_context_pop_thread_default(service->context);
    });
    std::unique_lock lock(service->mutex);
    // Testing ready also covers a set-up that finished before this wait began.
    service->changed.wait(lock, [service] { return service->ready; });
    if (!service->failure.empty()) {
        if (error) *error = service->failure;
        // Returning destroys the server and with it the Service that holds this mutex, so the lock
        // has to be free by then.
        lock.unlock();
        return nullptr;
    }
    return server;
}

RecordingNotificationServer::~RecordingNotificationServer()
{
    // The quit is posted, not called directly: g_main_loop_run() marks the loop as running when it
    // starts, so a quit that came just before it would be lost and the join would hang.
    g_main_context_invoke(
        m_service->context,
        [](gpointer data) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(data));
            return G_SOURCE_REMOVE;
        },
        m_service->loop);
    // The thread uses the loop, the context and the Service up to its last line, so they are
    // released only after it ends.
    m_thread.join();
    g_main_loop_unref(m_service->loop);
    g_main_context_unref(m_service->context);
}

// Counts everything since the start, not just new arrivals: with two recorded, a count of 3 waits
// for one more and a count of 2 returns at once. False means the time ran out.
bool RecordingNotificationServer::waitFor(std::size_t count, double timeoutSeconds)
{
    std::unique_lock lock(m_service->mutex);
    return m_service->changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                       [&] { return m_service->received.size() >= count; });
}

std::vector<RecordingNotificationServer::Received> RecordingNotificationServer::received()
{
    std::lock_guard lock(m_service->mutex);
    return m_service->received;
}

// Returns before the signal is sent. The id is not checked against the recorded ones, and the
// action sent is "default" whatever the notification offered.
void RecordingNotificationServer::click(std::uint32_t id)
{
    struct Click {
        Service* service;
        std::uint32_t id;
    };
    // The destroy callback frees the Click once GLib drops the source, so the callback itself must
    // not delete it.
    g_main_context_invoke_full(
        m_service->context, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* click = static_cast<Click*>(data);
            g_dbus_connection_emit_signal(click->service->connection, nullptr, "/org/freedesktop/Notifications",
                                          "org.freedesktop.Notifications", "ActionInvoked",
                                          g_variant_new("(us)", click->id, "default"), nullptr);
            return G_SOURCE_REMOVE;
        },
        new Click{m_service.get(), id}, [](gpointer data) { delete static_cast<Click*>(data); });
}

}  // namespace kvtest
