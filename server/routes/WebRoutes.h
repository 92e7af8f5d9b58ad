#pragma once

#include <map>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace kvs {

class UniverseTable;

// The addresses outside the API that the client opens or downloads: the commander ship pictures
// ("/images/commander/<n>.png", also under any sub-path ending in "commanderShip_<n>.png"), each
// universe's web site ("/site/<key>"), the battle report page ("/battle-report") and the
// demonstration battle ("/video"). The pictures are read once, at load(), and served from memory.
class WebRoutes {
  public:
    WebRoutes(const UniverseTable& universes, std::string imageDir)
        : universes_(universes), imageDir_(std::move(imageDir)) {}

    // Reads "<n>.png" of the image folder for every n found; a missing or empty folder leaves no
    // pictures (logged), and their addresses answer 404.
    void load();
    void install(httplib::Server& server) const;

    // The picture of commander ship n, or null.
    const std::string* picture(int number) const;
    // The small pages; nullopt for a universe that does not exist.
    std::optional<std::string> sitePage(const std::string& universeKey) const;
    static std::string battleReportPage(const std::string& reportId);
    static std::string videoPage();

  private:
    const UniverseTable& universes_;
    std::string imageDir_;
    std::map<int, std::string> pictures_;
};

}  // namespace kvs
