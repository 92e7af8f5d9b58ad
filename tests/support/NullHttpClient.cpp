/*
 * Stores each request and drops its callback; the task handed back counts as finished only once it
 * is cancelled.
 */
#include "support/NullHttpClient.h"

namespace kvtest {

namespace {

class PendingForever : public kv::Task {
public:
    void cancel() override { m_cancelled = true; }
    bool finished() const override { return m_cancelled; }

private:
    bool m_cancelled = false;
};

}  // namespace

std::shared_ptr<kv::Task> NullHttpClient::send(kv::HttpRequest request, kv::HttpCallback)
{
    sent.push_back(std::move(request));
    return std::make_shared<PendingForever>();
}

}  // namespace kvtest
