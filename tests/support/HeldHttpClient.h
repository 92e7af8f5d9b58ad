#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

namespace kvtest {

// An HTTP client whose requests wait until the test answers them, in any order: for replies that
// arrive late, out of order, or after what asked for them is gone. Answers are handed over at the
// next poll, as a real client hands over completed transfers.
class HeldHttpClient : public kv::HttpClient {
public:
    std::shared_ptr<kv::Task> send(kv::HttpRequest request, kv::HttpCallback callback) override;
    void poll() override;
    std::size_t active() const override;

    // The requests sent so far, in order.
    std::vector<kv::HttpRequest> sent() const;
    // Indexes into sent() of the unanswered requests to a server method ("?method=<name>").
    std::vector<std::size_t> waitingFor(const std::string& method) const;
    // Answers request `index` of sent() with `body`; it reaches its caller at the next poll.
    void answer(std::size_t index, std::string body, long status = 200);

private:
    struct Held;
    std::vector<std::shared_ptr<Held>> m_held;
    std::vector<std::shared_ptr<Held>> m_due;
};

}  // namespace kvtest
