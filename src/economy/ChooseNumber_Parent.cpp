/*
 * Turns a typed number into one training order for the row that opened the panel. open keeps the
 * kind of order and what is needed to find the row again, selectAmount parses the text and sends,
 * and close hides the panel and clears those references. The item and the planet are not held
 * here: selectAmount reads them from GameManager, where the row puts them before it calls open.
 * close(false) tells the row that its order was not sent.
 */
#include "economy/ChooseNumber_Parent.h"

#include <charconv>
#include <optional>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "economy/CreateActionElement.h"
#include "platform/InputField.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"

void ChooseNumber_Parent::onCreate()
{
    claimInstance(this);
    chosenAmount = require<kv::InputField>("chosenAmount");
    hint = require<kv::Text>("chooserHint");
    wire("selectAmount", [this] { selectAmount(); });
    wire("closeWindow", [this] { closeWindow(); });
    node().setAnchoredPosition({kClosedX, 0});
}

void ChooseNumber_Parent::onHide()
{
    if (isOpen()) close(false);
}

void ChooseNumber_Parent::onDestroy() { releaseInstance(); }

// The position is the state: there is no separate flag, so onCreate has to park the panel at
// kClosedX for it to count as closed.
bool ChooseNumber_Parent::isOpen() const { return node().anchoredPosition().x != kClosedX; }

CreateActionElement* ChooseNumber_Parent::row() const
{
    kv::Node* node = itemRef.get();
    auto* element = node ? node->behaviour<CreateActionElement>() : nullptr;
    if (element && element->alive()) return element;
    // The list made its rows anew while the chooser was open: the row showing the item now.
    return CreateActionElement::shownRow(rowList, rowName);
}

void ChooseNumber_Parent::open(int kind, CreateActionElement& opener)
{
    // Another row's order that was never sent is given up first.
    if (isOpen()) close(false);
    buildType = kind;
    // Stored after the closing above, since close clears these three.
    itemRef = kv::NodeRef(&opener.node());
    rowList = opener.list();
    rowName = opener.node().name();
    chosenAmount->setText("");
    hint->setText("");
    node().setAnchoredPosition({0, 0});
    node().setAsLastSibling();
}

// std::from_chars takes no leading space or plus sign and reports overflow, so after trimming " 12
// " gives 12, while "+5", "1 2", "3.5", "0" and a number too large for int give nothing.
std::optional<int> ChooseNumber_Parent::countOf(const std::string& typed)
{
    std::size_t first = typed.find_first_not_of(' ');
    std::size_t last = typed.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    int count = 0;
    const char* begin = typed.data() + first;
    const char* end = typed.data() + last + 1;
    auto [stop, error] = std::from_chars(begin, end, count);
    if (error != std::errc() || stop != end || count < 1) return std::nullopt;
    return count;
}

void ChooseNumber_Parent::selectAmount()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    auto count = countOf(chosenAmount->text());
    if (!count) {
        hint->setText(tr(kBadCount));
        return;
    }
    CreateActionElement* element = row();
    NetworkManager* network = NetworkManager::instance;
    GameManager* shell = GameManager::instance;
    // The row wrote the id as text and it passes the same parser, so an id below 1 sends nothing
    // and the row is released below.
    auto item = shell ? countOf(shell->thingToBuild) : std::nullopt;
    bool sent = false;
    if (element && network && item) {
        std::string token = PlayerManager::instance ? PlayerManager::instance->SessionToken : "";
        if (buildType == defence) {
            network->TrainDefence(token, network->gameId, network->server, *item, shell->planetID, *count,
                                  element->changeReply(&CreateActionElement::OnDefenceTrainResponse));
            sent = true;
        } else if (buildType == ship) {
            network->TrainShip(token, network->gameId, network->server, *item, shell->planetID, *count,
                               element->changeReply(&CreateActionElement::OnShipTrainResponse));
            sent = true;
        }
    }
    close(sent);
}

void ChooseNumber_Parent::closeWindow() { close(false); }

void ChooseNumber_Parent::close(bool sent)
{
    node().setAnchoredPosition({kClosedX, 0});
    // Looked up before the references are cleared, because row() works from them.
    CreateActionElement* element = row();
    itemRef = kv::NodeRef();
    rowList.reset();
    rowName.clear();
    if (!sent && element) element->orderAbandoned();
}
