/*
 * Requests stay in m_held in sending order and are never removed, so an index into sent() remains
 * valid. answer() fills in the response and queues the request in m_due; the next poll() runs its
 * callback, unless the request was cancelled in between.
 */
#include "support/HeldHttpClient.h"

#include <utility>

namespace kvtest {

// `answered` means the test has supplied a reply, `done` that it was delivered or the request
// cancelled; between the two the request still counts as active.
struct HeldHttpClient::Held : kv::Task {
    kv::HttpRequest request;
    kv::HttpCallback callback;
    kv::HttpResponse response;
    bool answered = false, done = false;

    void cancel() override { done = true; }
    bool finished() const override { return done; }
};

std::shared_ptr<kv::Task> HeldHttpClient::send(kv::HttpRequest request, kv::HttpCallback callback)
{
    auto held = std::make_shared<Held>();
    held->request = std::move(request);
    held->callback = std::move(callback);
    m_held.push_back(held);
    return held;
}

void HeldHttpClient::poll()
{
    // The queue is taken out first, so a request answered from within a callback waits for the
    // next poll instead of changing the list being walked.
    auto due = std::move(m_due);
    m_due.clear();
    for (auto& held : due) {
        if (held->done) continue;
        // Set first, so the task already reads as finished inside its callback.
        held->done = true;
        if (held->callback) held->callback(held->response);
    }
}

std::size_t HeldHttpClient::active() const
{
    std::size_t count = 0;
    for (const auto& held : m_held) count += !held->done;
    return count;
}

std::vector<kv::HttpRequest> HeldHttpClient::sent() const
{
    std::vector<kv::HttpRequest> requests;
    for (const auto& held : m_held) requests.push_back(held->request);
    return requests;
}

std::vector<std::size_t> HeldHttpClient::waitingFor(const std::string& method) const
{
    std::vector<std::size_t> waiting;
    for (std::size_t k = 0; k < m_held.size(); ++k)
        if (!m_held[k]->answered && !m_held[k]->done &&
            m_held[k]->request.url.find("?method=" + method) != std::string::npos)
            waiting.push_back(k);
    return waiting;
}

void HeldHttpClient::answer(std::size_t index, std::string body, long status)
{
    // An unknown index or a second answer is ignored; the first reply stands.
    if (index >= m_held.size() || m_held[index]->answered) return;
    auto& held = m_held[index];
    held->answered = true;
    held->response.transportOk = true;
    held->response.status = status;
    held->response.body = std::move(body);
    m_due.push_back(held);
}

}  // namespace kvtest
