#include "account/News.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Scene.h"

News::~News()
{
    if (m_alive) *m_alive = nullptr;
}

void News::onCreate()
{
    m_alive = std::make_shared<News*>(this);
    kv::Node* button = require("getNews");
    if (button && button->button()) button->button()->onClick.add([this] { getNews(); });
}

void News::onDestroy()
{
    if (m_alive) *m_alive = nullptr;
}

void News::getNews()
{
    if (!NetworkManager::instance) {
        spdlog::error("No NetworkManager to fetch the news");
        return;
    }
    std::weak_ptr<News*> alive = m_alive;
    NetworkManager::instance->getLatestNews(kUniverse, kLimit, [alive](const kv::JsonValue& response) {
        if (auto news = alive.lock(); news && *news) (*news)->onNewsReceived(response);
    });
}

void News::onNewsReceived(const kv::JsonValue& response)
{
    // Read first: a reply without the item or its content stops here with nothing changed.
    std::string content = response.at(0)["content"].text();
    parsedJSON = plainText(content);
    kv::Node* shown = scene().findWithTag(kTextTag);
    if (!shown || !shown->text()) {
        spdlog::error("No text element tagged {} for the news", kTextTag);
        return;
    }
    shown->text()->setText(parsedJSON);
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
