#include "account/NewsReply.h"

#include <string_view>

std::string NewsReply::text(const kv::JsonValue& reply) { return plainText(reply.at(0)["content"].text()); }

// One pass, so that a long reply full of line breaks costs no more than its length.
std::string NewsReply::plainText(const std::string& html)
{
    static constexpr std::string_view lineBreak = "<br />";
    std::string text;
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (std::string_view(html).substr(i, lineBreak.size()) == lineBreak) {
            c = '\n';
            i += lineBreak.size() - 1;
        }
        if (c == '<') inTag = true;
        if (!inTag && c != '>') text += c;
        if (c == '>') inTag = false;
    }
    return text;
}
