#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace kvtest {

// The real client run by the automation driver from standard input (`--headless --demo --script -`)
// against its in-process demo universe, on a data folder of its own: one command a line, one
// answer a line. The client is asked to quit when the session ends.
class DriverSession {
public:
    // Generous: the sanitizer build is several times slower than a plain one.
    static constexpr double kRunLimit = 120;

    explicit DriverSession(const std::string& name);
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    bool started() const { return m_client != nullptr; }
    // The answer line: "ok", "ok <detail>", a dump's JSON, or "error: ...".
    std::string ask(const std::string& command);
    // The dump of a node; a null JSON when the answer is none.
    nlohmann::json dump(const std::string& path);
    // Logs in as the demo universe's seeded commander and opens his homeworld; empty when that
    // worked, else the command and answer that did not.
    std::string openHomeworld();
    // What the client wrote to standard error so far.
    std::string errors() const { return m_client ? m_client->errors() : std::string(); }

    // The data folder; the demo universe's database is demo-universe.db in it.
    const std::string dataDir;

private:
    std::unique_ptr<ChildProcess> m_client;
};

// A node of a dump found by a slash path of child names below it; null when there is none.
const nlohmann::json* dumpChild(const nlohmann::json& node, const std::string& path);
bool dumpShown(const nlohmann::json& node, const std::string& path);
// Its text; "<none>" when there is no such node or it has no text.
std::string dumpText(const nlohmann::json& node, const std::string& path);

}  // namespace kvtest
