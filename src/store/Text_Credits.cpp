/*
 * Polls the balance and draws it in two separate steps. A reply only writes PlayerManager's
 * Credits and sets m_answered; update then compares that shared string with m_shown and redraws
 * the label when they differ. A change made to Credits elsewhere therefore shows up too, once an
 * answer has come.
 */
#include "store/Text_Credits.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "shell/LanguageManager.h"
#include "shell/PlayerManager.h"
#include "shell/Session.h"
#include "store/CreditsReply.h"

void Text_Credits::onCreate()
{
    m_label = node().text();
    if (!m_label) {
        spdlog::error("Layout: the credits label '{}' has no text", node().path());
        m_label = &node().addText();
    }
}

void Text_Credits::onShow()
{
    // Cleared at each showing, so the label waits for a new answer instead of repeating the stored
    // balance; emptying m_shown lets an unchanged balance replace the waiting text.
    m_answered = false;
    m_shown.clear();
    m_label->setText(tr(kWaiting));
    cancelInvoke(m_poll);
    m_poll = invokeRepeating(0, kPollSeconds, [this] { getCredits(); });
}

void Text_Credits::onHide()
{
    cancelInvoke(m_poll);
    m_poll = 0;
}

void Text_Credits::update(double)
{
    if (!m_answered || !PlayerManager::instance) return;
    const std::string& credits = PlayerManager::instance->Credits;
    if (credits == m_shown) return;
    m_shown = credits;
    m_label->setText(tr(kPrefix) + credits);
}

void Text_Credits::getCredits()
{
    auto s = Session::current();
    if (!s) return;
    s->network.getCredits(s->token, s->network.gameId, s->network.server,
                          whileAlive([this](const kv::JsonValue& reply) { onCredits(reply); }));
}

void Text_Credits::onCredits(const kv::JsonValue& reply)
{
    auto credits = CreditsReply::read(reply);
    if (!credits) {
        spdlog::info("CREDITS CALLBACK IS NULL");
        return;
    }
    if (PlayerManager::instance) PlayerManager::instance->Credits = std::to_string(*credits);
    m_answered = true;
}
