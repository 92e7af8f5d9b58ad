#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/ScriptedHttpServer.h"

namespace apitest {

// The server method of a recorded call ("auth_login"), or its path for the other addresses
// ("/probe", "/portal/status/").
inline std::string keyOf(const kvtest::RecordedRequest& request)
{
    auto method = request.queryValue("method");
    return method ? *method : request.path;
}

// Canned replies by keyOf; 200 "{}" for anything unscripted. Tests change it while the server's
// threads answer, hence the lock.
class ReplyScript {
public:
    void set(const std::string& key, kvtest::ScriptedReply reply)
    {
        std::lock_guard lock(m_mutex);
        m_replies[key] = std::move(reply);
    }

    kvtest::ScriptedReply answer(const kvtest::RecordedRequest& request) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_replies.find(keyOf(request));
        return it == m_replies.end() ? kvtest::ScriptedReply{} : it->second;
    }

    kvtest::ScriptedHttpServer::Handler handler() const
    {
        return [this](const kvtest::RecordedRequest& request) { return answer(request); };
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, kvtest::ScriptedReply> m_replies;
};

inline std::vector<kvtest::RecordedRequest> callsTo(const kvtest::ScriptedHttpServer& server, const std::string& key)
{
    std::vector<kvtest::RecordedRequest> found;
    for (auto& request : server.requests())
        if (keyOf(request) == key) found.push_back(request);
    return found;
}

}  // namespace apitest
