// The layer check of tools/check_layers.cmake on small trees with planted includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means there was no exit status: cmake did not start, or wait returned no value. A
// test that expects a failure must therefore also look for its message in output, because -1 alone
// would satisfy "not 0".
struct CheckRun {
    int status = -1;
    std::string output;
};

// The check on a tree of `files` (path below src/ -> text); `uses` replaces the declared list.
CheckRun check(const std::vector<std::pair<std::string, std::string>>& files, const std::string* uses = nullptr)
{
    // Each call gets its own tree, so files planted for one case cannot show up in the next.
    std::string root = kvtest::makeTempDir("karvost-layers");
    for (const auto& [path, text] : files) {
        fs::path file = fs::path(root) / "src" / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The -D definitions must stand before -P, because cmake runs the script with the variables
    // defined up to that point.
    std::vector<std::string> args{"-DSOURCE_DIR=" + root};
    if (uses) args.push_back("-DUSES=" + *uses);
    args.insert(args.end(), {"-P", std::string(KARVOST_SOURCE_DIR) + "/tools/check_layers.cmake"});
    auto child = kvtest::ChildProcess::start(KARVOST_CMAKE, args, {});
    if (!child) return {};
    child->closeInput();
    auto status = child->wait(60);
    // Both streams are joined, since cmake prints status messages to standard output and errors to
    // standard error.
    return {status.value_or(-1), child->output() + child->errors()};
}

// A small client tree whose includes all go down, with the one declared cross use.
std::vector<std::pair<std::string, std::string>> soundTree()
{
    // Of the quoted headers only platform/Node.h is written to the tree. The others are just
    // named, so the check has to judge the include lines without opening their targets. The
    // declared cross use is account/ taking ui/Popup.h.
    return {
        {"platform/Node.h", "#pragma once\n#include <string>\n"},
        {"platform/sdl/Window.cpp", "#include <SDL.h>\n#include \"platform/Node.h\"\n"},
        {"api/Net.cpp", "#include \"api/Net.h\"\n#include \"platform/Node.h\"\n"},
        {"shell/Shell.cpp", "#include \"api/Net.h\"\n"},
        {"ui/Popup.cpp", "#include \"shell/Shell.h\"\n"},
        {"account/Login.cpp", "#include \"ui/Popup.h\"\n#include \"account/Login.h\"\n"},
        {"app/main.cpp", "#include \"account/Login.h\"\n#include \"server/DemoServer.h\"\n"},
    };
}

TEST(LayerCheckTest, ATreeWhoseIncludesGoDownPasses)
{
    CheckRun run = check(soundTree());
    EXPECT_EQ(run.status, 0) << run.output;
    // 7 is the number of entries in soundTree(), so a file added there changes this text.
    EXPECT_NE(run.output.find("layer check: 7 files"), std::string::npos) << run.output;
}

TEST(LayerCheckTest, APlantedIncludeThatBreaksARuleFailsNamingFileAndHeader)
{
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // The first three rows climb the layers, the fourth takes an SDL header outside platform/sdl/,
    // the next two use a folder missing from the declared list, and the last reaches the demo
    // server from shell/. The spaces in "#  include" check that this spelling is recognised too.
    const Case cases[] = {
        {"api/Relogin.cpp", "#include \"shell/GameManager.h\"\n",
         "src/api/Relogin.cpp: includes \"shell/GameManager.h\", which climbs from api/ to shell/"},
        {"shell/Rows.cpp", "#  include \"ui/GameViewController.h\"\n",
         "src/shell/Rows.cpp: includes \"ui/GameViewController.h\", which climbs from shell/ to ui/"},
        {"platform/Draw.cpp", "#include \"platform/sdl/Painter.h\"\n",
         "src/platform/Draw.cpp: includes \"platform/sdl/Painter.h\", which climbs from platform/ to platform/sdl/"},
        {"app/Window.h", "#include <SDL_events.h>\n",
         "src/app/Window.h: includes <SDL_events.h>: SDL headers stay in src/platform/sdl/"},
        {"ui/Menu.cpp", "#include \"account/Login.h\"\n",
         "src/ui/Menu.cpp: includes \"account/Login.h\": ui/ may not use account/ (not in the declared list)"},
        {"economy/Row.cpp", "#include \"fleet/Mission.h\"\n",
         "src/economy/Row.cpp: includes \"fleet/Mission.h\": economy/ may not use fleet/ (not in the declared list)"},
        {"shell/Demo.cpp", "#include \"server/DemoServer.h\"\n",
         "src/shell/Demo.cpp: includes \"server/DemoServer.h\": only app/ uses the demo universe"},
    };
    for (const auto& c : cases) {
        // Starting from a tree that passes leaves the planted line as the reason for the failure.
        // fleet/Mission.h includes nothing and breaks no rule itself.
        auto files = soundTree();
        files.emplace_back(c.file, c.text);
        files.emplace_back("fleet/Mission.h", "#pragma once\n");
        CheckRun run = check(files);
        EXPECT_NE(run.status, 0) << c.file;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << "expected: " << c.message << "\ngot:\n"
                                                                 << run.output;
    }
}

TEST(LayerCheckTest, TheDeclaredListAllowsItsEntriesAndRefusesCycles)
{
    auto files = soundTree();
    files.emplace_back("economy/Row.cpp", "#include \"fleet/Mission.h\"\n");
    files.emplace_back("fleet/Mission.cpp", "#include \"ui/Popup.h\"\n");
    // The given list replaces the declared one, so it has to repeat account:ui for soundTree()
    // besides the two uses planted here.
    std::string declared = "account:ui;economy:fleet;fleet:ui";
    CheckRun allowed = check(files, &declared);
    EXPECT_EQ(allowed.status, 0) << allowed.output;

    // The tree obeys account:ui, so the failure comes from the list itself: economy leads to fleet
    // and fleet back to economy.
    std::string cycle = "account:ui;economy:fleet;fleet:economy";
    CheckRun cyclic = check(soundTree(), &cycle);
    EXPECT_NE(cyclic.status, 0);
    EXPECT_NE(cyclic.output.find("declared list: 'economy' reaches itself (a cycle)"), std::string::npos)
        << cyclic.output;

    // shell/ is a layer and not a subsystem folder, so an entry naming it is refused even though
    // ui/ may include shell/ without one.
    std::string core = "account:ui;ui:shell";
    CheckRun intoCore = check(soundTree(), &core);
    EXPECT_NE(intoCore.status, 0);
    EXPECT_NE(intoCore.output.find("'ui:shell' must join two different subsystem folders"), std::string::npos)
        << intoCore.output;
}

}  // namespace
