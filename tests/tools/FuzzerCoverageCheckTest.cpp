// The fuzzer coverage check of tools/check_fuzzer_coverage.cmake on small trees: a reply reader
// left out of the fuzzer fails it, naming the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means that the check did not start or gave no exit status.
struct CheckRun {
    int status = -1;
    std::string output;
};

using Tree = std::vector<std::pair<std::string, std::string>>;

// The check on a tree of `files` (path below the repository -> text).
CheckRun check(const Tree& files)
{
    // A fresh folder for each run keeps one tree's files from reaching another's result.
    std::string root = kvtest::makeTempDir("karvost-fuzz-coverage");
    for (const auto& [path, text] : files) {
        fs::path file = fs::path(root) / path;
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the check starts.
        std::ofstream(file) << text;
    }
    // CMake needs the -D definition ahead of -P for the script to see it.
    auto child = kvtest::ChildProcess::start(
        KARVOST_CMAKE,
        {"-DSOURCE_DIR=" + root, "-P", std::string(KARVOST_SOURCE_DIR) + "/tools/check_fuzzer_coverage.cmake"}, {});
    if (!child) return {};
    child->closeInput();
    auto status = child->wait(60);
    // Both streams are joined because CMake splits its messages between them, and the tests search
    // for text in either.
    return {status.value_or(-1), child->output() + child->errors()};
}

const char* kReaderHeader = "#pragma once\nstruct Hull { explicit Hull(const kv::JsonValue& object); };\n";
// Takes a JsonValue just as a reader does, but derives from kv::Behaviour; the tests expect the
// check to leave it out.
const char* kController =
    "#pragma once\nclass HullView : public kv::Behaviour {\n  void onReply(const kv::JsonValue& reply);\n};\n";

// A client with one record reader, one controller and one reader used only by the first.
Tree client(const std::string& fuzzSources, const std::string& fuzzMain)
{
    // Four headers here mention a JsonValue parameter, but only Hull and Field should count as
    // readers. HullView is a controller and JsonValue is the value type itself.
    return {
        {"src/shell/Hull.h", kReaderHeader},
        {"src/shell/Hull.cpp", "#include \"shell/Hull.h\"\n#include \"shell/Field.h\"\nint a = Field::of(1);\n"},
        {"src/shell/Field.h", "#pragma once\nstruct Field { static int of(const kv::JsonValue& value); };\n"},
        {"src/shell/Field.cpp", "#include \"shell/Field.h\"\n"},
        {"src/economy/HullView.h", kController},
        {"src/economy/HullView.cpp", "#include \"economy/HullView.h\"\n"},
        {"src/platform/JsonValue.h", "#pragma once\nclass JsonValue { JsonValue at(const kv::JsonValue& other); };\n"},
        {"fuzz/CMakeLists.txt", "set(reply_sources\n" + fuzzSources + ")\n"},
        {"fuzz/ReplyFuzzer.cpp", fuzzMain},
    };
}

TEST(FuzzerCoverageCheckTest, EveryReaderBuiltAndUsedPasses)
{
    // The handler names only Hull. Field passes because Hull.cpp, which is built, calls Field::of,
    // hence the expected count of 2.
    CheckRun run = check(client("    src/shell/Hull.cpp\n    src/shell/Field.cpp\n",
                                "#include \"shell/Hull.h\"\nvoid hull(const kv::JsonValue& r) { Hull{r}; }\n"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("2 reply readers, all fuzzed"), std::string::npos) << run.output;
}

TEST(FuzzerCoverageCheckTest, AReaderLeftOutFailsNamingIt)
{
    struct Case {
        const char* what;
        std::string sources;
        std::string main;
        std::string named;
    };
    // Each case breaks one link: Hull.cpp missing from the build list, Hull included but never
    // used, and Field built while its only user, Hull.cpp, is not.
    const Case cases[] = {
        {"its source not built", "    src/shell/Field.cpp\n", "void hull(const kv::JsonValue& r) { Hull{r}; }\n",
         "src/shell/Hull.cpp: a reply reader that fuzz/CMakeLists.txt does not build"},
        {"built, only included", "    src/shell/Hull.cpp\n    src/shell/Field.cpp\n", "#include \"shell/Hull.h\"\n",
         "src/shell/Hull.h: Hull is read by no handler"},
        {"a reader used only by a reader not built", "    src/shell/Field.cpp\n",
         "void hull(const kv::JsonValue& r) {}\n", "src/shell/Field.h: Field is read by no handler"},
    };
    for (const auto& c : cases) {
        CheckRun run = check(client(c.sources, c.main));
        EXPECT_NE(run.status, 0) << c.what << ": " << run.output;
        // A failing status alone could come from a check that never ran, so the message must also
        // name the reader.
        EXPECT_NE(run.output.find(c.named), std::string::npos) << c.what << ": " << run.output;
        // HullView.cpp is in no build list and no handler uses it, so it would show up here if
        // controllers were counted.
        EXPECT_EQ(run.output.find("HullView"), std::string::npos) << c.what << ": a controller is no reader";
    }
}

}  // namespace
