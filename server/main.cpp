// karvost-server: the demo universe as its own program. Serves until SIGINT or SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include <pthread.h>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "server/DemoServer.h"
#include "server/ServerOptions.h"
#include "server/chat/ChatCommandLine.h"
#include "server/core/InstallLayout.h"
#include "server/core/UniverseTable.h"

namespace {

// Standard output carries only the "listening" line, so the log goes to standard error.
void useStandardErrorLog() {
    // Flushing from info level on puts each such line out at once, not when a buffer fills or the
    // program ends.
    auto logger = spdlog::stderr_color_mt("karvost-server");
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(std::move(logger));
}

// Blocked in every thread (the server's threads inherit the mask), then awaited by main alone.
sigset_t stopSignals() {
    sigset_t signals;
    // sigaddset needs a set that was initialised first.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// The pictures of the asset folder named by KARVOST_ASSETS (as the client finds its assets), else
// of the tree the program lies in.
std::string defaultImageDir() {
    const char* assets = std::getenv("KARVOST_ASSETS");
    // A variable set to the empty string counts as unset.
    std::string dir = assets && *assets ? assets : kvs::InstallLayout::assetDir();
    // An unknown folder stays empty; appending to it would name a path at the root of the file
    // system.
    return dir.empty() ? "" : dir + "/images/commander";
}

}  // namespace

int main(int argc, char** argv) {
    kvs::ServerOptions options;
    std::string universesFile;
    CLI::App app{"karvost-server: the Karvost demo universe on 127.0.0.1"};
    app.set_version_flag("--version", "karvost-server " + kvs::InstallLayout::version());
    app.add_option("--port", options.port, "TCP port (0 = any free port)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--db", options.dbPath, "SQLite database file, created when absent")->required();
    app.add_option("--demo-user", options.demoUser, "Name of the demo player in every world (empty: none)")
        ->capture_default_str();
    app.add_option("--demo-pass", options.demoPassword, "Password of the demo player")->capture_default_str();
    app.add_option("--purchase-token", options.purchaseToken,
                   "The word a credit purchase must carry (the client's purchaseToken)")
        ->capture_default_str();
    // Set before the option is added, so the help shows the folder found and a given option
    // replaces it.
    options.imageDir = defaultImageDir();
    app.add_option("--images", options.imageDir, "Folder of the commander ship pictures <n>.png")
        ->capture_default_str();
    // The option counts minutes while the limit counts seconds: a limit of 1800 is offered as 30.
    // The value is written back after parsing.
    int sessionMinutes = static_cast<int>(options.limits.sessionIdle.count() / 60);
    app.add_option("--session-idle-minutes", sessionMinutes,
                   "Minutes a login session may go unused before it ends")
        ->capture_default_str()
        ->check(CLI::Range(1, 10 * 24 * 60));
    app.add_option("--universes", universesFile,
                   "JSON file with the universe table: [{\"key\", \"name\", \"worlds\": [1, ...]}, ...] "
                   "(default: the seven built-in universes)")
        ->check(CLI::ExistingFile);
    kvs::ChatCommandLine chat;
    chat.addOptions(app);
    // Leaves main here on --help, --version or a bad argument, before the server is built.
    CLI11_PARSE(app, argc, argv);

    options.limits.sessionIdle = std::chrono::minutes(sessionMinutes);
    useStandardErrorLog();
    // Without the option the table in ServerOptions stays as it is. A file that fails to load ends
    // the program instead of falling back to that table.
    if (!universesFile.empty()) {
        std::string error;
        auto table = kvs::UniverseTable::load(universesFile, error);
        if (!table) {
            spdlog::error("universe table: {}", error);
            return 1;
        }
        options.universes = std::move(*table);
    }

    // Must come before the server is built: a thread started earlier would keep the signals
    // unblocked, and one delivered there would end the process without the stops below.
    sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    kvs::DemoServer server(std::move(options));
    chat.prepare(server);
    if (!server.start()) return 1;
    // std::endl flushes, so a program reading the output through a pipe gets the address before
    // main goes to sleep.
    std::cout << "karvost-server listening on " << server.baseUrl() << std::endl;
    chat.start(server, std::cout);

    int received = 0;
    // A blocked signal stays pending, so a SIGTERM that arrived during the start is taken here at
    // once.
    sigwait(&signals, &received);
    spdlog::info("signal {}: stopping", received);
    // The chat was started last and stops first, while the server still runs.
    chat.stop();
    server.stop();
    return 0;
}
