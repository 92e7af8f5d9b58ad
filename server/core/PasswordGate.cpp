/*
 * Counts free turns under a mutex but runs the hashing outside it, so the lock is held briefly and
 * hashes overlap up to that count.
 */
#include "server/core/PasswordGate.h"

#include "server/core/PasswordHash.h"

namespace kvs {

bool PasswordGate::enter() {
    std::unique_lock lock(mutex_);
    if (!turn_.wait_for(lock, patience_, [this] { return free_ > 0; })) return false;
    --free_;
    return true;
}

void PasswordGate::leave() {
    {
        std::lock_guard lock(mutex_);
        ++free_;
    }
    // One turn came free, so waking one waiter is enough; with the lock already released, it need
    // not block on it.
    turn_.notify_one();
}

std::optional<std::string> PasswordGate::hash(const std::string& password, bool& busy) {
    std::optional<std::string> hashed;
    busy = !inTurn([&] { hashed = PasswordHash::hash(password); });
    return hashed;
}

PasswordGate::Verdict PasswordGate::verify(const std::string& storedHash, const std::string& password) {
    bool match = false;
    if (!inTurn([&] { match = PasswordHash::verify(storedHash, password); })) return Verdict::Busy;
    return match ? Verdict::Match : Verdict::Mismatch;
}

PasswordGate::Verdict PasswordGate::verifyDecoy(const std::string& password) {
    bool done = inTurn([&] {
        std::call_once(decoyOnce_,
                       [this] { decoy_ = PasswordHash::hash("decoy password of no account").value_or(""); });
    });
    if (!done) return Verdict::Busy;
    // verify() takes a turn of its own, so the one above must be given back first: nested, a gate
    // with a single turn would wait for itself and end as Busy.
    return verify(decoy_, password) == Verdict::Busy ? Verdict::Busy : Verdict::Mismatch;
}

}  // namespace kvs
