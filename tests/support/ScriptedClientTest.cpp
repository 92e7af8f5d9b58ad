/*
 * Runs the client against the scripted server and lets tests read and operate its nodes by path.
 * start() replaces the client and looks up `shell`, `network` and `dialog` afresh, since the
 * helpers work through these pointers into the running client.
 */
#include "support/ScriptedClientTest.h"

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "ui/DynamicViewController.h"

namespace kvtest {

ScriptedClientTest::ScriptedClientTest() { server.setHandler(script.handler()); }

ScriptedClientTest::~ScriptedClientTest() { client.reset(); }

void ScriptedClientTest::start(const std::string& dataDir)
{
    // The old client goes before the new one opens what may be the same data folder. `dataDir`
    // must therefore not refer into the old client; restart() passes a temporary copy.
    client.reset();
    shell = nullptr;
    network = nullptr;
    dialog = nullptr;
    server.clearRequests();
    client = std::make_unique<HeadlessClient>(http, server.url(), dataDir);
    shell = GameManager::instance;
    network = NetworkManager::instance;
    // Recording a failure does not stop the test, so the pointers stay null where missing and
    // ready() tells a fixture about it.
    if (!shell || !network) {
        ADD_FAILURE() << "the screen layout must carry GameManager and NetworkManager";
        return;
    }
    dialog = shell->dynamicView->behaviour<DynamicViewController>();
    if (!dialog) ADD_FAILURE() << "no DynamicViewController on the dialog view";
    // Being idle is not enough, as nothing may have been sent yet; the status call must have
    // arrived too.
    EXPECT_TRUE(client->runUntil([&] { return !callsTo("/portal/status/").empty() && idle(); }));
    server.clearRequests();
    startSounds = client->test.sound.played();
    client->test.sound.clear();
    started();
}

bool ScriptedClientTest::idle() const { return network->tasks().running() == 0; }

void ScriptedClientTest::settle()
{
    EXPECT_TRUE(client->runUntil([&] { return idle(); }));
}

bool ScriptedClientTest::shown(const std::string& path) const
{
    kv::Node* node = find(path);
    return node && node->shown();
}

std::string ScriptedClientTest::textOf(const std::string& path) const
{
    kv::Node* node = find(path);
    if (!node) return "<no node " + path + ">";
    // An input field takes precedence over a text on the same node.
    if (node->inputField()) return node->inputField()->text();
    return node->text() ? node->text()->text() : "";
}

void ScriptedClientTest::type(const std::string& path, const std::string& text)
{
    kv::Node* node = find(path);
    ASSERT_TRUE(node && node->inputField()) << path;
    node->inputField()->setText(text);
}

bool ScriptedClientTest::dialogShown() const { return shell->dynamicView->shown(); }

std::string ScriptedClientTest::dialogText() const { return dialog ? dialog->textUI->text() : ""; }

}  // namespace kvtest
