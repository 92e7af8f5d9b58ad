/*
 * Checks the script parser on tables of single lines: which lines are no commands, what each good
 * line becomes, and which message each bad line gives. The parser either returns a command with
 * kind, path, text, seconds and condition, or returns nothing and fills the error string. No scene
 * is involved, so a path or file name here need not exist.
 */
#include <gtest/gtest.h>

#include "app/ScriptCommand.h"

namespace {

using kvapp::ScriptCommand;
using Kind = ScriptCommand::Kind;
using Condition = ScriptCommand::Condition;

TEST(ScriptCommandTest, CommentsAndBlankLinesAreNoCommands)
{
    // A # starts a comment only as the first character after white space, so the one behind dump
    // belongs to the command. A lone carriage return counts as blank, which covers empty lines of
    // files with Windows line ends.
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented", "\r"})
        EXPECT_TRUE(kvapp::isScriptComment(line)) << "'" << line << "'";
    for (const char* line : {"quit", " click x", "dump # not a comment"})
        EXPECT_FALSE(kvapp::isScriptComment(line)) << line;
}

TEST(ScriptCommandTest, GoodLinesParse)
{
    struct Case {
        const char* line;
        Kind kind;
        std::string path;
        std::string text;
        // Holds the time of wait and advance and the timeout of waitfor, which is 10 when the line
        // gives none; for other commands it must be 0.
        double seconds;
        Condition condition;
    };
    // An unquoted path may hold spaces, as in List/Item 0, and in waitfor it ends at the condition
    // word, so a path containing such a word is quoted. A text for type runs to the end of the
    // line, with its double spaces kept. In waitfor, text=Success! 4 is the text Success! with a
    // timeout of 4, while the quoted text ending in 5 keeps that digit. Inside quotes a backslash
    // escapes a quote or another backslash.
    const Case cases[] = {
        {"click loginView/login", Kind::Click, "loginView/login", "", 0, Condition::Visible},
        {"  click   login  \r", Kind::Click, "login", "", 0, Condition::Visible},
        {"click UniverseSelector/List/Item 4", Kind::Click, "UniverseSelector/List/Item 4", "", 0, Condition::Visible},
        {"click \"List/Item 0\"", Kind::Click, "List/Item 0", "", 0, Condition::Visible},
        {"type username Rigel", Kind::Type, "username", "Rigel", 0, Condition::Visible},
        {"type password pass word  x", Kind::Type, "password", "pass word  x", 0, Condition::Visible},
        {"type username", Kind::Type, "username", "", 0, Condition::Visible},
        {"type \"a b/c\" hello", Kind::Type, "a b/c", "hello", 0, Condition::Visible},
        {"wait 2.5", Kind::Wait, "", "", 2.5, Condition::Visible},
        {"wait 0", Kind::Wait, "", "", 0, Condition::Visible},
        {"advance 1800", Kind::Advance, "", "", 1800, Condition::Visible},
        {"waitfor gameView visible", Kind::WaitFor, "gameView", "", 10, Condition::Visible},
        {"waitfor loginView hidden 3", Kind::WaitFor, "loginView", "", 3, Condition::Hidden},
        {"waitfor List/Item 0 visible 0.5", Kind::WaitFor, "List/Item 0", "", 0.5, Condition::Visible},
        {"waitfor \"a visible b\" hidden", Kind::WaitFor, "a visible b", "", 10, Condition::Hidden},
        {"waitfor messagePanelText text=Success!", Kind::WaitFor, "messagePanelText", "Success!", 10, Condition::Text},
        {"waitfor messagePanelText text=Success! 4", Kind::WaitFor, "messagePanelText", "Success!", 4, Condition::Text},
        {"waitfor x text=\"Incorrect Username / Password \" 2", Kind::WaitFor, "x", "Incorrect Username / Password ", 2,
         Condition::Text},
        {"waitfor x text=\"say \\\"hi\\\" \\\\ 5\"", Kind::WaitFor, "x", "say \"hi\" \\ 5", 10, Condition::Text},
        {"waitfor x text=", Kind::WaitFor, "x", "", 10, Condition::Text},
        {"waitfor x text=\"\" 1", Kind::WaitFor, "x", "", 1, Condition::Text},
        {"dump", Kind::Dump, "", "", 0, Condition::Visible},
        {"dump loginView", Kind::Dump, "loginView", "", 0, Condition::Visible},
        {"screenshot login.png", Kind::Screenshot, "", "login.png", 0, Condition::Visible},
        {"screenshot /tmp/a b.png", Kind::Screenshot, "", "/tmp/a b.png", 0, Condition::Visible},
        {"quit", Kind::Quit, "", "", 0, Condition::Visible},
    };
    for (const auto& c : cases) {
        std::string error;
        auto command = kvapp::parseScriptCommand(c.line, &error);
        ASSERT_TRUE(command) << c.line << ": " << error;
        EXPECT_EQ(command->kind, c.kind) << c.line;
        EXPECT_EQ(command->path, c.path) << c.line;
        EXPECT_EQ(command->text, c.text) << c.line;
        EXPECT_DOUBLE_EQ(command->seconds, c.seconds) << c.line;
        // The other commands have no condition of their own; their rows hold a filler that is not
        // compared.
        if (c.kind == Kind::WaitFor) {
            EXPECT_EQ(command->condition, c.condition) << c.line;
        }
    }
}

TEST(ScriptCommandTest, BadLinesSayWhy)
{
    struct Case {
        const char* line;
        const char* error;
    };
    // The time must be a single finite number of zero or more, so inf and 1 2 are refused. In
    // waitfor visible the one word cannot be both path and condition. An unquoted text ends at the
    // first space, so in text=two words the second word is taken for the timeout and refused.
    const Case cases[] = {
        {"clik login", "unknown command 'clik'"},
        {"click", "click needs a PATH"},
        {"click \"open", "click: unclosed or misplaced quote in the path"},
        {"type", "type needs a PATH and a TEXT"},
        {"type \"open text", "type: unclosed quote in the path"},
        {"wait", "wait needs SECONDS (a number >= 0), got ''"},
        {"wait soon", "wait needs SECONDS (a number >= 0), got 'soon'"},
        {"wait -1", "wait needs SECONDS (a number >= 0), got '-1'"},
        {"wait 1 2", "wait needs SECONDS (a number >= 0), got '1 2'"},
        {"advance inf", "advance needs SECONDS (a number >= 0), got 'inf'"},
        {"waitfor gameView", "waitfor needs a PATH and visible, hidden, text=, text^= or text~=TEXT"},
        {"waitfor gameView shown", "waitfor needs a PATH and visible, hidden, text=, text^= or text~=TEXT"},
        {"waitfor visible", "waitfor needs a PATH and visible, hidden, text=, text^= or text~=TEXT"},
        {"waitfor \"\" visible", "waitfor needs a PATH"},
        {"waitfor x visible soon",
         "waitfor: unexpected 'soon' (TIMEOUT is one number; quote a text with spaces: text=\"...\")"},
        {"waitfor x text=two words",
         "waitfor: unexpected 'words' (TIMEOUT is one number; quote a text with spaces: text=\"...\")"},
        {"waitfor x text=\"open", "waitfor: unclosed quote in the text"},
        {"screenshot", "screenshot needs a FILE"},
        {"quit now", "quit takes no argument"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(kvapp::parseScriptCommand(c.line, &error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
}

}  // namespace
