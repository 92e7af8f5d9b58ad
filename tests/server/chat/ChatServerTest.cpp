/*
 * Runs ChatServer against a real prosody child in a temporary data folder and follows it from
 * start to stop. What the object reports (running(), port(), ready()) is held against what shows
 * from outside: the PID file, a probe of the port and a lookup of processes by the config file's
 * path. start() returns once the outcome is known, startInBackground() leaves it to the ready()
 * future, and reserve() settles only the port until launch(). stop() has the child gone when it
 * returns, while requestStop() does not wait. The last test signals the whole server program
 * instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "server/chat/ChatServer.h"
#include "support/ChildProcess.h"
#include "support/TestPaths.h"

namespace {

using kvs::ChatServer;

// Program, port and start time keep their defaults; the tests that need others set them on the
// returned copy.
kvs::ChatServerOptions optionsIn(const std::string& dir)
{
    kvs::ChatServerOptions options;
    options.dataDir = dir;
    options.verifyUrl = "http://127.0.0.1:9/api/";
    return options;
}

// The number stays 0 when the file is missing, so a caller must rule out 0 before taking the
// result for a process.
int pidFile(const std::string& dir)
{
    std::ifstream in(dir + "/prosody.pid");
    int pid = 0;
    in >> pid;
    return pid;
}

TEST(ChatServerTest, StartsItsOwnChildThatAnswersAndStopsItByItsId)
{
    std::string dir = kvtest::makeTempDir("kv-chat-server");
    ChatServer chat(optionsIn(dir));
    ASSERT_TRUE(chat.start()) << "is prosody installed? scripts/setup installs it";
    int pid = chat.pid();
    EXPECT_GT(pid, 0);
    EXPECT_EQ(pidFile(dir), pid) << "the PID file names our own child";
    EXPECT_TRUE(ChatServer::streamAnswers(chat.port(), "karvost.localhost", 2));
    EXPECT_TRUE(std::filesystem::exists(dir + "/prosody.cfg.lua"));

    // Read before stop(), after which port() is 0: the last probe needs the number the child
    // served on.
    int port = chat.port();
    chat.stop();
    EXPECT_FALSE(chat.running());
    // Signal 0 delivers nothing and only asks whether the process exists. A child that ended but
    // was not yet waited for still counts as existing, so this also shows that stop() collected
    // it.
    EXPECT_NE(::kill(pid, 0), 0) << "the child is gone";
    EXPECT_FALSE(ChatServer::streamAnswers(port, "karvost.localhost", 0.2));
}

TEST(ChatServerTest, StartsInTheBackgroundOnThePortItToldAtOnceFromARelativeFolder)
{
    std::string dir = kvtest::makeTempDir("kv-chat-background");
    // As a command line gives it; the server must not take it from its own data folder.
    ChatServer chat(optionsIn(std::filesystem::relative(dir).string()));
    ASSERT_TRUE(chat.startInBackground()) << "is prosody installed? scripts/setup installs it";
    int port = chat.port();
    EXPECT_GT(port, 0) << "the port is known before the server answers";
    ASSERT_TRUE(chat.ready().valid());
    // get() blocks until the background start has its outcome; only then are the PID file and the
    // probe below meaningful.
    ASSERT_TRUE(chat.ready().get());
    EXPECT_EQ(chat.port(), port) << "the port told is the one served";
    // Looked up under the name makeTempDir gave, so the match shows that the relative folder led
    // to the same place.
    EXPECT_EQ(pidFile(dir), chat.pid());
    EXPECT_TRUE(ChatServer::streamAnswers(port, "karvost.localhost", 2));
}

TEST(ChatServerTest, AStopWhileItStartsEndsTheChildAndNobodyWaitsForIt)
{
    // Normalising changes the path's spelling, not the folder. The lookup at the end goes by that
    // text, and an empty result says something only if the child was given the same spelling.
    std::string dir = std::filesystem::path(kvtest::makeTempDir("kv-chat-early-stop")).lexically_normal().string();
    ChatServer chat(optionsIn(dir));
    ASSERT_TRUE(chat.startInBackground());
    chat.stop();
    // A wait of zero seconds merely polls: the future must be settled by the time stop() returns.
    // Its value is left open, as the start may have succeeded just before.
    EXPECT_EQ(chat.ready().wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_FALSE(chat.running());
    EXPECT_EQ(chat.port(), 0);
    EXPECT_TRUE(kvtest::ChildProcess::runningWith(dir + "/prosody.cfg.lua").empty()) << "no chat server left";
}

TEST(ChatServerTest, AStopAskedForEndsTheChildWhileTheCallerGoesOn)
{
    std::string dir = std::filesystem::path(kvtest::makeTempDir("kv-chat-asked")).lexically_normal().string();
    ChatServer chat(optionsIn(dir));
    ASSERT_TRUE(chat.start());
    int pid = chat.pid();
    // Held, the child cannot end: the ask returns without waiting for it, however loaded the machine.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    chat.requestStop();
    EXPECT_TRUE(chat.running()) << "nothing waited for the child";
    // A process held by SIGSTOP still exists, so signal 0 finds it.
    EXPECT_EQ(::kill(pid, 0), 0);
    ::kill(pid, SIGCONT);
    // It ends on the signal, or is killed after stopSeconds: either way within this bound.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (chat.running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(chat.running()) << "the child ended without stop()";
    // The child has already ended by itself here, so stop() has only the object's state left to
    // clear.
    chat.stop();
    EXPECT_EQ(chat.port(), 0);
    EXPECT_TRUE(kvtest::ChildProcess::runningWith(dir + "/prosody.cfg.lua").empty()) << "no chat server left";
}

TEST(ChatServerTest, AReservedServerStartsOnlyAtLaunchOnThePortItToldBefore)
{
    std::string dir = std::filesystem::path(kvtest::makeTempDir("kv-chat-reserved")).lexically_normal().string();
    ChatServer chat(optionsIn(dir));
    ASSERT_TRUE(chat.reserve());
    int port = chat.port();
    EXPECT_GT(port, 0);
    ASSERT_TRUE(chat.ready().valid());
    // A timeout means the outcome is still pending; a start that had succeeded or failed by itself
    // would give ready.
    EXPECT_EQ(chat.ready().wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "nothing starts before launch()";
    EXPECT_TRUE(kvtest::ChildProcess::runningWith(dir + "/prosody.cfg.lua").empty());
    chat.launch();
    chat.launch();  // a second launch changes nothing
    ASSERT_TRUE(chat.ready().get());
    EXPECT_EQ(chat.port(), port);
    EXPECT_TRUE(ChatServer::streamAnswers(port, "karvost.localhost", 2));
}

TEST(ChatServerTest, AStopBeforeLaunchEndsTheWaitAndAStartAfterItBeginsAnew)
{
    std::string dir = std::filesystem::path(kvtest::makeTempDir("kv-chat-unlaunched")).lexically_normal().string();
    ChatServer chat(optionsIn(dir));
    ASSERT_TRUE(chat.reserve());
    // Taken before stop(), so that the future examined is the one a waiter already held, whatever
    // ready() returns afterwards.
    auto ready = chat.ready();
    chat.stop();
    ASSERT_EQ(ready.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "whoever waits is told";
    EXPECT_FALSE(ready.get());
    EXPECT_EQ(chat.port(), 0);
    // The stop dropped the reservation, so this launch() has nothing to start. The start() below
    // shows that the object can still be used.
    chat.launch();
    EXPECT_TRUE(kvtest::ChildProcess::runningWith(dir + "/prosody.cfg.lua").empty()) << "a stop forgets it";
    ASSERT_TRUE(chat.start());
    EXPECT_TRUE(ChatServer::streamAnswers(chat.port(), "karvost.localhost", 2));
}

TEST(ChatServerTest, WithoutTheProgramTheChatIsUnavailable)
{
    auto options = optionsIn(kvtest::makeTempDir("kv-chat-missing"));
    options.program = "karvost-no-such-chat-server";
    ChatServer chat(options);
    EXPECT_FALSE(chat.start());
    EXPECT_FALSE(chat.startInBackground());
    // Waiting on a future without a shared state is undefined, so a caller has to ask valid()
    // first.
    EXPECT_FALSE(chat.ready().valid()) << "nothing to wait for";
    EXPECT_FALSE(chat.running());
    EXPECT_EQ(chat.port(), 0);
}

TEST(ChatServerTest, ATakenPortIsRefusedNotShared)
{
    ChatServer first(optionsIn(kvtest::makeTempDir("kv-chat-first")));
    ASSERT_TRUE(first.start());
    auto options = optionsIn(kvtest::makeTempDir("kv-chat-second"));
    // The first server already answers on this port, so a probe of the port alone would look like
    // success. The second must still report failure and leave the first one serving.
    options.port = first.port();
    options.startSeconds = 5;
    ChatServer second(options);
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(second.running());
    EXPECT_TRUE(ChatServer::streamAnswers(first.port(), "karvost.localhost", 2));
}

// The program with its chat server, stopped as a terminal or a service manager stops it.
TEST(ChatServerTest, KarvostServerStopsItsChatServerWhenItIsStopped)
{
    std::string dir = kvtest::makeTempDir("kv-chat-program");
    auto server = kvtest::ChildProcess::start(kvtest::binaryDir() + "/server/karvost-server",
                                              {"--port", "0", "--db", dir + "/demo.sqlite"}, {});
    ASSERT_TRUE(server);
    // The first line of output is only waited for; the chat server's line is the second.
    ASSERT_TRUE(server->readLine(30)) << server->errors();
    auto chatLine = server->readLine(30);
    ASSERT_TRUE(chatLine && chatLine->rfind("karvost-server chat on 127.0.0.1:", 0) == 0) << server->errors();
    int pid = pidFile(dir + "/demo.sqlite.chat");
    // With pid 0, kill() would address the test's own process group and succeed, so 0 must stop
    // the test here.
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0);

    ASSERT_EQ(::kill(server->pid(), SIGTERM), 0);
    // Exit code 0 shows that the program handled SIGTERM and ended in order.
    EXPECT_EQ(server->wait(30), 0) << server->errors();
    EXPECT_NE(::kill(pid, 0), 0) << "the chat server is gone";
    EXPECT_EQ(server->errors().find("did not stop"), std::string::npos) << "it stopped when asked:\n"
                                                                        << server->errors();
}

}  // namespace
