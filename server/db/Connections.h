#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kvs {

class Database;

// One connection to the database file for each thread that asks, opened on its first request and
// kept until the pool is destroyed. The server's workers each read and write through their own,
// so requests run in parallel. The schema must be up to date (Database::open) before the first use.
class Connections {
  public:
    explicit Connections(std::string path);
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;
    ~Connections();

    // The calling thread's connection; null (logged) when it cannot be opened.
    Database* local();
    // How many connections are open.
    std::size_t size() const;

  private:
    std::string path_;
    // Tells this pool's thread-local cache entries from those of a pool destroyed before it.
    const std::uint64_t generation_;
    mutable std::mutex mutex_;
    std::map<std::thread::id, std::unique_ptr<Database>> connections_;
};

}  // namespace kvs
