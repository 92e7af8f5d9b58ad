#pragma once

#include <memory>
#include <vector>

#include "platform/HttpClient.h"

namespace kv {

// HttpClient on libcurl's multi interface. `send` only queues the transfer; `poll` moves every
// transfer on without waiting and then calls back the ones that ended, in the order they ended.
// A callback may send new requests (they start on the next poll) or cancel others.
//
// A transport failure's text always contains libcurl's text for the error ("Couldn't connect to
// server", "Timeout was reached"), followed by the detail libcurl gave for this transfer when it
// adds something. A reply over the request's `maxBodyBytes` fails as "Reply larger than N bytes".
//
// It does not follow redirects: a 3xx comes back as it is.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<Task> send(HttpRequest request, HttpCallback callback) override;
    void poll() override;
    std::size_t active() const override;

private:
    class Transfer;

    void collectFinished();
    void deliverReady();
    void detach(Transfer& transfer);
    void forget(const Transfer& transfer);

    void* m_multi = nullptr;                             // CURLM*, kept out of this header
    std::vector<std::shared_ptr<Transfer>> m_transfers;  // started, not yet called back or cancelled
    std::vector<std::shared_ptr<Transfer>> m_ready;      // ended, callback due, in end order
    bool m_polling = false;
};

}  // namespace kv
