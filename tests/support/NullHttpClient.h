#pragma once

#include <vector>

#include "platform/HttpClient.h"

namespace kvtest {

// Records requests and never answers; for tests that need an HttpClient but no network.
class NullHttpClient : public kv::HttpClient {
public:
    std::shared_ptr<kv::Task> send(kv::HttpRequest request, kv::HttpCallback callback) override;
    void poll() override {}
    std::size_t active() const override { return 0; }

    std::vector<kv::HttpRequest> sent;
};

}  // namespace kvtest
