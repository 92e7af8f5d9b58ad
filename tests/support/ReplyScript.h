#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/ScriptedHttpServer.h"

namespace kvtest {

// The server method of a recorded call ("auth_login"), or its path for the other addresses
// ("/probe", "/portal/status/").
inline std::string keyOf(const RecordedRequest& request)
{
    auto method = request.queryValue("method");
    return method ? *method : request.path;
}

// Canned replies by keyOf; 200 "{}" for anything unscripted. Tests change it while the server's
// threads answer, hence the lock.
class ReplyScript {
public:
    void set(const std::string& key, ScriptedReply reply)
    {
        std::lock_guard lock(m_mutex);
        m_replies[key] = std::move(reply);
    }

    ScriptedReply answer(const RecordedRequest& request) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_replies.find(keyOf(request));
        return it == m_replies.end() ? ScriptedReply{} : it->second;
    }

    ScriptedHttpServer::Handler handler() const
    {
        return [this](const RecordedRequest& request) { return answer(request); };
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, ScriptedReply> m_replies;
};

inline std::vector<RecordedRequest> callsTo(const ScriptedHttpServer& server, const std::string& key)
{
    std::vector<RecordedRequest> found;
    for (auto& request : server.requests())
        if (keyOf(request) == key) found.push_back(request);
    return found;
}

}  // namespace kvtest
