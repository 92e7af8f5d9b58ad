#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ClientConfig.h"
#include "api/FleetForm.h"
#include "api/GameLink.h"
#include "api/ReloginPacer.h"
#include "platform/Behaviour.h"
#include "platform/HttpClient.h"
#include "platform/Image.h"
#include "platform/JsonValue.h"
#include "platform/Listeners.h"
#include "platform/SingleInstance.h"

using CallbackEventHandler = std::function<void(const kv::JsonValue&)>;
using CallbackTextureHandler = std::function<void(std::shared_ptr<const kv::Texture>)>;

class RequestTask;

// The one object through which the client talks to the game server. Catalogue methods (split
// over NetworkManager_<catalogue>.cpp files) only build parameter lists and start one of the three
// request forms; the request layer does the rest: URL building, headers, the reply-text tests and
// their messages, the re-login after an HTTP 500, parsing and the callback.
//
// Every server call runs on this object's task runner, which lives as long as the screen, so a
// callback runs even when the view that asked has been hidden. Nothing is queued, limited,
// cancelled or retried, apart from the re-login (paced) and the connectivity probe's "Retry". What it
// needs from the game (messages, the indicator, the error sound, the views it asks about) goes
// through its GameLink.
class NetworkManager : public kv::Behaviour, public kv::SingleInstance<NetworkManager> {
public:
    NetworkManager(const ClientConfig& config, GameLink& game);

    // The first one becomes `instance`; a later one destroys its node.
    void onCreate() override;
    // Starts the connectivity probe.
    void onStart() override;
    void onDestroy() override;

    // Addressing state of the session; the universe choice changes baseUrl and gameId together.
    // Until then they hold the fallback universe of the configuration.
    std::string baseUrl;
    std::string gameId;
    std::string server = "1";

    // The replies that tell the game's state as the views poll it: the incoming attacks, a process
    // queue of one type over all planets (the process type as detail), the fleets under way and
    // the unread counts. Observers (the alerts) follow them without calls of their own; they run
    // before the caller's callback, and one that throws is logged and stops nothing else.
    enum class StateReply { Attacks, Queue, Fleets, MessageCounts };
    kv::Listeners<StateReply, const std::string&, const kv::JsonValue&> onStateReply;
    CallbackEventHandler observed(StateReply kind, std::string detail, CallbackEventHandler callback);

    // The request forms. `parameters` and `headers` are flat lists: key, value, key, value, ...
    // sendRequest gives a plain URL call (isPost false) or an authorised URL call (isPost true;
    // `setHeaders`, when given, is sent instead of `headers`); both are GETs.
    std::shared_ptr<RequestTask> sendRequest(const std::string& action, CallbackEventHandler callback, bool isPost,
                                             std::vector<std::string> parameters, std::vector<std::string> headers,
                                             std::optional<kv::HeaderList> setHeaders = std::nullopt);
    // A form call: POST of the URL-encoded `ads`.
    std::shared_ptr<RequestTask> sendPostRequest(const std::string& action, CallbackEventHandler callback,
                                                 std::vector<std::string> headers, kv::FormFields ads, bool debug);
    // Starts a request task on this object's runner.
    void start(const std::shared_ptr<RequestTask>& task);

    static std::string getErrorMessage(const std::string& m);
    // The header list of an authorised call: "Authorization", "Basic: " + token.
    static std::vector<std::string> authHeader(const std::string& token);

    // Connectivity probe: started when this object first runs; Connect() (the dialog's "Retry")
    // starts another. Success asks for the server list.
    void CheckInternetConnection();
    void Connect();

    // Image download on the caller's runner, so it ends without a callback when the caller is
    // hidden or destroyed first. The callback gets an empty texture after a failure.
    void loadImage(const std::string& url, CallbackTextureHandler callback, kv::TaskRunner& runner);

    // Server list: GET of the portal status; a failure starts a new probe.
    void GetServers(CallbackEventHandler callback, bool debug);
    // Fills the game's universe catalogue; entries it does not mention stay.
    void SetServers(const kv::JsonValue& response);

    // Account, player, news and ranking calls.
    void login(const std::string& username, const std::string& password, const std::string& gameId,
               const std::string& server, CallbackEventHandler callback);
    // The handler of the automatic re-login's reply.
    void onLogin(const kv::JsonValue& response);
    void GetRanking(const std::string& token, const std::string& gameId, const std::string& server,
                    CallbackEventHandler callback);
    // Registration ("register" is a C++ keyword) with the registration the game hands over,
    // sent as typed; the `gameId` argument is sent a second time as "server". It comes before any
    // login, so the token is usually empty.
    void register_(const std::string& token, const std::string& gameId, const std::string& server,
                   CallbackEventHandler callback);
    // `race` is "1", "2" or "3".
    void setRace(const std::string& token, const std::string& gameId, const std::string& server,
                 const std::string& race, CallbackEventHandler callback);
    void getPlayerPlanets(const std::string& token, const std::string& gameId, const std::string& server,
                          CallbackEventHandler callback);
    void GetCapsules(const std::string& token, const std::string& gameId, const std::string& server,
                     CallbackEventHandler callback);
    void getPlayerResource(const std::string& token, const std::string& gameId, const std::string& server,
                           CallbackEventHandler callback);
    // A plain URL call with only "game_id" = `gameId` and "limit": no world, no header.
    void getLatestNews(const std::string& gameId, const std::string& limit, CallbackEventHandler callback);

    // Incoming attacks: "player_attacks_fetch" for the session's universe and world (gameId and
    // server are not sent).
    void getPlayerAttacks(const std::string& token, const std::string& gameId, const std::string& server,
                          CallbackEventHandler callback);

    // Fleets and galaxy. Every call names the session's universe and world (the gameId and server
    // arguments are not sent), except GetOpponents, which sends the ones it is given: callers pass
    // the session's own.
    void GetOpponents(const std::string& token, const std::string& gameId, const std::string& server,
                      CallbackEventHandler callback, const std::string& up, const std::string& down);
    void GalaxyFetch(const std::string& token, const std::string& gameId, const std::string& server,
                     CallbackEventHandler callback);
    void GalaxyFetchPlanets(const std::string& token, const std::string& gameId, const std::string& server,
                            const std::string& galaxy, const std::string& solar, CallbackEventHandler callback);
    void GalaxyFetchScrap(const std::string& token, const std::string& gameId, const std::string& server,
                          const std::string& galaxy, const std::string& solar, CallbackEventHandler callback);
    // The flight time, cargo capacity and speed come from the game at the moment of the call
    // (GameLink::fleetSendValues); `flightMin` and `flightHours` are not sent. Sends nothing when
    // the planet id, an amount or the speed is no whole number.
    void SendFleets(const std::string& token, const std::string& gameId, const std::string& server,
                    const std::string& planetId, const std::string& type, const OrderedTextMap& ships,
                    const OrderedTextMap& commanderShip, const std::string& raceId,
                    const std::vector<std::string>& coordinates, const std::string& flightMin,
                    const std::string& flightHours, const std::string& metal, const std::string& crystal,
                    const std::string& gas, CallbackEventHandler callback);
    void CheckFleets(const std::string& token, const std::string& gameId, const std::string& server,
                     const std::string& planetId, const std::string& type, const OrderedTextMap& ships,
                     const OrderedTextMap& commanderShip, const std::string& raceId, CallbackEventHandler callback);
    void GetFleets(const std::string& token, const std::string& gameId, const std::string& server,
                   const std::string& planetId, CallbackEventHandler callback);
    void FleetsDetails(const std::string& token, const std::string& gameId, const std::string& server,
                       const std::string& planetId, const std::string& fleetId, CallbackEventHandler callback);
    void MissionTravel(const std::string& token, const std::string& gameId, const std::string& server,
                       const std::string& processId, CallbackEventHandler callback);
    void getFleets(const std::string& token, const std::string& gameId, const std::string& server,
                   CallbackEventHandler callback);
    void recallFleet(const std::string& token, const std::string& gameId, const std::string& server,
                     const std::string& fleetID, CallbackEventHandler callback);
    void getFleetInfo(const std::string& token, const std::string& gameId, const std::string& server,
                      const std::string& fleetID, CallbackEventHandler callback);
    // Economy calls: buildings, sciences, ship upgrades, ships, commander ships, defences, the
    // process queues and the boost. Every one names the session's universe and world (the fields
    // gameId and server); `gameId` and `server` arguments are not sent. Ids of items go as decimal
    // text; planet and process ids and the process type pass as given.
    void getBuildings(const std::string& token, const std::string& gameId, const std::string& server,
                      const std::string& planetId, CallbackEventHandler callback);
    // `num` is not sent: a building is ordered one level at a time.
    void ConstructBuilding(const std::string& token, const std::string& gameId, const std::string& server,
                           const std::string& planetId, int buildingId, int num, CallbackEventHandler callback);
    void CancelBuildingUpgrade(const std::string& token, const std::string& gameId, const std::string& server,
                               const std::string& processId, CallbackEventHandler callback);
    void DemolishBuilding(const std::string& token, const std::string& gameId, const std::string& server,
                          int buildingId, const std::string& planetId, CallbackEventHandler callback);
    void GetUpgrades(const std::string& token, const std::string& gameId, const std::string& server,
                     const std::string& planetId, CallbackEventHandler callback);
    void UpgradeShip(const std::string& token, const std::string& gameId, const std::string& server, int shipId,
                     const std::string& planetId, CallbackEventHandler callback);
    void CancelUpgrades(const std::string& token, const std::string& gameId, const std::string& server,
                        const std::string& processId, CallbackEventHandler callback);
    void GetSciences(const std::string& token, const std::string& gameId, const std::string& server,
                     const std::string& planetId, CallbackEventHandler callback);
    void UpgradeSciences(const std::string& token, const std::string& gameId, const std::string& server, int scienceId,
                         const std::string& planetId, CallbackEventHandler callback);
    void CancelSciences(const std::string& token, const std::string& gameId, const std::string& server,
                        const std::string& processId, CallbackEventHandler callback);
    void GetShips(const std::string& token, const std::string& gameId, const std::string& server,
                  const std::string& planetId, CallbackEventHandler callback);
    void TrainShip(const std::string& token, const std::string& gameId, const std::string& server, int shipId,
                   const std::string& planetId, int num, CallbackEventHandler callback);
    void CancelShipTraining(const std::string& token, const std::string& gameId, const std::string& server,
                            const std::string& processId, CallbackEventHandler callback);
    // Commander ships: form calls.
    void GetCommanderShips(const std::string& token, const std::string& planetId, CallbackEventHandler callback);
    void TrainCommanderShip(const std::string& token, int comShipId, const std::string& planetId,
                            CallbackEventHandler callback);
    void BuyCommanderShip(const std::string& token, int comShipId, const std::string& planetId,
                          CallbackEventHandler callback);
    void CommanderShipUpgradeFetch(const std::string& token, CallbackEventHandler callback);
    void StartCommanderShipUpgrade(const std::string& token, int comShipId, const std::string& planetId,
                                   CallbackEventHandler callback);
    void BuyCommanderShipUpgrade(const std::string& token, int comShipId, const std::string& planetId,
                                 CallbackEventHandler callback);
    void CancelCommanderShip(const std::string& token, const std::string& processId, CallbackEventHandler callback);
    void GetCommanderShipQueue(const std::string& token, CallbackEventHandler callback);
    void CancelCommanderShipUpgrade(const std::string& token, const std::string& processId,
                                    CallbackEventHandler callback);
    void GetCommanderShipUpgradeQueue(const std::string& token, CallbackEventHandler callback);
    void GetDefence(const std::string& token, const std::string& gameId, const std::string& server,
                    const std::string& planetId, CallbackEventHandler callback);
    // A count of 0 or less sends nothing and never calls back.
    void TrainDefence(const std::string& token, const std::string& gameId, const std::string& server, int defenceId,
                      const std::string& planetId, int num, CallbackEventHandler callback);
    void CancelDefenceTrain(const std::string& token, const std::string& gameId, const std::string& server,
                            const std::string& processId, CallbackEventHandler callback);
    // The defence queue of a planet, with the player's race.
    void GetQue(const std::string& token, const std::string& gameId, const std::string& server,
                const std::string& planetId, CallbackEventHandler callback);
    void GetProcessQueue(const std::string& token, const std::string& gameId, const std::string& server,
                         const std::string& processType, CallbackEventHandler callback);
    // `confirmed` "0" asks for the price (the reply's message), "1" carries the boost out.
    void SpeedUp(const std::string& token, const std::string& gameId, const std::string& server,
                 const std::string& processId, const std::string& processType, const std::string& confirmed,
                 CallbackEventHandler callback);
    void GetAllUpgrades(const std::string& token, const std::string& gameId, const std::string& server,
                        const std::string& planetId, CallbackEventHandler callback);
    // Messages: "Player_Messages_fetch" for the session's universe and world (the gameId and
    // server arguments are not sent). getPlayerMessages lists folder `type` ("0".."11");
    // getNumMessages asks for the unread counts of every folder.
    void getPlayerMessages(const std::string& token, const std::string& gameId, const std::string& server,
                           const std::string& type, CallbackEventHandler callback);
    void getNumMessages(const std::string& token, const std::string& gameId, const std::string& server,
                        CallbackEventHandler callback);

    // The store: form calls of "Dev_Premium" and "Dev_IAP" for the session's universe and world.
    // Package numbers and planet ids are sent as given (decimal texts).
    void showPackage(const std::string& token, const std::string& gameId, const std::string& server,
                     const std::string& packageType, CallbackEventHandler callback);
    void buyPackage(const std::string& token, const std::string& gameId, const std::string& server,
                    const std::string& packageType, CallbackEventHandler callback);
    void showOzone(const std::string& token, const std::string& gameId, const std::string& server,
                   CallbackEventHandler callback);
    void buyOzone(const std::string& token, const std::string& gameId, const std::string& server,
                  const std::string& packageType, const std::string& pid, CallbackEventHandler callback);
    void buyProtection(const std::string& token, const std::string& gameId, const std::string& server,
                       CallbackEventHandler callback);
    void buyVacation(const std::string& token, const std::string& gameId, const std::string& server,
                     CallbackEventHandler callback);
    void showProtection(const std::string& token, const std::string& gameId, const std::string& server,
                        CallbackEventHandler callback);
    void getResourcePackages(const std::string& token, const std::string& gameId, const std::string& server,
                             CallbackEventHandler callback);
    void buyResource(const std::string& token, const std::string& gameId, const std::string& server,
                     const std::string& packageType, const std::string& pid, CallbackEventHandler callback);
    void buyCredits(const std::string& token, const std::string& gameId, const std::string& server,
                    const std::string& packageID, const std::string& buyToken, const std::string& username,
                    CallbackEventHandler callback);
    void getCredits(const std::string& token, const std::string& gameId, const std::string& server,
                    CallbackEventHandler callback);

    // Recycling: form calls of "Dev_Recycling"; `planetId` is the current planet's id.
    void recycleGetTable(const std::string& token, const std::string& gameId, const std::string& server,
                         CallbackEventHandler callback);
    void recycleAdd(const std::string& token, const std::string& gameId, const std::string& server,
                    const std::string& scrap, const std::string& metal, const std::string& crystal,
                    const std::string& gas, const std::string& planetId, CallbackEventHandler callback);
    void recycleGet(const std::string& token, const std::string& gameId, const std::string& server,
                    const std::string& itemID, const std::string& planetId, CallbackEventHandler callback);

    // Repair: form calls of "Dev_Premium". The listing sends the universe and world it is given
    // (callers give the session's); the repair sends the session's own.
    void getRepairPackages(const std::string& token, const std::string& gameId, const std::string& server,
                           const std::string& pID, CallbackEventHandler callback);
    void repairPackage(const std::string& token, const std::string& gameId, const std::string& server,
                       const std::string& id, CallbackEventHandler callback);

    // What the application does when it quits: the token is cleared and the login view shown.
    // The app calls it when its frame loop has ended, while the screen still exists.
    void onApplicationQuit();

    const ClientConfig& config() const { return m_config; }

    // Used by the request tasks.
    void runReplyTests(const std::string& reply);      // authorised URL call
    void runFormReplyTests(const std::string& reply);  // form call
    // An authorised call was refused because the session is gone (HTTP 500, or 401): the
    // automatic re-login, with the message "500 Internal Server Error." for a 500. One runs at a
    // time, and after one that did not help the next waits (ReloginPacer).
    void sessionLost(bool serverError);
    // An authorised call was answered.
    void sessionAnswered() { m_relogins.sessionWorks(); }
    std::string buildUrl(const std::string& action, const std::vector<std::string>& parameters) const;
    // The modal message dialog, through the game.
    void showMessage(const std::string& text, const std::string& type);
    GameLink& game() const { return m_game; }

private:
    // A form call with the log flag set, as every store, recycling and repair call is; "game_id"
    // and "world_id" of the session come first.
    void startPremiumCall(const char* method, const std::string& token, kv::FormFields fields,
                          CallbackEventHandler callback);
    void probeAnswered(const kv::HttpResponse& response);
    void serversAnswered(const kv::HttpResponse& response, const CallbackEventHandler& callback, bool debug);
    const ClientConfig& m_config;
    GameLink& m_game;
    ReloginPacer m_relogins;
    bool m_duplicate = false;
};
