#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/NetworkManager.h"
#include "platform/CurlHttpClient.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "support/HeadlessClient.h"
#include "support/ReplyScript.h"
#include "support/ScriptedHttpServer.h"
#include "ui/DynamicViewController.h"

namespace kvtest {

// The whole client headless on the real layouts (HeadlessClient, manual clock) against a scripted
// loopback server: `script` holds the canned replies by server method ("auth_login") or path
// ("/portal/status/"), 200 "{}" for the rest; `server` records every request. SetUp starts the
// client and waits until its start-up calls (probe, server list) are answered, then forgets them:
// a derived fixture sets its replies in its constructor. `started()` runs after every start.
class ScriptedClientTest : public ::testing::Test {
protected:
    ScriptedClientTest();
    ~ScriptedClientTest() override;

    void SetUp() override { start(); }
    // A new client process on the device (data folder) `dataDir`, or on a fresh one.
    void start(const std::string& dataDir = "");
    // The same device as the client running now: a restart.
    void restart() { start(client ? client->test.dataDir : ""); }
    virtual void started() {}

    bool ready() const { return shell && network && dialog; }
    // No call of the request layer in flight.
    bool idle() const;
    // Frames until the calls in flight have their answers in.
    void settle();

    kv::Node* find(const std::string& path) const { return client->find(path); }
    bool shown(const std::string& path) const;
    // The text of its input field or text; "<no node PATH>" when there is none.
    std::string textOf(const std::string& path) const;
    // Puts `text` into the input field (as typed; the test fails when there is none).
    void type(const std::string& path, const std::string& text);
    void click(const std::string& path) { client->click(path); }
    bool dialogShown() const;
    std::string dialogText() const;
    std::vector<RecordedRequest> callsTo(const std::string& key) const { return kvtest::callsTo(server, key); }

    ReplyScript script;
    ScriptedHttpServer server;
    kv::CurlHttpClient http;
    std::unique_ptr<HeadlessClient> client;
    GameManager* shell = nullptr;
    NetworkManager* network = nullptr;
    DynamicViewController* dialog = nullptr;
    // What the start-up played; the recorder is emptied after it.
    std::vector<std::string> startSounds;
};

}  // namespace kvtest
