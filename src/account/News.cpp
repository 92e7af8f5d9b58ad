/*
 * Fetches the latest news item when asked and shows it as plain text, with a translated hint until
 * then. getNews() sends the request, and onNewsReceived() keeps the text in parsedJSON.
 */
#include "account/News.h"

#include <spdlog/spdlog.h>

#include "account/NewsReply.h"
#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/LanguageManager.h"

void News::onCreate()
{
    m_text = require<kv::Text>("NewsText");
    wire("getNews", [this] { getNews(); });
    showHint();
    keep(LanguageManager::Instance().onLanguageChanged.add([this] { showHint(); }));
}

void News::showHint()
{
    // A non-empty parsedJSON means news is on display, which a language change must not overwrite.
    if (parsedJSON.empty()) m_text->setText(tr(kHint));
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
    parsedJSON = NewsReply::text(response);
    m_text->setText(parsedJSON);
}
