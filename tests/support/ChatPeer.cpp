/*
 * Runs chat players inside a test and records what the service tells them. A ChatPeer wires an
 * XmppGamesService to its own account, screens and invitation list, and the service's work runs on
 * the peer's scheduler when the peer is pumped. pumpUntil is the loop behind every wait here:
 * signIn and pumpFor both go through it, and tests with several players pass all of them so that
 * each one advances.
 */
#include "support/ChatPeer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <spdlog/spdlog.h>

namespace kvtest {

namespace {

std::string joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (const auto& id : ids) text += (text.empty() ? "" : " ") + id;
    return text;
}

}  // namespace

void RecordingGamesListener::OnRoomSetupProgress(float progress)
{
    // The cast drops the fraction, so a progress of 20.9 is recorded as "progress 20".
    events.push_back("progress " + std::to_string(static_cast<int>(progress)));
}

void RecordingGamesListener::OnRoomConnected(bool success)
{
    connected = success;
    events.push_back(std::string("connected ") + (success ? "1" : "0"));
}

void RecordingGamesListener::OnLeftRoom() { events.push_back("left"); }

void RecordingGamesListener::OnPeersConnected(const std::vector<std::string>& participantIds)
{
    events.push_back("joined " + joined(participantIds));
}

void RecordingGamesListener::OnPeersDisconnected(const std::vector<std::string>& participantIds)
{
    events.push_back("gone " + joined(participantIds));
}

void RecordingGamesListener::OnParticipantLeft(const kv::GamesParticipant& participant)
{
    events.push_back("participant left " + participant.id);
}

void RecordingGamesListener::OnRealTimeMessageReceived(bool, const std::string& senderId,
                                                       const std::vector<std::uint8_t>& data)
{
    // Messages go only into this list and not into `events`, so saw() does not find them. The
    // entry is stored before onMessage runs, so the callback can already read it.
    messages.push_back(senderId + ": " + std::string(data.begin(), data.end()));
    if (onMessage) onMessage();
}

void RecordingGamesListener::OnMessageRefused(const std::string& reason) { events.push_back("refused " + reason); }

bool RecordingGamesListener::saw(const std::string& line) const
{
    // Compares whole lines: "joined Ana" does not match "joined Ana Ben".
    return std::find(events.begin(), events.end(), line) != events.end();
}

ChatPeer::ChatPeer(const kv::XmppSettings& settings, kv::GamesAccount account)
    : account(std::move(account)), service(std::make_unique<kv::XmppGamesService>(scheduler, settings))
{
    // The member is read at each call, so a test can change the peer's account later. The this->
    // is needed because the constructor parameter has the same name and has been moved from.
    service->setAccountSource([this] { return std::optional<kv::GamesAccount>(this->account); });
    service->setScreens([this] { return &screens; });
    service->configure([this](const kv::GamesInvitation& invitation, bool) { invitations.push_back(invitation); });
    if (std::getenv("KARVOST_CHAT_DEBUG")) {
        spdlog::set_level(spdlog::level::debug);
        service->setDebugLog(true);
    }
    // The account source, screens and invitation callback are set before the service starts.
    service->initialise();
    service->activate();
}

std::optional<bool> ChatPeer::signIn(double timeoutSeconds)
{
    std::optional<bool> result;
    service->authenticate([&result](bool success) { result = success; });
    // A refusal ends the wait as well as a success, since only the presence of an answer is
    // tested.
    pumpUntil(
        {this}, [&] { return result.has_value(); }, timeoutSeconds);
    return result;
}

bool pumpUntil(const std::vector<ChatPeer*>& peers, const std::function<bool()>& done, double timeoutSeconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (true) {
        // Pumping comes before the test and the test before the deadline, so even a zero timeout
        // gives every peer one turn, and a condition met in the last pass still counts. The peers'
        // manual clocks are not advanced here.
        for (auto* peer : peers) peer->pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void pumpFor(const std::vector<ChatPeer*>& peers, double seconds)
{
    // The condition never holds, so only the deadline ends the loop.
    pumpUntil(
        peers, [] { return false; }, seconds);
}

}  // namespace kvtest
