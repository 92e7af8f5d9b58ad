/*
 * Shows the unread counts and lists one folder at a time. getMessages empties the list, takes a
 * ticket from m_round and asks the server; the reply goes to reportHandler for folder 3 and to
 * messageHandler otherwise. Message rows are stacked by m_rowTop and report buttons by
 * buttonLinkPos, and fitList then sizes the scrolled content they share. Showing or hiding the
 * window, like a new choice, makes earlier tickets stale.
 */
#include "messages/MessageWindow.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "messages/Button_LoadBattleReport.h"
#include "messages/FolderEntry.h"
#include "messages/MessageCounts.h"
#include "messages/ReportLink.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/TextBound.h"
#include "platform/TextMeasure.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/ListCap.h"
#include "shell/RowName.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"

namespace {

struct Folder {
    const char* button;
    int code;
};

// The folder buttons of the window and the folder each lists.
constexpr Folder kFolders[] = {
    {"Folder_Personal", 1}, {"Folder_Administrative", 2}, {"Folder_Reports", 3},  {"Folder_Fleets", 4},
    {"Folder_Alliance", 5}, {"Folder_Achievements", 9},   {"Folder_Arena", 10},   {"Folder_Team", 11},
    {"Folder_Sent", 0},     {"Folder_Wall", 6},           {"Folder_Payments", 7}, {"Folder_Feedback", 8},
};

// The count texts, in the order of Constants::kCountedFolders.
constexpr const char* kCountFields[] = {"msgPersonal", "msgAdmin",   "msgReport", "msgFleet",
                                        "msgAlliance", "msgAchieve", "msgArena",  "msgTeam"};

// Where the first report button's centre lies below the top of the list, and the room a row or
// button leaves around itself.
constexpr float kButtonHalfHeight = 46;
constexpr float kListMargin = 14;
constexpr float kRowGap = 12;
// The room a row leaves around its text.
constexpr float kRowPadding = 28;

}  // namespace

void MessageWindow::onCreate()
{
    claimInstance(this);
    m_counts.clear();
    for (const char* field : kCountFields) m_counts.push_back(require<kv::Text>(field));
    // The named fields point at the same texts as m_counts, by position, so a change in the order
    // of kCountFields has to be repeated here.
    msgPersonal = m_counts[0];
    msgAdmin = m_counts[1];
    msgReport = m_counts[2];
    msgFleet = m_counts[3];
    msgAlliance = m_counts[4];
    msgAchieve = m_counts[5];
    msgArena = m_counts[6];
    msgTeam = m_counts[7];
    textInfo = require<kv::Text>("textInfo");
    contentHolder = require("contentHolder");
    m_messageList = require("messageList");
    m_scroll = require<kv::ScrollView>("MessageScroll");
    searchIcon = requireInScene("searchIcon");
    planetView = requireInScene("planetView");
    reportLinkButton = param("reportLinkButton", reportLinkButton);
    for (const auto& folder : kFolders) wire(folder.button, [this, code = folder.code] { getMessages(code); });
}

void MessageWindow::onDestroy() { releaseInstance(); }

void MessageWindow::onShow()
{
    m_round.forget();
    clearList();
    textInfo->setText("");
    searchIcon->setActive(false);
    if (auto s = Session::current())
        s->network.getNumMessages(s->token, s->network.gameId, s->network.server,
                                  whileAlive([this](const kv::JsonValue& response) { showCounts(response); }));
    destroyReportButtons();
}

void MessageWindow::onHide()
{
    // A folder asked for before the window closed is not listed into it later.
    m_round.forget();
    // The search icon is hidden while the window is open and comes back only if the planet view is
    // on screen.
    searchIcon->setActive(planetView->shown());
    // A pending reply is now stale and returns before its handler could hide the indicator, so it
    // is hidden here.
    hideIndicator();
}

void MessageWindow::showCounts(const kv::JsonValue& response)
{
    std::vector<long long> unread = MessageCounts::unread(response);
    for (std::size_t k = 0; k < unread.size() && k < m_counts.size(); ++k)
        m_counts[k]->setText(std::to_string(unread[k]));
}

void MessageWindow::getMessages(int x)
{
    if (SoundManager::instance) SoundManager::instance->comm();
    destroyReportButtons();
    clearList();
    bool reports = x == 3;
    textInfo->setText(reports ? tr(kReportHint) : "");
    // The ticket is taken before the session check, so a choice made without a session still makes
    // earlier replies stale.
    kv::LatestReply::Ticket round = m_round.next();
    auto s = Session::current();
    if (!s) return;
    if (GameManager::instance && GameManager::instance->loadingSpinnyThing)
        GameManager::instance->loadingSpinnyThing->setActive(true);
    s->network.getPlayerMessages(s->token, s->network.gameId, s->network.server, std::to_string(x),
                                 whileAlive([this, reports, round](const kv::JsonValue& response) {
                                     // The indicator stays on for a stale reply, because the newer
                                     // request is still waiting.
                                     if (!m_round.isLatest(round)) return;
                                     if (reports)
                                         reportHandler(response);
                                     else
                                         messageHandler(response);
                                 }));
}

void MessageWindow::messageHandler(const kv::JsonValue& response)
{
    hideIndicator();
    clearList();
    std::size_t records = response.count();
    for (const auto& message : response.elements()) {
        // Rows are counted, not messages, so a message whose row could not be made does not use up
        // the cap.
        if (m_rows.size() == ListCap::kMostRows) break;
        addMessageRow(message);
    }
    std::size_t leftOut = response.isArray() ? ListCap::leftOut(records) : 0;
    // The note is placed by its centre, half its height below the next free position: with
    // m_rowTop at 1014 it goes to -1014 - 40 = -1054.
    ListCap::showNote(*m_messageList, leftOut, {0, -m_rowTop - kNoteHeight / 2}, {kNoteWidth, kNoteHeight});
    if (leftOut > 0) {
        m_rowTop += kNoteHeight + kRowGap;
        fitList();
    }
}

void MessageWindow::addMessageRow(const kv::JsonValue& message)
{
    FolderEntry entry = FolderEntry::read(message);
    const std::string& text = entry.text;
    // The text is kept before the row is made, so it is in `messages` even if the template gives
    // no row.
    messages += text + kSeparator;
    kv::Node* row = scene().instantiate(kMessageRowTemplate, *m_messageList);
    if (!row) return;
    row->setName(RowName::of("Message", entry.id));
    kv::Node* label = row->find("Text");
    float height = row->size().y;
    if (label && label->text()) {
        // A row shows the head of a long message: measuring and drawing a megabyte of wrapped text
        // takes minutes. `messages` keeps the whole text.
        auto head = kv::TextBound::head(text, kMostRowTextBytes);
        // The reference points into `head` or `entry`, so both have to outlive the measuring
        // below.
        const std::string& shown = head ? *head : text;
        label->text()->setText(shown);
        const kv::Text& drawn = *label->text();
        // The text is measured at the label's width, so the label must have its final width by
        // now. A measured height of 100 gives a row of 128, and a row starting at 14 puts the next
        // one at 14 + 128 + 12 = 154.
        height =
            scene().platform().textMeasure.height(drawn.font(), drawn.fontSize(), shown, label->size().x) + kRowPadding;
    }
    row->setSize({row->size().x, height});
    row->setAnchoredPosition({0, -m_rowTop});
    m_rows.emplace_back(row);
    m_rowTop += height + kRowGap;
    fitList();
}

void MessageWindow::reportHandler(const kv::JsonValue& response)
{
    hideIndicator();
    clearList();
    destroyReportButtons();
    // Positions count downwards in steps of 100: the sample battle sits at 1100, the first report
    // at 1000, the second at 900.
    buttonLinkPos = kFirstButtonPos;
    // Without a network manager the sample button still appears, but its empty link makes a tap
    // show the error dialog.
    std::string sample = NetworkManager::instance ? NetworkManager::instance->config().demoVideo : "";
    const std::string sampleLabel = tr(kSampleLabel);
    addReportButton("SampleBattle", sample, &sampleLabel);
    std::size_t listed = 0;
    for (const auto& report : response.elements()) {
        // `listed` leaves out the sample battle, so the cap applies to reports alone.
        if (listed == ListCap::kMostRows) break;
        std::string full = report["full_message"].dump();
        auto id = ReportLink::idIn(full);
        addReportButton(RowName::of("BattleReport", id.value_or("")), getReportLink(full), nullptr);
        ++listed;
    }
    std::size_t leftOut = response.isArray() ? ListCap::leftOut(response.count()) : 0;
    // The note takes the place of the next button: after the sample and two reports that is 800.
    ListCap::showNote(*contentHolder, leftOut, {0, buttonLinkPos}, {kNoteWidth, kNoteHeight});
    fitList();
    buttonLinkPos = kFirstButtonPos;
}

void MessageWindow::addReportButton(const std::string& name, const std::string& link, const std::string* label)
{
    kv::Node* button = scene().instantiate(reportLinkButton, *contentHolder);
    // Returning before the step below means a button that could not be made leaves no gap.
    if (!button) return;
    button->setName(name);
    button->setAnchoredPosition({0, buttonLinkPos});
    button->setScale({1, 1, 1});
    if (auto* report = button->behaviour<Button_LoadBattleReport>()) {
        report->reportLink = link;
        // buttonText is set in the button's own onCreate, so this line relies on that having run
        // during instantiate.
        if (label) report->buttonText->setText(*label);
    }
    buttonList.emplace_back(button);
    buttonLinkPos -= kButtonStep;
    fitList();
}

void MessageWindow::clearList()
{
    messages.clear();
    for (const kv::NodeRef& row : m_rows) scene().destroy(row.get());
    m_rows.clear();
    ListCap::showNote(*m_messageList, 0, {}, {});
    // The reset must come before fitList, which works out the content height from m_rowTop.
    m_rowTop = kListMargin;
    fitList();
}

void MessageWindow::destroyReportButtons()
{
    for (const kv::NodeRef& button : buttonList) scene().destroy(button.get());
    buttonList.clear();
    ListCap::showNote(*contentHolder, 0, {}, {});
    fitList();
}

// The list scrolls over whatever it holds: the message rows or the report buttons.
void MessageWindow::fitList()
{
    kv::Node* content = m_scroll->content();
    if (!content) return;
    // An empty list needs 14 + 14 = 28 here, so the height of the scroll view decides below.
    float needed = m_rowTop + kListMargin;
    if (!buttonList.empty()) {
        const kv::Node* note = contentHolder->findChild(ListCap::kNoteName);
        // A visible note takes up one more line below the buttons. The list is not empty here, so
        // `lines - 1` cannot wrap below zero.
        std::size_t lines = buttonList.size() + (note && note->active() ? 1 : 0);
        float lowest = kFirstButtonPos - kButtonStep * static_cast<float>(lines - 1);
        float top = -contentHolder->anchoredPosition().y;
        // Three buttons and a note make four lines, so the lowest centre is 1100 - 300 = 800. With
        // the holder at y = -1160, top is 1160 and the content needs 1160 - 800 + 46 + 14 = 420.
        needed = std::max(needed, top - lowest + kButtonHalfHeight + kListMargin);
    }
    // The content is never made shorter than the scroll view itself.
    content->setSize({content->size().x, std::max(needed, m_scroll->node().size().y)});
}

void MessageWindow::hideIndicator()
{
    if (GameManager::instance && GameManager::instance->loadingSpinnyThing)
        GameManager::instance->loadingSpinnyThing->setActive(false);
}

std::string MessageWindow::getReportLink(const std::string& fullMsg) const
{
    const NetworkManager* network = NetworkManager::instance;
    // An empty link makes the report button show its error instead of opening a page.
    if (!network) return "";
    return ReportLink::of(fullMsg, network->config().battleReportPage, network->gameId, network->server);
}
