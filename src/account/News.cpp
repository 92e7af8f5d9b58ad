#include "account/News.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Scene.h"

void News::onCreate()
{
    m_text = require<kv::Text>("NewsText");
    wire("getNews", [this] { getNews(); });
}

void News::getNews()
{
    if (!NetworkManager::instance) {
        spdlog::error("No NetworkManager to fetch the news");
        return;
    }
    NetworkManager::instance->getLatestNews(
        kUniverse, kLimit, whileAlive([this](const kv::JsonValue& response) { onNewsReceived(response); }));
}

void News::onNewsReceived(const kv::JsonValue& response)
{
    // Read first: a reply without the item or its content stops here with nothing changed.
    std::string content = response.at(0)["content"].text();
    parsedJSON = plainText(content);
    m_text->setText(parsedJSON);
}

std::string News::plainText(const std::string& html)
{
    static const std::string lineBreak = "<br />";
    std::string broken = html;
    for (auto at = broken.find(lineBreak); at != std::string::npos; at = broken.find(lineBreak, at + 1))
        broken.replace(at, lineBreak.size(), "\n");
    std::string text;
    bool inTag = false;
    for (char c : broken) {
        if (c == '<') inTag = true;
        if (!inTag && c != '>') text += c;
        if (c == '>') inTag = false;
    }
    return text;
}
