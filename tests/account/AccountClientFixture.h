/*
 * Runs a complete client against a local scripted server and gives tests short ways to drive and
 * read it. start() drops the old client, builds the next one on the same script, server and http
 * objects, looks up its singletons and waits until the first status call is over. The raw pointers
 * reach into that client, so a new start() invalidates the earlier ones. Tests check ready()
 * first, because the helpers dereference shell, network and dialog without a test of their own.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/NetworkManager.h"
#include "api/ReplyScript.h"
#include "platform/CurlHttpClient.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "support/HeadlessClient.h"
#include "support/ScriptedHttpServer.h"
#include "ui/DynamicViewController.h"

namespace accounttest {

// The whole client headless on the real layouts, against a scripted loopback server that answers
// the start-up calls; the tests script the rest. Start-up is over when the fixture is built.
class AccountClientTest : public ::testing::Test {
protected:
    explicit AccountClientTest(const std::string& dataDir = "") { start(dataDir); }
    ~AccountClientTest() override { client.reset(); }

    // A new client process on the same device (data folder), or on a fresh one.
    void start(const std::string& dataDir = "")
    {
        // The old client goes first, so two clients never share the static instances or a data
        // folder.
        client.reset();
        server.setHandler(script.handler());
        client = std::make_unique<kvtest::HeadlessClient>(http, server.url(), dataDir);
        shell = GameManager::instance;
        network = NetworkManager::instance;
        if (!shell || !network) {
            ADD_FAILURE() << "the screen layout must carry GameManager and NetworkManager";
            return;
        }
        dialog = shell->dynamicView ? shell->dynamicView->behaviour<DynamicViewController>() : nullptr;
        // Being idle is not enough: before the first status call goes out, nothing is running
        // either.
        EXPECT_TRUE(client->runUntil([&] { return !apitest::callsTo(server, "/portal/status/").empty() && idle(); }));
        // Tests then count only the calls they cause themselves; the start-up sounds are kept
        // aside before their list is emptied too.
        server.clearRequests();
        startSounds = client->test.sound.played();
        client->test.sound.clear();
    }

    bool ready() const { return shell && network && dialog; }
    bool idle() const { return network->tasks().running() == 0; }
    // Frames until the calls in flight have their answers in.
    void settle()
    {
        EXPECT_TRUE(client->runUntil([&] { return idle(); }));
    }

    kv::Node* find(const std::string& path) const { return client->find(path); }
    bool shown(const std::string& path) const
    {
        kv::Node* node = find(path);
        return node && node->shown();
    }
    // A missing node yields a text naming the path, so a failed comparison tells what was not
    // found. An input field takes precedence over a text on the same node.
    std::string textOf(const std::string& path) const
    {
        kv::Node* node = find(path);
        if (!node) return "<no node " + path + ">";
        if (node->inputField()) return node->inputField()->text();
        return node->text() ? node->text()->text() : "";
    }
    // The assertion leaves only this helper; the calling test carries on after the failure.
    void type(const std::string& path, const std::string& text)
    {
        kv::Node* node = find(path);
        ASSERT_TRUE(node && node->inputField()) << path;
        node->inputField()->setText(text);
    }
    bool dialogShown() const { return shell->dynamicView->shown(); }
    std::string dialogText() const
    {
        return dialog->textUI && dialog->textUI->text() ? dialog->textUI->text()->text() : "";
    }
    std::vector<kvtest::RecordedRequest> callsTo(const std::string& method) const
    {
        return apitest::callsTo(server, method);
    }

    apitest::ReplyScript script;
    kvtest::ScriptedHttpServer server;
    kv::CurlHttpClient http;
    std::unique_ptr<kvtest::HeadlessClient> client;
    GameManager* shell = nullptr;
    NetworkManager* network = nullptr;
    DynamicViewController* dialog = nullptr;
    std::vector<std::string> startSounds;
};

}  // namespace accounttest
