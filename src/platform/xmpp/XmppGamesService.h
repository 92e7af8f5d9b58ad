#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CrossThreadQueue.h"
#include "platform/GamesService.h"
#include "platform/GamesServiceScreens.h"
#include "platform/Scheduler.h"
#include "platform/xmpp/XmppEvent.h"
#include "platform/xmpp/XmppSettings.h"

namespace kv {

class XmppSession;

// The games service on an XMPP server's multi-user chat: a room is a chat room, a participant an
// occupant, a message a groupchat body. The network runs on the session's thread; this side lives
// on the main thread, keeps what the listener may ask (who is in the room), and delivers every
// report once a frame through the scheduler.
class XmppGamesService : public GamesService {
public:
    using AccountSource = std::function<std::optional<GamesAccount>()>;

    XmppGamesService(Scheduler& scheduler, XmppSettings settings);
    ~XmppGamesService() override;
    XmppGamesService(const XmppGamesService&) = delete;
    XmppGamesService& operator=(const XmppGamesService&) = delete;

    // Who signs in, asked at each sign-in.
    void setAccountSource(AccountSource source) { m_accountSource = std::move(source); }
    // Where the invitation screen, the inbox and the waiting room are drawn, asked each time they
    // are needed (the game's panels come and go with its screen); none: closed at once.
    using ScreensSource = std::function<GamesServiceScreens*()>;
    void setScreens(ScreensSource screens) { m_screens = std::move(screens); }
    const XmppSettings& settings() const { return m_settings; }
    // Invitations not yet accepted or declined, oldest first.
    const std::vector<GamesInvitation>& invitations() const { return m_invitations; }
    bool signedIn() const { return m_signedIn; }

    void configure(InvitationCallback onInvitation) override;
    void initialise() override;
    void setDebugLog(bool on) override { m_debug = on; }
    void activate() override { m_active = true; }
    void authenticate(SignInResult done) override;
    std::string localUserName() const override;
    void createQuickRoom(int minOpponents, int maxOpponents, int variant, GamesServiceListener& listener) override;
    void createWithInvitationScreen(int minOpponents, int maxOpponents, int variant,
                                    GamesServiceListener& listener) override;
    void acceptFromInbox(GamesServiceListener& listener) override;
    void acceptInvitation(const std::string& invitationId, GamesServiceListener& listener) override;
    void declineInvitation(const std::string& invitationId) override;
    void showWaitingRoom() override;
    std::optional<GamesParticipant> self() const override;
    std::vector<GamesParticipant> connectedParticipants() const override;
    void sendToAll(bool reliable, const std::vector<std::uint8_t>& data) override;
    void leaveRoom() override;
    void signOut() override;

private:
    void deliver();
    void handle(const XmppEvent& event);
    void handleRoom(const XmppEvent& event);
    void finishSignIn(bool success);
    void endSession();
    std::uint64_t beginRoom(GamesServiceListener& listener);
    void closeRoom();
    // Runs `step` from the next frame's delivery, never from inside the call that asked for it.
    void later(std::function<void()> step);
    // Delivery runs once a frame while a session or a step waits; it stops by itself after.
    void deliverEachFrame();
    void forget(const std::string& invitationId);

    Scheduler& m_scheduler;
    XmppSettings m_settings;
    AccountSource m_accountSource;
    ScreensSource m_screens;
    InvitationCallback m_onInvitation;
    bool m_available = false;
    bool m_active = false;
    bool m_debug = false;

    std::shared_ptr<CrossThreadQueue<XmppEvent>> m_events = std::make_shared<CrossThreadQueue<XmppEvent>>();
    std::shared_ptr<XmppSession> m_session;
    std::vector<SignInResult> m_signInWaiting;
    std::vector<std::function<void()>> m_later;
    Scheduler::Id m_delivery = 0;
    bool m_signedIn = false;
    std::string m_userName;

    // The room of the latest room request; reports of earlier ones are dropped.
    std::uint64_t m_room = 0;
    GamesServiceListener* m_listener = nullptr;
    bool m_inRoom = false;
    std::optional<GamesParticipant> m_self;
    std::vector<GamesParticipant> m_participants;
    std::vector<GamesInvitation> m_invitations;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace kv
