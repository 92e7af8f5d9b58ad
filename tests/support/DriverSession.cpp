/*
 * Runs the client as a child process and talks to it in a strict exchange of one command line for
 * one answer line. ask carries every exchange up to the closing "quit", and dump and openHomeworld
 * are built on it. The free functions then look things up in a dump already taken, without asking
 * the client again.
 */
#include "support/DriverSession.h"

#include <vector>

#include "support/TestPaths.h"

namespace kvtest {

namespace {

// The seeded commander's name and password are the demo universe's default settings.
constexpr const char* kCommander = "commander";
constexpr const char* kCommanderPassword = "demo-pass-2026";

}  // namespace

// A client that failed to start is not reported here; it leaves m_client null, and every later ask
// answers "<not running>".
DriverSession::DriverSession(const std::string& name) : dataDir(makeTempDir(name) + "/data")
{
    m_client =
        ChildProcess::start(binaryDir() + "/src/karvost",
                            {"--headless", "--demo", "--data-dir", dataDir, "--script", "-"}, ChildProcess::headless());
}

DriverSession::~DriverSession()
{
    if (!m_client) return;
    m_client->writeLine("quit");
    // The wait gives the client time to quit by itself and kills it if the limit passes.
    m_client->wait(kRunLimit);
}

std::string DriverSession::ask(const std::string& command)
{
    if (!m_client || !m_client->writeLine(command)) return "<not running>";
    return m_client->readLine(kRunLimit).value_or("<no answer>");
}

nlohmann::json DriverSession::dump(const std::string& path)
{
    nlohmann::json parsed = nlohmann::json::parse(ask("dump " + path), nullptr, false);
    return parsed.is_discarded() ? nlohmann::json() : parsed;
}

std::string DriverSession::openHomeworld()
{
    const std::vector<std::string> steps = {
        "waitfor loginView visible 30",
        std::string("type username ") + kCommander,
        std::string("type password ") + kCommanderPassword,
        "click login",
        "waitfor gameView visible 30",
        // A row can be tapped once it has filled itself in.
        "waitfor PlanetList/Content/Planet[1]/PlanetInfoHolder/PlanetInfo/NamePlate/PlanetName text^=Homeworld 30",
        "click PlanetList/Content/Planet[1]",
        "waitfor planetView visible 10",
    };
    // Each step relies on the one before, so the first answer other than "ok" stops the run and is
    // returned with its command and the client's error output.
    for (const auto& step : steps) {
        std::string answer = ask(step);
        if (answer != "ok") return step + " -> " + answer + "\n" + errors();
    }
    return {};
}

// Goes down one name per round: "Window/textUI" looks for "Window", then for "textUI" among its
// children. Of children with the same name the first is taken. The result points into node, so the
// dump must outlive it.
const nlohmann::json* dumpChild(const nlohmann::json& node, const std::string& path)
{
    const nlohmann::json* at = &node;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const nlohmann::json* next = nullptr;
        if (at->contains("children"))
            for (const auto& c : (*at)["children"])
                if (c["name"] == name) {
                    next = &c;
                    break;
                }
        if (!next) return nullptr;
        at = next;
        // No further slash means that was the last name, so at is the node asked for.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return at;
}

bool dumpShown(const nlohmann::json& node, const std::string& path)
{
    const nlohmann::json* found = dumpChild(node, path);
    return found && (*found)["shown"] == true;
}

std::string dumpText(const nlohmann::json& node, const std::string& path)
{
    const nlohmann::json* found = dumpChild(node, path);
    return found && found->contains("text") ? (*found)["text"].get<std::string>() : "<none>";
}

}  // namespace kvtest
