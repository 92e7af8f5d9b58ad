/*
 * Turns a failed reply into a short text, and escapes names and values for URLs and form bodies
 * through libcurl.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

namespace kv {

std::string HttpResponse::failureText() const
{
    if (!transportOk) return error.empty() ? "No reply" : error;
    if (httpOk()) return {};
    std::string text = std::to_string(status);
    if (!reason.empty()) text += " " + reason;
    return text;
}

std::string urlEncode(const std::string& text)
{
    // libcurl ignores the handle argument; it escapes everything but the unreserved characters.
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) return {};
    std::string result(escaped);
    // libcurl allocated the text, so it must be released with curl_free.
    curl_free(escaped);
    return result;
}

// The fields {a, "x y"} and {b, "1&2"} give "a=x%20y&b=1%262"; escaping each part keeps its own &
// and = apart from the separators.
std::string formEncode(const FormFields& fields)
{
    std::string body;
    for (const auto& [key, value] : fields) {
        if (!body.empty()) body += '&';
        body += urlEncode(key);
        body += '=';
        body += urlEncode(value);
    }
    return body;
}

}  // namespace kv
