/*
 * Builds addresses and headers from flat key-value lists, stepping two entries at a time; both
 * builders read values through one helper that covers a missing last value.
 */
#include "api/RequestEncoding.h"

#include <algorithm>

namespace {

const std::string& valueAfter(const std::vector<std::string>& list, std::size_t keyIndex)
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return keyIndex + 1 < list.size() ? list[keyIndex + 1] : empty;
}

}  // namespace

std::string buildRequestUrl(const std::string& baseUrl, const std::string& action,
                            const std::vector<std::string>& parameters)
{
    std::string url = baseUrl + action;
    for (std::size_t i = 0; i < parameters.size(); i += 2) {
        // Each pair starts with '&', since the action already opened the query with '?'. The list
        // {"a", "x&y", "b"} adds "&a=x%26y&b=".
        url += '&';
        url += kv::urlEncode(parameters[i]);
        url += '=';
        url += kv::urlEncode(valueAfter(parameters, i));
    }
    return url;
}

kv::HeaderList headerMapFrom(const std::vector<std::string>& headers)
{
    kv::HeaderList map;
    for (std::size_t i = 0; i < headers.size(); i += 2) {
        const std::string& name = headers[i];
        const std::string& value = valueAfter(headers, i);
        // Names are compared exactly, so two spellings that differ in case stay separate headers.
        auto same = std::find_if(map.begin(), map.end(), [&name](const auto& pair) { return pair.first == name; });
        if (same != map.end())
            same->second = value;
        else
            map.emplace_back(name, value);
    }
    return map;
}

std::vector<std::string> authorisationHeader(const std::string& token) { return {"Authorization", "Basic: " + token}; }
