#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gloox/connectionlistener.h>
#include <gloox/iqhandler.h>
#include <gloox/loghandler.h>
#include <gloox/mucroomhandler.h>

#include "platform/CrossThreadQueue.h"
#include "platform/GamesServiceScreens.h"
#include "platform/xmpp/XmppEvent.h"
#include "platform/xmpp/XmppSettings.h"

namespace gloox {
class Client;
class MUCRoom;
}  // namespace gloox

namespace kv {

class XmppInvitationHandler;
class XmppRoom;

// One signed-in connection to the chat server, on a thread of its own: connecting, the password
// exchange, the room search and every stanza happen there. It takes commands from any thread and
// reports through `emit`, which is called on its thread. Nothing of gloox is touched from outside.
// The thread keeps the session alive until it ends, so the owner may let go at any time.
//
// Quick rooms are the chat server's choice (XmppQuickRoomQuery): the session asks, joins the room
// it is given, and asks again when that room turned out full meanwhile. When a room's match starts
// is the server's to decide too.
class XmppSession : public std::enable_shared_from_this<XmppSession>,
                    public gloox::ConnectionListener,
                    public gloox::MUCRoomHandler,
                    public gloox::IqHandler,
                    public gloox::LogHandler {
public:
    using Emit = std::function<void(XmppEvent)>;

    // Connects and signs in on a new thread; the first report is SignedIn or SignInFailed.
    static std::shared_ptr<XmppSession> start(XmppSettings settings, GamesAccount account, Emit emit, bool debugLog);
    ~XmppSession() override;
    XmppSession(const XmppSession&) = delete;
    XmppSession& operator=(const XmppSession&) = delete;

    void post(XmppCommand command);
    // Leaves the room and closes the stream; the thread ends soon after. Waits for it at most
    // `waitSeconds`.
    void stop(double waitSeconds = 0);

private:
    friend class XmppInvitationHandler;

    struct Room {
        enum class Mode { Quick, Own, Invited };
        std::unique_ptr<XmppRoom> muc;
        std::uint64_t id = 0;
        Mode mode = Mode::Quick;
        int minOpponents = 1;
        int maxOpponents = 1;
        int variant = 0;
        // Quick rooms asked for so far in this request.
        int tries = 1;
        bool joined = false;
        bool subjectSeen = false;
        bool connected = false;
        std::map<std::string, GamesParticipant> others;
        std::vector<std::string> invitees;
        std::chrono::steady_clock::time_point joinedAt;
    };
    struct Pending {
        std::string inviterJid;
    };

    XmppSession(XmppSettings settings, GamesAccount account, Emit emit, bool debugLog);
    void run();
    // Waits for a chat server that is still starting; false (reported) when it did not come up.
    bool serverUp();
    bool connect();
    void loop();
    int pollTimeoutMs() const;
    void runCommands();
    void runCommand(XmppCommand& command);
    void checkSubjectWait();
    void subjectArrived();

    void askQuickRoom(const XmppCommand& command, int tries);
    void joinRoom(const std::string& roomNode, Room room);
    void nextQuickRoom();
    void failRoom();
    void retireRoom();
    void evaluate();
    std::vector<GamesParticipant> everyone() const;
    GamesParticipant selfParticipant() const;
    void invitation(const std::string& roomJid, const std::string& fromJid, const std::string& reason);
    void decline(const std::string& invitationId);
    void accept(const XmppCommand& command);
    void report(XmppEvent::Kind kind, std::uint64_t room);

    // gloox::ConnectionListener
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError error) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;
    // gloox::MUCRoomHandler
    void handleMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
                                      const gloox::Presence& presence) override;
    void handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv) override;
    bool handleMUCRoomCreation(gloox::MUCRoom* room) override { return true; }
    void handleMUCSubject(gloox::MUCRoom* room, const std::string& nick, const std::string& subject) override;
    void handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string& reason) override;
    void handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error) override;
    void handleMUCInfo(gloox::MUCRoom*, int, const std::string&, const gloox::DataForm*) override {}
    void handleMUCItems(gloox::MUCRoom*, const gloox::Disco::ItemList&) override {}
    // gloox::IqHandler: the answers to our quick room requests.
    bool handleIq(const gloox::IQ&) override { return false; }
    void handleIqID(const gloox::IQ& iq, int context) override;
    // gloox::LogHandler: warnings and errors only; the stream itself carries the secret.
    void handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string& message) override;

    XmppSettings m_settings;
    GamesAccount m_account;
    Emit m_emit;
    bool m_debug;
    std::string m_node;
    std::string m_nick;

    CrossThreadQueue<XmppCommand> m_commands;
    std::atomic<bool> m_stopping{false};
    int m_wakeFd = -1;
    std::thread m_thread;
    std::atomic<bool> m_ended{false};

    // Network thread only.
    std::unique_ptr<gloox::Client> m_client;
    std::unique_ptr<XmppInvitationHandler> m_invitations;
    bool m_signedIn = false;
    bool m_disconnected = false;
    Room m_room;
    XmppCommand m_quick{XmppCommand::Kind::QuickRoom};
    std::vector<std::unique_ptr<XmppRoom>> m_retired;
    // The quick room request waiting for the server's answer: its IQ context.
    int m_quickAsked = 0;
    int m_lastContext = 0;
    // Steps that leave or join rooms wait until gloox has finished handling the stanza.
    std::vector<std::function<void()>> m_later;
    std::map<std::string, Pending> m_pending;
    std::chrono::steady_clock::time_point m_lastTraffic;
};

}  // namespace kv
