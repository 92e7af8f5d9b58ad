#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

namespace kvs {

// Password hashing with a bound on how many hashes run at once: each Argon2id hash takes 64 MiB and
// tens of milliseconds, and this server also runs inside the client. A caller waits its turn up to
// a time limit; past it the work is not done and the caller answers "busy, try again".
class PasswordGate {
  public:
    enum class Verdict { Match, Mismatch, Busy };

    PasswordGate(std::size_t concurrent, std::chrono::milliseconds patience)
        : free_(concurrent < 1 ? 1 : concurrent), patience_(patience) {}

    // A new hash; nullopt with `busy` set when no turn came, nullopt alone when hashing failed (logged).
    std::optional<std::string> hash(const std::string& password, bool& busy);
    Verdict verify(const std::string& storedHash, const std::string& password);
    // Checks `password` against a hash of no account, so that a login for an unknown name takes as
    // long as for a known one; always Mismatch unless Busy.
    Verdict verifyDecoy(const std::string& password);

    // Runs `work` in a turn; false when no turn came within the patience.
    template <class Work>
    bool inTurn(Work&& work) {
        if (!enter()) return false;
        struct Leave {
            PasswordGate* gate;
            ~Leave() { gate->leave(); }
        } leave{this};
        work();
        return true;
    }

  private:
    bool enter();
    void leave();

    std::mutex mutex_;
    std::condition_variable turn_;
    std::size_t free_;
    const std::chrono::milliseconds patience_;
    std::once_flag decoyOnce_;
    std::string decoy_;
};

}  // namespace kvs
