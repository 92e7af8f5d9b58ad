#pragma once

#include <optional>
#include <string>

#include "server/core/Reply.h"

namespace httplib {
class Server;
}

namespace kvs {

class UniverseTable;

// The addresses outside the game endpoints: the connectivity probe ("/probe", plain "ok") and the
// portal status ("/portal/status/?game=kvt" with the header "game: kvt"), which lists the universes
// and their world numbers.
class PortalRoutes {
  public:
    explicit PortalRoutes(const UniverseTable& universes) : universes_(universes) {}

    void install(httplib::Server& server) const;
    // The portal status for the query's and the header's "game" values (nullopt when absent).
    Reply status(const std::optional<std::string>& queryGame,
                 const std::optional<std::string>& headerGame) const;

    static constexpr const char* gameName = "kvt";

  private:
    const UniverseTable& universes_;
};

}  // namespace kvs
