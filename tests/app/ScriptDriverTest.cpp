/*
 * Checks the script driver's commands on a small scene with a real scheduler, input router and
 * frame loop, but a fake renderer and a manual clock. Most tests hand single lines to executeLine
 * and compare the one-line answer with what changed in the scene, the clocks or the frame counts;
 * others send whole scripts through runFile or runInteractive. Two clocks take part: the driver's
 * sleeps move the manual clock, and the game clock follows it with a skew that advance increases.
 * Timers run on the game clock, so both waiting and advancing can make them due.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ScriptDriver.h"
#include "platform/FrameLoop.h"
#include "platform/InputRouter.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "support/TestPaths.h"
#include "support/TestPlatform.h"

namespace {

// Counts frames drawn and writes a stand-in file for each screenshot.
class FakeRenderer : public kv::Renderer {
public:
    void draw(kv::Scene&) override { drawn++; }
    bool saveScreenshot(const std::string& path) override
    {
        // A failed write leaves no file and no entry in saved.
        if (failWrites) return false;
        // An ofstream creates no directories, so a file in a subfolder appears only if the driver
        // made the folder first. The result is true even if the open failed, which is why the
        // tests look for the file itself.
        std::ofstream(path) << "frame " << drawn;
        saved.push_back(path);
        return true;
    }
    int drawn = 0;
    bool failWrites = false;
    std::vector<std::string> saved;
};

// The newline that ends the text adds no empty entry, so "a\nb\n" gives two lines; an empty line
// in the middle does count.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A small screen driven through the real frame loop and input router. "Real" time is the test
// platform's manual clock, which the driver's sleeps advance; the game clock is skewed from it.
class ScriptDriverTest : public ::testing::Test {
protected:
    ScriptDriverTest()
    {
        kv::Node& view = scene.root().createChild("view");
        kept.push_back(view.createChild("ok").addButton().onClick.add([this] { clicks++; }));
        view.createChild("off").addButton().setInteractable(false);
        view.createChild("name").addInputField();
        view.createChild("status").addText().setText("Idle");
        // Asks the system to quit as the client itself would, without the script's quit command.
        kept.push_back(view.createChild("close").addButton().onClick.add([this] { test.system.quit(); }));
        later = &view.createChild("later");
        later->setActive(false);
        // The button inside is active itself and hidden only through its parent, so clicking it
        // shows that the driver looks at the ancestors too.
        kv::Node& hidden = scene.root().createChild("hiddenView");
        hidden.setActive(false);
        hidden.createChild("inner").addButton();
    }

    // Passing null gives a driver without a renderer. The sleep function moves the manual clock
    // instead of blocking, so a scripted wait of many seconds passes at once.
    kvapp::ScriptDriver::Parts parts(kv::Renderer* renderer)
    {
        return {scene,       router,   loop,       gameClock,
                test.system, renderer, test.clock, [this](double seconds) { test.clock.advance(seconds); },
                shots};
    }

    kvapp::ScriptDriver::Answer run(const std::string& line) { return driver.executeLine(line); }

    // Members are built in the order they are declared, and the later ones take the earlier ones
    // as arguments: the scheduler needs gameClock, the scene needs platform, and driver needs
    // loop, renderer and shots through parts(). Moving one above what it uses would hand out an
    // object that is not built yet.
    kvtest::TestPlatform test;
    // Reads the manual clock plus a skew: after advancing 3.1 seconds it shows 3.1 while
    // test.clock still shows 0.
    kv::SkewedClock gameClock{test.clock};
    kv::Scheduler scheduler{gameClock};
    kv::Platform platform{gameClock,        scheduler,   *test.http,     *test.preferences, *test.credentials,
                          test.sound,       test.system, test.resources, test.input,        test.games,
                          test.textMeasure, test.window, test.notifier};
    kv::Scene scene{platform};
    kv::InputRouter router{scene, test.input};
    FakeRenderer renderer;
    // Draws with the same renderer the driver gets, so drawn counts the frames of both.
    kv::FrameLoop loop{{scene, scheduler, *test.http, router, test.input, test.system, &renderer, nullptr}};
    std::string shots = kvtest::makeTempDir("karvost-shots");
    kvapp::ScriptDriver driver{parts(&renderer)};
    // Points into the scene, which owns the node; set in the constructor and hidden until a test
    // activates it.
    kv::Node* later = nullptr;
    int clicks = 0;
    // Holds the click connections for as long as the fixture lives. Declared last, it is destroyed
    // before the scene whose buttons it refers to.
    std::vector<kv::Connection> kept;
};

TEST_F(ScriptDriverTest, ClickAndTypeGoThroughTheControls)
{
    auto frames = loop.framesRun();
    EXPECT_EQ(run("click view/ok").line, "ok");
    EXPECT_EQ(run("click ok").line, "ok") << "a unique name is enough";
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(loop.framesRun(), frames + 2) << "one frame after each command";

    auto typed = run("type name Rigel of Orion");
    EXPECT_TRUE(typed.ok);
    EXPECT_EQ(scene.find("name")->inputField()->text(), "Rigel of Orion");

    struct Case {
        const char* line;
        const char* error;
    };
    // An error starts with the path as typed and then quotes the full path of the node it found:
    // "off" becomes 'view/off'. If no node is found, the typed path is quoted instead.
    const Case failures[] = {
        {"click off", "click off: 'view/off' is disabled"},
        {"click hiddenView/inner", "click hiddenView/inner: 'hiddenView/inner' is hidden"},
        {"click status", "click status: 'view/status' has no control to click"},
        {"click ghost", "no node 'ghost'"},
        {"type status hello", "type status: 'view/status' is not an input field"},
        {"type ghost hello", "no node 'ghost'"},
        {"clack ok", "unknown command 'clack'"},
    };
    for (const auto& c : failures) {
        auto answer = run(c.line);
        EXPECT_FALSE(answer.ok) << c.line;
        EXPECT_EQ(answer.line, c.error);
    }
    // Still the two clicks from above: none of the refused commands reached the button.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScriptDriverTest, PathMayStartAtAUniqueName)
{
    kv::Node& list = scene.find("later")->createChild("List");
    // Adds 10 so that these clicks cannot be mistaken for those of the ok button, which add 1. The
    // space in the name shows that a path runs to the end of the line.
    kept.push_back(list.createChild("Item 3").addButton().onClick.add([this] { clicks += 10; }));
    // The list sits under a node that starts hidden, and a click on a hidden node is refused.
    later->setActive(true);
    EXPECT_EQ(run("click later/List/Item 3").line, "ok");
    EXPECT_EQ(run("click view/later/List/Item 3").line, "ok");
    EXPECT_EQ(clicks, 20);
    EXPECT_EQ(run("click later/Nope").line, "no node 'later/Nope'");
}

TEST_F(ScriptDriverTest, AdvanceMovesTheGameClockOnly)
{
    int fired = 0;
    // Due at game time 3: the first advance stops at 2.9, the second reaches 3.1.
    scheduler.invoke(this, 3, [&] { fired++; });
    EXPECT_EQ(run("advance 2.9").line, "ok");
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(run("advance 0.2").line, "ok");
    EXPECT_EQ(fired, 1) << "the frame after advance runs what fell due";
    EXPECT_DOUBLE_EQ(test.clock.now(), 0) << "advance does not wait";
    EXPECT_NEAR(gameClock.now(), 3.1, 1e-9);
}

TEST_F(ScriptDriverTest, WaitRunsFramesForThatRealTime)
{
    // Taken before the command, so that only the frames of this wait are counted.
    auto frames = loop.framesRun();
    EXPECT_EQ(run("wait 1").line, "ok");
    EXPECT_GE(test.clock.now(), 1.0);
    // The wait may overshoot by 0.05 s, which is three frames at 60 a second.
    EXPECT_LT(test.clock.now(), 1.05);
    EXPECT_NEAR(static_cast<double>(loop.framesRun() - frames), 60, 2) << "60 frames a second";
    EXPECT_EQ(renderer.drawn, 1) << "an unchanged scene is drawn once";
}

TEST_F(ScriptDriverTest, WaitForReturnsWhenTrueAndGivesUpAtTheTimeout)
{
    // The driver's sleeps move the manual clock and the game clock with it, so this timer falls
    // due in the middle of the waitfor below.
    scheduler.invoke(this, 2, [&] { later->setActive(true); });
    EXPECT_EQ(run("waitfor later visible 5").line, "ok");
    EXPECT_GE(test.clock.now(), 2.0);
    EXPECT_LT(test.clock.now(), 2.1) << "returns as soon as it holds";

    double before = test.clock.now();
    auto answer = run("waitfor later hidden 1");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.line, "waitfor later hidden: gave up after 1 s; it is visible");
    EXPECT_NEAR(test.clock.now() - before, 1, 0.05);

    // The command below names no timeout, so the default has to be longer than this half second.
    scheduler.invoke(this, 0.5, [&] { scene.find("status")->text()->setText("Ready"); });
    EXPECT_EQ(run("waitfor status text=Ready").line, "ok");
    scene.find("status")->text()->setText("two\nlines");
    answer = run("waitfor status text=Ready 0.2");
    EXPECT_EQ(answer.line, "waitfor status text=\"Ready\": gave up after 0.2 s; its text is \"two\\nlines\"")
        << "an answer is always one line";

    // The node does not exist when the command starts; it can be found only because the path is
    // looked up again while waiting.
    scheduler.invoke(this, 1, [&] { later->createChild("row"); });
    EXPECT_EQ(run("waitfor later/row visible 3").line, "ok") << "a node that appears later is found";
    EXPECT_EQ(run("waitfor ghost visible 0.1").line,
              "waitfor ghost visible: gave up after 0.1 s; there is no node 'ghost'");
    EXPECT_EQ(run("waitfor name text=").line, "ok") << "an empty input matches an empty text";
}

TEST_F(ScriptDriverTest, DumpAnswersOneLineOfJson)
{
    run("type name Vega");
    auto answer = run("dump view/name");
    ASSERT_TRUE(answer.ok);
    auto dump = nlohmann::json::parse(answer.line);
    EXPECT_EQ(dump["name"], "name");
    EXPECT_EQ(dump["text"], "Vega");
    // Without a path the dump starts at the root. Its two children are view and hiddenView, so
    // inactive nodes are written as well.
    auto whole = nlohmann::json::parse(run("dump").line);
    EXPECT_EQ(whole["name"], "Canvas");
    EXPECT_EQ(whole["children"].size(), 2u);
    EXPECT_EQ(run("dump ghost").line, "no node 'ghost'");
}

TEST_F(ScriptDriverTest, ScreenshotDrawsAFreshFrameIntoTheGivenPlace)
{
    // Lets any pending change be drawn first, so that the extra frame counted below comes from the
    // screenshot alone.
    run("wait 0");
    int drawn = renderer.drawn;
    auto answer = run("screenshot login.png");
    EXPECT_EQ(answer.line, "ok " + shots + "/login.png");
    EXPECT_EQ(renderer.drawn, drawn + 1) << "drawn again although nothing changed";
    EXPECT_TRUE(std::filesystem::exists(shots + "/login.png"));

    // The fake renderer creates no folders, so the driver must have made both levels before
    // saving.
    EXPECT_TRUE(run("screenshot deeper/still/x.png").ok);
    EXPECT_TRUE(std::filesystem::exists(shots + "/deeper/still/x.png"));
    // An absolute path is used as it stands and not placed under the screenshot directory.
    std::string elsewhere = kvtest::makeTempDir("karvost-abs") + "/abs.png";
    EXPECT_EQ(run("screenshot " + elsewhere).line, "ok " + elsewhere);

    renderer.failWrites = true;
    EXPECT_EQ(run("screenshot bad.png").line, "screenshot: could not write " + shots + "/bad.png");

    // Only this driver lacks a renderer; the loop it shares with the fixture still has one.
    kvapp::ScriptDriver blind(parts(nullptr));
    EXPECT_EQ(blind.executeLine("screenshot x.png").line, "screenshot: nothing is drawn in this run");
}

TEST_F(ScriptDriverTest, FileRunStopsAtTheFirstError)
{
    std::istringstream script("# login test\n\nclick ok\ndump view/ok\nclick ghost\nclick ok\n");
    std::ostringstream out, err;
    EXPECT_EQ(driver.runFile(script, "t.txt", out, err), 1);
    EXPECT_EQ(err.str(), "error: t.txt:5: no node 'ghost'\n");
    auto printed = lines(out.str());
    ASSERT_EQ(printed.size(), 1u) << "only the dump is printed";
    EXPECT_EQ(nlohmann::json::parse(printed[0])["name"], "ok");
    EXPECT_EQ(clicks, 1) << "nothing after the error runs";

    // The click on the missing node would make the run return 1; the 0 below shows that quit stops
    // before it.
    std::istringstream good("click ok\nquit\nclick ghost\n");
    std::ostringstream out2, err2;
    EXPECT_EQ(driver.runFile(good, "g.txt", out2, err2), 0);
    EXPECT_EQ(err2.str(), "");
    EXPECT_EQ(out2.str(), "");
    EXPECT_EQ(clicks, 2);

    std::istringstream noQuit("click ok\n");
    EXPECT_EQ(driver.runFile(noQuit, "n.txt", out2, err2), 0) << "the end of the file is a quit";
}

// Unlike a file run, an error here gets its own answer and the run goes on, still returning 0 at
// the end.
TEST_F(ScriptDriverTest, InteractiveRunAnswersEveryCommandAndGoesOn)
{
    std::istringstream in(
        "click ok\n\n# comment\nclick ghost\ndump ok\nwait 0\nbogus\nscreenshot s.png\nquit\nclick ok\n");
    std::ostringstream out;
    EXPECT_EQ(driver.runInteractive(in, out), 0);
    auto answers = lines(out.str());
    // Ten lines go in and seven answers come out: the blank line and the comment get none, quit is
    // answered, and the click after it is not read as a command.
    ASSERT_EQ(answers.size(), 7u) << out.str();
    EXPECT_EQ(answers[0], "ok");
    EXPECT_EQ(answers[1], "error: no node 'ghost'");
    EXPECT_EQ(nlohmann::json::parse(answers[2])["path"], "view/ok");
    EXPECT_EQ(answers[3], "ok");
    EXPECT_EQ(answers[4], "error: unknown command 'bogus'");
    EXPECT_EQ(answers[5], "ok " + shots + "/s.png");
    EXPECT_EQ(answers[6], "ok");
    EXPECT_EQ(clicks, 1) << "nothing after quit runs";
}

TEST_F(ScriptDriverTest, QuitAskedByTheClientEndsTheScript)
{
    // The first click makes the client ask to quit, so the second command must not run. The run
    // still counts as a success.
    std::istringstream script("click close\nclick ok\n");
    std::ostringstream out, err;
    EXPECT_EQ(driver.runFile(script, "q.txt", out, err), 0);
    EXPECT_EQ(clicks, 0);

    // The quit request of the first script is still set, so this wait ends almost at once instead
    // of after 100 seconds.
    std::istringstream waiting("wait 100\n");
    double before = test.clock.now();
    EXPECT_EQ(driver.runFile(waiting, "w.txt", out, err), 0);
    EXPECT_LT(test.clock.now() - before, 0.1) << "a wait ends when the client quits";
}

}  // namespace

namespace {

// Controls that `set` and `dump` know, on the small screen of ScriptDriverTest.
class ScriptDriverValuesTest : public ScriptDriverTest {
protected:
    // The base constructor has already built the scene and its view, so the form is added as
    // another child of the root.
    ScriptDriverValuesTest()
    {
        kv::Node& form = scene.root().createChild("form");
        kv::Slider& slider = form.createChild("speed").addSlider();
        slider.setRange(10, 100);
        slider.setWholeNumbers(true);
        // Connected after the range is set, so that nothing from the setup lands in changes. The
        // float is written with six decimals, hence "speed 42.000000" in the test.
        kept.push_back(slider.onValueChanged.add([this](float v) { changes.push_back("speed " + std::to_string(v)); }));
        form.createChild("remember").addToggle();
        form.createChild("universe").addDropdown().setOptions({"Andromeda", "Borealis", "Cygnus"});
        form.createChild("secret").addInputField().setPassword(true);
        form.createChild("locked").addSlider().setInteractable(false);
    }
    // An error answer is not JSON, so a dump that fails throws here and fails the test.
    nlohmann::json dumpOf(const std::string& path) { return nlohmann::json::parse(run("dump " + path).line); }

    std::vector<std::string> changes;
};

TEST_F(ScriptDriverValuesTest, SetMovesASliderAndTheDumpShowsIt)
{
    EXPECT_EQ(run("set speed 42.4").line, "ok");
    auto speed = dumpOf("speed");
    EXPECT_EQ(speed["value"], 42) << "whole numbers round";
    EXPECT_EQ(speed["min"], 10);
    EXPECT_EQ(speed["max"], 100);
    EXPECT_EQ(changes, std::vector<std::string>{"speed 42.000000"}) << "as if dragged: listeners hear it";
    EXPECT_EQ(run("set speed 500").line, "ok");
    EXPECT_EQ(dumpOf("speed")["value"], 100) << "kept in the range";

    EXPECT_EQ(run("set remember on").line, "ok");
    EXPECT_EQ(dumpOf("remember")["value"], true);
    // Options are counted from zero: 2 picks Cygnus, the last of the three, and 3 is refused
    // further down.
    EXPECT_EQ(run("set universe 2").line, "ok");
    EXPECT_EQ(dumpOf("universe")["value"], 2);
    EXPECT_EQ(dumpOf("universe")["options"], (nlohmann::json{"Andromeda", "Borealis", "Cygnus"}));
    // Everything after the path is the value, its space included; the dump therefore shows five
    // dots.
    EXPECT_EQ(run("set secret pa ss").line, "ok");
    EXPECT_EQ(scene.find("secret")->inputField()->text(), "pa ss");
    EXPECT_EQ(dumpOf("secret")["text"], "\u2022\u2022\u2022\u2022\u2022") << "a password shows as dots";
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    // The field does begin with "pa", but the command compares the dots and gives up.
    EXPECT_EQ(run("waitfor secret text=pa 0").line.rfind("waitfor secret text=\"pa\": gave up", 0), 0u)
        << "waitfor sees what the dump sees";

    struct Case {
        const char* line;
        const char* error;
    };
    const Case failures[] = {
        {"set speed fast", "set speed: 'fast' is not a number"},
        {"set remember yes", "set remember: a toggle takes on or off, not 'yes'"},
        {"set universe 3", "set universe: '3' is no option index (0 to 2)"},
        {"set universe -1", "set universe: '-1' is no option index (0 to 2)"},
        {"set locked 1", "set locked: 'form/locked' is disabled"},
        {"set status 1", "set status: 'view/status' is no slider, toggle, dropdown or input field"},
        {"set ghost 1", "no node 'ghost'"},
        {"set speed", "set needs a PATH and a VALUE"},
    };
    for (const auto& c : failures) EXPECT_EQ(run(c.line).line, c.error) << c.line;
    // The last accepted value was 100, cut down from 500; neither "fast" nor the missing value has
    // moved it.
    EXPECT_EQ(dumpOf("speed")["value"], 100) << "a refused set changes nothing";
}

TEST_F(ScriptDriverTest, AnIndexedSegmentPicksTheNthRowAndTheDumpWritesIt)
{
    kv::Node& list = scene.find("later")->createChild("List");
    later->setActive(true);
    std::vector<std::string> tapped;
    for (const char* name : {"Planet_12", "Planet_30", "Header", "Planet_7", "Planet_7"}) {
        kv::Node& row = list.createChild(name);
        // The child count just after adding is the row's position, which tells the two rows named
        // Planet_7 apart as #4 and #5.
        std::string label = name + std::string(" #") + std::to_string(list.childCount());
        kept.push_back(row.addButton().onClick.add([&tapped, label] { tapped.push_back(label); }));
    }
    // The index counts from one and only over rows whose name is Planet with a suffix. Header is
    // passed over, so the third match is the fourth row, and with four matches Planet[5] finds
    // nothing.
    EXPECT_EQ(run("click later/List/Planet[3]").line, "ok");
    EXPECT_EQ(run("click later/List/Planet[1]").line, "ok");
    EXPECT_EQ(run("click later/List/Planet_30").line, "ok") << "a row named after its item is addressed by it";
    EXPECT_EQ(tapped, (std::vector<std::string>{"Planet_7 #4", "Planet_12 #1", "Planet_30 #2"}));
    EXPECT_EQ(run("click later/List/Planet[5]").line, "no node 'later/List/Planet[5]'");

    // Every path the dump writes can be clicked as it stands, the same-named rows included.
    auto rows = nlohmann::json::parse(run("dump later/List").line)["children"];
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0]["path"], "view/later/List/Planet_12");
    // A number is written only where siblings share the full name. It counts within that name, so
    // the fourth row is Planet_7[1] and not Planet_7[4].
    EXPECT_EQ(rows[3]["path"], "view/later/List/Planet_7[1]");
    EXPECT_EQ(rows[4]["path"], "view/later/List/Planet_7[2]");
    tapped.clear();
    // Clicks each path exactly as dumped; the order of the labels below shows that every path led
    // back to its own row.
    for (const auto& row : rows) EXPECT_EQ(run("click " + row["path"].get<std::string>()).line, "ok") << row;
    EXPECT_EQ(tapped,
              (std::vector<std::string>{"Planet_12 #1", "Planet_30 #2", "Header #3", "Planet_7 #4", "Planet_7 #5"}));
}

TEST_F(ScriptDriverTest, KeyPressesAKeyForTheNextFrameAndTextMatchesByPrefixOrPart)
{
    EXPECT_EQ(run("key Escape").line, "ok");
    EXPECT_TRUE(test.input.keyPressed("Escape")) << "the frame after the command saw it";
    EXPECT_EQ(run("key Banana").line,
              "key: unknown key 'Banana' (Return, Escape, Backspace, Tab, Up, Down, Left, Right, A-Z, 0-9)");

    scene.find("status")->text()->setText("Fleet arrives in 00:04:30");
    // The operators differ in how much must match: ^= takes the start of the text, ~= any part of
    // it, and a plain = the whole. A timeout of 0 checks without waiting.
    EXPECT_EQ(run("waitfor status text^=\"Fleet arrives\" 0").line, "ok");
    EXPECT_EQ(run("waitfor status text~=04:30 0").line, "ok");
    EXPECT_EQ(run("waitfor status text~=05:00 0").line,
              "waitfor status text~=\"05:00\": gave up after 0 s; its text is \"Fleet arrives in 00:04:30\"");
}

// Lines that come in only after some frames, as from a pipe whose writer is slow.
class SlowLines : public kvapp::ScriptLines {
public:
    // Every line after the first is held back for idleCalls calls of next(). With 40, the calls
    // that see m_waited at 0 to 39 return nothing and the one after them returns the line.
    SlowLines(std::vector<std::string> lines, int idleCalls) : m_lines(std::move(lines)), m_idle(idleCalls) {}
    std::optional<std::string> next() override
    {
        // Null means "nothing yet" as well as "nothing left"; a caller needs ended() to tell them
        // apart.
        if (m_waited++ < m_idle || m_lines.empty()) return std::nullopt;
        // Starts the count again, so the next line is held back just as long.
        m_waited = 0;
        std::string line = m_lines.front();
        m_lines.erase(m_lines.begin());
        return line;
    }
    bool ended() const override { return m_lines.empty(); }

private:
    std::vector<std::string> m_lines;
    int m_idle;
    int m_waited = 1 << 20;  // the first line is there at once
};

TEST_F(ScriptDriverTest, BetweenCommandsFromAPipeTheClientRunsInRealTime)
{
    // A timer falls due while the driver waits for the next line: nobody asked for a wait.
    scheduler.invoke(this, 0.5, [&] { scene.find("status")->text()->setText("Ready"); });
    // At 60 frames a second, 40 idle frames last about 0.67 s, which is longer than the timer's
    // 0.5 s. The waitfor has a timeout of 0, so it succeeds only if the timer ran before the line
    // arrived.
    SlowLines lines({"dump status", "waitfor status text=Ready 0", "quit"}, 40);
    std::ostringstream out;
    EXPECT_EQ(driver.runInteractive(lines, out), 0);
    // The local variable lines hides the function of the same name, so the call needs the leading
    // colons.
    auto answers = ::lines(out.str());
    ASSERT_EQ(answers.size(), 3u) << out.str();
    EXPECT_EQ(nlohmann::json::parse(answers[0])["text"], "Idle") << "answered before the timer";
    EXPECT_EQ(answers[1], "ok") << "the timer ran in the frames between the commands";
    EXPECT_GE(test.clock.now(), 40 * kvapp::ScriptDriver::kFramePeriod) << "idle frames are paced in real time";
}

}  // namespace
