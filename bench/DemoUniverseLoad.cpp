// The demo universe's own figures, measured on the real karvost-server program with wrk as the load
// generator (Debian's package), each printed as min / median / max over several runs beside its goal:
// - an authorised read (the planet list, the ranking) against a static file of the same size served
//   by the same server, 8 connections: the read's requests per second over the file's (goal >= 30 %);
// - the 99th percentile latency of the planet list at 64 connections (goal <= 20 ms);
// - 64 logins at once: the server's peak memory (goal < 600 MB) and the median latency of other
//   calls meanwhile (goal < 5 ms);
// - DemoServer::start() on a database that exists already, the demo's own share of `karvost --demo`
//   starting (the whole client's start is timed from outside: server/README.md).
// Usage: bench_DemoUniverseLoad [RUNS] (default 5). Not part of the test run.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "server/DemoServer.h"
#include "server/ServerOptions.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The zeros are what a figure shows when none of its runs gave a value.
struct Spread {
    double min = 0, median = 0, max = 0;
};

// For an even count the median is the upper of the two middle values: ten values give index 5, the
// sixth smallest.
Spread spreadOf(std::vector<double> values)
{
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// The goal is printed as text and compared with nothing. Flushing makes each line appear as soon
// as it is measured, even when the output goes to a pipe or a file.
void report(const std::string& figure, const std::string& goal, const Spread& spread, const std::string& unit)
{
    std::printf("%-58s %-10s min %9.2f  median %9.2f  max %9.2f %s\n", figure.c_str(), goal.c_str(), spread.min,
                spread.median, spread.max, unit.c_str());
    std::fflush(stdout);
}

// karvost-server as a child process on a port of its own choosing.
class ServerProcess {
public:
    // Returns once the server has printed its first line or has ended. If it could not start,
    // url() stays empty.
    explicit ServerProcess(const std::string& dbPath, const std::string& imageDir)
    {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // In the child, standard output becomes the pipe, through which the parent learns the
            // address, and standard error is discarded so that logging does not mix with the
            // figures.
            dup2(out[1], STDOUT_FILENO);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            close(out[0]);
            // Port 0 lets the system pick a free port, so several servers can follow each other
            // without clashing. The program's path appears twice, as the file to run and as its
            // own first argument, and the list must end in a null pointer of type char*.
            execl(KARVOST_SERVER_PROGRAM, KARVOST_SERVER_PROGRAM, "--port", "0", "--db", dbPath.c_str(), "--images",
                  imageDir.c_str(), static_cast<char*>(nullptr));
            // Reached only when the program could not be run. _exit() leaves without the parent's
            // exit handlers and without writing out buffers copied by fork().
            _exit(127);
        }
        // The parent must give up its copy of the write end. Otherwise the read below would never
        // see the end of the pipe if the child died without printing a line.
        close(out[1]);
        std::string line;
        // Read byte by byte up to the first line break, which is also the wait for the server to
        // come up.
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        // Everything from here to the end of the line is taken as the address, so the server's
        // line has to end with it.
        auto at = line.find("http://");
        if (at != std::string::npos) url_ = line.substr(at);
    }
    ~ServerProcess()
    {
        // pid_ is still -1 when the pipe or the fork failed, and kill() with -1 would signal every
        // process the user is allowed to signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waiting for the end frees the database file before another server opens it, and
            // leaves no zombie behind.
            waitpid(pid_, nullptr, 0);
        }
    }

    const std::string& url() const { return url_; }
    // The peak resident memory of the process so far, in MB.
    double peakMegabytes() const
    {
        // Must be read while the process is alive, as the entry vanishes with it.
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            // The kernel gives the figure in kB after a six-character label; stod skips the blanks
            // and stops at the unit. 262144 kB become 256 MB.
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
        }
        return 0;
    }

private:
    pid_t pid_ = -1;
    std::string url_;
};

// Returns what the command prints to standard output, or nothing if it could not be started. The
// exit status is dropped, so callers judge by the text.
std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    return output;
}

// wrk chooses the unit by size: 850us becomes 0.85 and 1.2s becomes 1200, while milliseconds pass
// through.
double toMilliseconds(double value, const std::string& unit)
{
    if (unit == "us") return value / 1000;
    if (unit == "s") return value * 1000;
    return value;
}

struct WrkResult {
    double requestsPerSecond = 0;
    double p99Milliseconds = 0;
    bool clean = false;
};

// One wrk run; `script` sets the method, body and headers of every request.
WrkResult wrk(const std::string& url, const std::string& script, int connections, int seconds)
{
    // wrk refuses to run with more threads than connections. 8 connections get 8 threads, and 64
    // also get 8, with 8 connections each.
    int threads = std::min(connections, 8);
    // The address is quoted because the & in the queries would otherwise end the shell command.
    // Errors are merged into the output so that they can be printed with it.
    std::string output = run("wrk --latency -t" + std::to_string(threads) + " -c" + std::to_string(connections) +
                             " -d" + std::to_string(seconds) + "s -s " + script + " '" + url + "' 2>&1");
    WrkResult result;
    std::smatch match;
    if (std::regex_search(output, match, std::regex(R"(Requests/sec:\s+([0-9.]+))")))
        result.requestsPerSecond = std::stod(match[1]);
    // The line break in front ties the match to the 99% line of the latency table. The second
    // group is the unit.
    if (std::regex_search(output, match, std::regex(R"(\n\s+99%\s+([0-9.]+)(us|ms|s)\b)")))
        result.p99Milliseconds = toMilliseconds(std::stod(match[1]), match[2]);
    // wrk prints these two phrases only when requests failed. Such a run is shown on standard
    // error, and the callers leave it out of their figures.
    result.clean = output.find("Non-2xx") == std::string::npos && output.find("Socket errors") == std::string::npos;
    if (!result.clean) std::cerr << output;
    return result;
}

// The file is closed when the function returns, so it is complete before wrk opens it. The body is
// placed between Lua quotes as it is and must therefore hold no quotes, backslashes or line
// breaks.
std::string writeScript(const fs::path& dir, const std::string& name, const std::string& method,
                        const std::string& body, const std::string& token)
{
    fs::path path = dir / (name + ".lua");
    std::ofstream lua(path);
    lua << "wrk.method = \"" << method << "\"\n";
    if (!body.empty()) {
        lua << "wrk.body = \"" << body << "\"\n";
        lua << "wrk.headers[\"Content-Type\"] = \"application/x-www-form-urlencoded\"\n";
    }
    // The same header, colon included, as the direct calls in this program send. The static file
    // is fetched with an empty token and so without it.
    if (!token.empty()) lua << "wrk.headers[\"Authorization\"] = \"Basic: " << token << "\"\n";
    return path.string();
}

// An empty result means that the call failed or that the reply held no token; a body that is not
// JSON throws.
std::string login(httplib::Client& client, const std::string& user, const std::string& password)
{
    // httplib adds these to the query that the path already has.
    httplib::Params params = {{"user", user}, {"pass", password}, {"game_id", "andromeda"}, {"world_id", "1"}};
    auto result = client.Get("/api/andromeda/?method=auth_login", params, {});
    if (!result) return {};
    return nlohmann::ordered_json::parse(result->body).value("token", "");
}

// The name serves both as the script's file name and as the label in the report.
struct Read {
    const char* name;
    std::string query;
    std::string method;
    // Empty for a GET, whose game and world are in the query; the POST sends them here as a form.
    std::string body;
    // The number of the picture of the same size.
    int picture;
};

const std::vector<Read>& reads()
{
    // tailLatency() takes the first entry as the planet list, so the order matters. The picture
    // numbers must differ, as each names a file.
    static const std::vector<Read> list = {
        {"planets", "/api/andromeda/?method=Player_Planets_Fetch&game_id=andromeda&world_id=1", "GET", "", 1},
        {"ranking", "/api/andromeda/?method=Dev_Ranking", "POST", "game_id=andromeda&world_id=1", 2},
    };
    return list;
}

// Anything but a 200 reply counts as no reply.
std::optional<std::string> replyOf(httplib::Client& client, const Read& read, const std::string& token)
{
    httplib::Headers headers = {{"Authorization", "Basic: " + token}};
    auto reply = read.method == "GET"
                     ? client.Get(read.query, headers)
                     : client.Post(read.query, headers, read.body, "application/x-www-form-urlencoded");
    if (!reply || reply->status != 200) return std::nullopt;
    return reply->body;
}

// The yardsticks: pictures of the replies' sizes, which the server reads at its start and then
// serves from memory.
void writeYardsticks(const ServerProcess& server, const fs::path& imageDir, const std::string& token)
{
    httplib::Client client(server.url());
    for (const auto& read : reads()) {
        // The reply's bytes are written under a picture's name; only their number matters, not
        // that they form no image. The temporary stream closes at the end of the statement. A
        // failed read writes no file, and the comparison then reports that.
        if (auto body = replyOf(client, read, token))
            std::ofstream(imageDir / (std::to_string(read.picture) + ".png"), std::ios::binary) << *body;
    }
}

void readsAgainstAStaticFile(const ServerProcess& server, const fs::path& dir, const std::string& token, int runs)
{
    httplib::Client client(server.url());
    for (const auto& read : reads()) {
        // Fetched again for its size, which is printed beside the file's, so that a reply that has
        // changed since the file was written can be seen.
        auto body = replyOf(client, read, token);
        std::string file = "/images/commander/" + std::to_string(read.picture) + ".png";
        auto picture = client.Get(file);
        if (!body || !picture || picture->status != 200) {
            std::cerr << read.name << ": no reply or no static file\n";
            continue;
        }
        std::string readScript = writeScript(dir, read.name, read.method, read.body, token);
        std::string fileScript = writeScript(dir, std::string(read.name) + "-file", "GET", "", "");
        std::vector<double> ratios, readRates, fileRates;
        for (int i = 0; i < runs; ++i) {
            // The read and the file take turns, so a slow change in the machine's load touches
            // both sides of a ratio alike. With 12,000 reads and 30,000 files a second the ratio
            // is 40 %.
            WrkResult game = wrk(server.url() + read.query, readScript, 8, 3);
            WrkResult still = wrk(server.url() + file, fileScript, 8, 3);
            // A pair counts only when both halves went well; a file rate of zero would also make
            // the division meaningless.
            if (!game.clean || !still.clean || still.requestsPerSecond == 0) continue;
            readRates.push_back(game.requestsPerSecond);
            fileRates.push_back(still.requestsPerSecond);
            ratios.push_back(100 * game.requestsPerSecond / still.requestsPerSecond);
        }
        std::string sizes =
            " (" + std::to_string(body->size()) + " B, file " + std::to_string(picture->body.size()) + " B)";
        report(std::string("authorised ") + read.name + " vs static file, 8 conn", ">= 30", spreadOf(ratios), "%");
        report(std::string("  ") + read.name + " requests/s" + sizes, "", spreadOf(readRates), "/s");
        report("  static file requests/s", "", spreadOf(fileRates), "/s");
    }
}

void tailLatency(const ServerProcess& server, const fs::path& dir, const std::string& token, int runs)
{
    std::string script = writeScript(dir, "planets64", "GET", "", token);
    const std::string planets = server.url() + reads().front().query;
    // A first second opens the 64 connections and the workers' database connections.
    wrk(planets, script, 64, 1);
    std::vector<double> p99;
    for (int i = 0; i < runs; ++i) {
        WrkResult result = wrk(planets, script, 64, 3);
        // Each value is the 99th percentile of one three-second run, so the spread shows how that
        // percentile varies between runs.
        if (result.clean) p99.push_back(result.p99Milliseconds);
    }
    report("planets p99 latency, 64 connections", "<= 20", spreadOf(p99), "ms");
}

void loginsUnderLoad(const fs::path& dir, const std::string& password, int runs)
{
    std::vector<double> peaks, medians;
    for (int i = 0; i < runs; ++i) {
        // A new server and database for each run, because the peak memory covers the whole life of
        // a process: a shared server would carry the highest peak into all later runs.
        fs::path db = dir / ("logins-" + std::to_string(i) + ".sqlite");
        ServerProcess server(db.string(), (dir / "images").string());
        if (server.url().empty()) return;
        httplib::Client probe(server.url());
        // One login ahead of the crowd gives the background reader its token.
        std::string token = login(probe, kvs::ServerOptions::defaultDemoUser, password);
        std::atomic<bool> done{false};
        std::vector<double> latencies;
        // This thread asks for the planet list without pause while the logins run. It alone writes
        // to latencies, which is read only after it has been joined, so the vector needs no lock.
        std::thread other([&] {
            httplib::Client client(server.url());
            httplib::Headers headers = {{"Authorization", "Basic: " + token}};
            while (!done) {
                auto start = Clock::now();
                auto reply =
                    client.Get("/api/andromeda/?method=Player_Planets_Fetch&game_id=andromeda&world_id=1", headers);
                if (reply && reply->status == 200)
                    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        });
        std::vector<std::thread> logins;
        std::atomic<int> succeeded{0};
        for (int n = 0; n < 64; ++n) {
            // Each thread has a client of its own, hence its own connection, so the logins really
            // do arrive together.
            logins.emplace_back([&] {
                httplib::Client client(server.url());
                // Logins that arrive together may have to wait for one another, so the last reply
                // can take much longer than that of a single call.
                client.set_read_timeout(60, 0);
                if (!login(client, kvs::ServerOptions::defaultDemoUser, password).empty()) ++succeeded;
            });
        }
        // The logins are joined before the flag is set, so the reader keeps measuring until the
        // last one is answered.
        for (auto& thread : logins) thread.join();
        done = true;
        other.join();
        // A shortfall is only announced; the run's figures are still used.
        if (succeeded != 64) std::cerr << "only " << succeeded << " of 64 logins succeeded\n";
        // Taken here because the server is stopped at the end of this loop body.
        peaks.push_back(server.peakMegabytes());
        // One median per run goes into the report, so its min and max are the best and worst runs,
        // not single calls.
        medians.push_back(spreadOf(latencies).median);
    }
    report("64 logins at once: the server's peak memory", "< 600", spreadOf(peaks), "MB");
    report("  meanwhile, median latency of the planet list", "< 5", spreadOf(medians), "ms");
}

void demoStart(const fs::path& dir, int runs)
{
    kvs::ServerOptions options;
    options.dbPath = (dir / "start.sqlite").string();
    {
        // Creates the database and shuts its server down again, so that the timed starts below
        // find an existing one.
        kvs::DemoServer first(options);
        if (!first.start()) return;
    }
    std::vector<double> times;
    // Twice the number of runs, ten by default. Only start() is timed: the server is constructed
    // before the clock starts and destroyed after it is read.
    for (int i = 0; i < runs * 2; ++i) {
        kvs::DemoServer server(options);
        auto start = Clock::now();
        if (!server.start()) return;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    report("DemoServer::start() on an existing database", "", spreadOf(times), "ms");
}

}  // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, and max raises that to 1.
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // DemoServer also runs inside this program, and its ordinary log lines would break up the
    // table.
    spdlog::set_level(spdlog::level::warn);
    // The shell prints the program's path if it finds it and nothing otherwise.
    if (run("command -v wrk").empty()) {
        std::cerr << "wrk is missing: apt-get install wrk\n";
        return 1;
    }
    // The process id keeps two runs at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("kvs-load-" + std::to_string(getpid()));
    fs::create_directories(dir / "images");
    {
        fs::path db = dir / "load.sqlite";
        std::string token;
        {
            // This first server only hands out the token and the replies whose sizes the files
            // copy. Its scope ends before the next start, so the database is released by then.
            ServerProcess sizing(db.string(), (dir / "images").string());
            httplib::Client client(sizing.url());
            token = login(client, kvs::ServerOptions::defaultDemoUser, kvs::ServerOptions::defaultDemoPassword);
            writeYardsticks(sizing, dir / "images", token);
        }
        // The same database, so the token stays valid; this start reads the pictures.
        ServerProcess server(db.string(), (dir / "images").string());
        readsAgainstAStaticFile(server, dir, token, runs);
        tailLatency(server, dir, token, runs);
    }
    // The server above has been stopped by the end of its scope and takes no processor time from
    // these figures.
    loginsUnderLoad(dir, kvs::ServerOptions::defaultDemoPassword, runs);
    demoStart(dir, runs);
    // All servers have ended by now, so no database in the directory is still in use.
    fs::remove_all(dir);
    return 0;
}
