#pragma once

#include <map>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace kvs {

class Connections;
class UniverseTable;

// The addresses outside the API that the client opens or downloads: the commander ship pictures
// ("/images/commander/<n>.png", also under any sub-path ending in "commanderShip_<n>.png"), each
// universe's web site ("/site/<key>"), the battle report page ("/battle-report" or
// "/battleReportMobile.php", with the report's public id, game_id and world_id) and the
// demonstration battle ("/video"). The pictures are read once, at load(), and served from memory;
// a report is read from the database, and only for its own universe and world.
class WebRoutes {
  public:
    WebRoutes(const UniverseTable& universes, std::string imageDir, Connections& connections)
        : universes_(universes), imageDir_(std::move(imageDir)), connections_(connections) {}

    // Reads "<n>.png" of the image folder for every n found; a missing or empty folder leaves no
    // pictures (logged), and their addresses answer 404.
    void load();
    void install(httplib::Server& server) const;

    // The picture of commander ship n, or null.
    const std::string* picture(int number) const;
    // The small pages; nullopt for a universe that does not exist.
    std::optional<std::string> sitePage(const std::string& universeKey) const;
    // The page of a stored report; nullopt when the universe, world or report is not there (a 404),
    // or the database failed (logged).
    std::optional<std::string> battleReportPage(const std::string& publicId, const std::string& gameId,
                                                const std::string& worldId) const;
    static std::string videoPage();

  private:
    const UniverseTable& universes_;
    std::string imageDir_;
    Connections& connections_;
    std::map<int, std::string> pictures_;
};

}  // namespace kvs
