#pragma once

#include <string>

namespace kvs {

// Everything a ChatServer needs; karvost-server fills it from its command line.
struct ChatServerOptions {
    static constexpr const char* defaultDomain = "karvost.localhost";
    static constexpr const char* defaultRoomsDomain = "rooms.karvost.localhost";
    // The configuration template and our plugins, next to each other.
    static std::string defaultFilesDir();

    std::string program = "prosody";
    std::string filesDir = defaultFilesDir();
    // The server's own folder: its configuration, PID file, log and data. Created when absent.
    std::string dataDir;
    // 0 picks a free port; ChatServer::port() tells which.
    int port = 0;
    std::string domain = defaultDomain;
    std::string roomsDomain = defaultRoomsDomain;
    // Where the sign-in plugin asks whether a token belongs to a name: the demo universe's API root,
    // "http://127.0.0.1:PORT/api/" (the universe key and "/" are appended).
    std::string verifyUrl;
    // What the sign-in plugin sends with every question so that the universe answers it
    // (DemoServer::chatSecret). Written into the configuration file only, which only we may read.
    std::string verifySecret;
    int maxOccupants = 3;
    // How often the game session behind every open chat stream is asked about again: a stream
    // outlives its session by at most this long.
    int sessionCheckSeconds = 60;
    // A quick room's match starts this long after its second player came (or when it is full).
    double quickSettleSeconds = 3;
    // What one occupant may say: this many lines a second, in bursts of at most `lineBurst`.
    double linesPerSecond = 3;
    int lineBurst = 8;
    // How long the server may take to answer after it was started.
    double startSeconds = 20;
    // How long a stop waits for the server to end before it kills it. Prosody reads a stop signal
    // only after its start has settled, up to a second after it first answers.
    double stopSeconds = 5;
};

}  // namespace kvs
