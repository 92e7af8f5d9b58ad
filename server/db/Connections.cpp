#include "server/db/Connections.h"

#include "server/db/Database.h"

namespace kvs {

namespace {

std::atomic<std::uint64_t> generations{0};

// The last connection a thread was given, so that a request finds its own without the lock.
struct LocalConnection {
    std::uint64_t generation = 0;
    Database* db = nullptr;
};
thread_local LocalConnection localConnection;

}  // namespace

Connections::Connections(std::string path) : path_(std::move(path)), generation_(++generations) {}

Connections::~Connections() = default;

Database* Connections::local() {
    if (localConnection.generation == generation_) return localConnection.db;
    {
        std::lock_guard lock(mutex_);
        auto found = connections_.find(std::this_thread::get_id());
        if (found != connections_.end()) {
            localConnection = {generation_, found->second.get()};
            return found->second.get();
        }
    }
    // Opened without the lock: other workers open theirs meanwhile.
    auto connection = Database::connect(path_);
    if (!connection) return nullptr;
    std::lock_guard lock(mutex_);
    Database* db = connection.get();
    connections_[std::this_thread::get_id()] = std::move(connection);
    localConnection = {generation_, db};
    return db;
}

std::size_t Connections::size() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

}  // namespace kvs
