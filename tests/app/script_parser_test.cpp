// The script language's words and lines: tokenizing, matching commands of the table and checking
// their arguments before anything runs.
#include <gtest/gtest.h>

#include <set>

#include "app/headless/CommandTable.h"
#include "app/headless/Script.h"

using namespace headless;

namespace {

struct TokenCase {
  std::string line;
  std::vector<std::string> words;  // quoted words are shown as <word>
};

// Marks quoted words with angle brackets, so that comparing plain strings also checks the quoted
// flag. An empty quoted word shows as <>, which differs from having no word at all.
std::vector<std::string> Show(const std::vector<Token>& tokens) {
  std::vector<std::string> shown;
  for (const Token& t : tokens) shown.push_back(t.quoted ? "<" + t.text + ">" : t.text);
  return shown;
}

TEST(ScriptParserTest, TokenizeSplitsWordsStringsAndComments) {
  // A # opens a comment at the start of a word but not inside one, so "a#b" stays whole, and
  // inside quotes it is ordinary text. The trailing \r counts as blank, which lets scripts with
  // Windows line ends parse.
  const TokenCase cases[] = {
      {"", {}},
      {"   # only a comment", {}},
      {"store set int Coins 500", {"store", "set", "int", "Coins", "500"}},
      {"  frames\t10  ", {"frames", "10"}},
      {"print \"two  blanks\" after # comment", {"print", "<two  blanks>", "after"}},
      {R"(x "say \"hi\"" "a\\b" "line\nnext")", {"x", "<say \"hi\">", "<a\\b>", "<line\nnext>"}},
      {"x \"\" \"# not a comment\"", {"x", "<>", "<# not a comment>"}},
      {"x a#b", {"x", "a#b"}},
      {"frames 1\r", {"frames", "1"}},
  };
  for (const TokenCase& c : cases) {
    std::vector<Token> tokens;
    std::string error;
    ASSERT_TRUE(Tokenize(c.line, tokens, error)) << c.line << ": " << error;
    EXPECT_EQ(Show(tokens), c.words) << c.line;
  }
}

TEST(ScriptParserTest, TokenizeRejectsMalformedStrings) {
  // The case ending in a backslash has no closing quote, so it is reported as unterminated and not
  // as an unknown escape. A quoted string must also stand alone: text may not touch it on either
  // side.
  const std::pair<std::string, std::string> cases[] = {
      {"print \"open", "unterminated string"},         {"print \"ends with backslash\\", "unterminated string"},
      {"print \"bad \\q escape\"", "unknown escape"},  {"print \"glued\"word", "closing quote"},
      {"print half\"quoted\"", "quote inside a word"},
  };
  for (const auto& [line, problem] : cases) {
    std::vector<Token> tokens;
    std::string error;
    EXPECT_FALSE(Tokenize(line, tokens, error)) << line;
    EXPECT_NE(error.find(problem), std::string::npos) << line << " -> " << error;
  }
}

class ParseTest : public ::testing::Test {
 protected:
  // The scene names go in with the command table, so a scene load can be checked while parsing,
  // before a command runs.
  ScriptParser parser{CommandTable(), {"Launch", "MainMenu"}};
};

TEST_F(ParseTest, ParsesEveryLineWithTypedArguments) {
  std::vector<Command> commands;
  std::vector<ParseError> errors;
  ASSERT_TRUE(
      parser.Parse("# setup\n"
                   "store set int Coins -5\n"
                   "\n"
                   "store expect float Volume 0.25 0.01\n"
                   "active expect \"Canvas/Pause Panel\" false\n"
                   "call * GameManager PauseBtnFunc\n"
                   "print hello   \"big  world\"\n"
                   "scene load MainMenu",
                   commands, errors));
  ASSERT_EQ(commands.size(), 6u);
  EXPECT_EQ(commands[0].line, 2);
  EXPECT_EQ(commands[0].entry->name, "store set int");
  // Arguments are counted after the command's own name: for "store set int Coins -5", argument 0
  // is Coins and argument 1 is -5.
  EXPECT_EQ(commands[0].Int(1), -5);
  EXPECT_EQ(commands[1].entry->name, "store expect float");
  EXPECT_DOUBLE_EQ(commands[1].Float(1), 0.25);
  // The tolerance is an optional third argument, present on this line.
  EXPECT_TRUE(commands[1].Has(2));
  EXPECT_EQ(commands[2].Text(0), "Canvas/Pause Panel");
  EXPECT_FALSE(commands[2].Bool(1));
  EXPECT_EQ(commands[3].Text(0), "*");
  // The call line stops after PATH, CLASS and OPERATION, so index 3, the first of the optional
  // rest, is absent.
  EXPECT_FALSE(commands[3].Has(3));
  // Rest arguments are joined with one blank. The three blanks between the words shrink to one,
  // while the two inside the quotes survive.
  EXPECT_EQ(commands[4].Text(0), "hello big  world");
  EXPECT_EQ(commands[5].line, 8);
  EXPECT_EQ(commands[5].source, "scene load MainMenu");
}

struct BadLine {
  std::string line;
  std::string problem;
};

TEST_F(ParseTest, ReportsEveryBadLineWithItsProblem) {
  // Integers fail in two ways: 3000000000 can be read but lies outside 32 bits, so the range is
  // named, while 99999999999999999999 exceeds even 64 bits and is a bad number. In the same way
  // 1e400 is beyond a double. Dates need an existing day and two-digit fields. Quoting "store"
  // makes it text, so it no longer matches a command name.
  const BadLine cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"store sett int A 1", "store commands: store set int"},
      {"frames", "wrong number of arguments"},
      {"frames 1 2", "usage: frames N"},
      {"frames ten", "bad number 'ten'"},
      {"frames -1", "N must be between 0 and"},
      {"store set int A 1.5", "bad number '1.5'"},
      {"store set int A 3000000000", "between -2147483648 and 2147483647"},
      {"store set float A nan", "bad number 'nan'"},
      {"store expect float A 1 -0.1", "TOLERANCE must be at least 0"},
      {"step 0", "SECONDS must be between"},
      {"network lan", "KIND must be one of none, carrier, wifi"},
      {"active expect Canvas yes", "BOOL must be true or false"},
      {"scene load Nowhere", "no scene 'Nowhere' in the build list (Launch, MainMenu)"},
      {"clock set \"2026-02-30 10:00\"", "bad date and time"},
      {"clock set \"99999999999-01-01 00:00\"", "bad date and time"},
      {"clock set \"2026-1-5 10:00\"", "bad date and time"},
      {"frames 0x1p3", "bad number '0x1p3'"},
      {"seconds 0x1p3", "bad number '0x1p3'"},
      {"store set float A 1e400", "bad number '1e400'"},
      {"store set int A -2147483649", "between -2147483648 and 2147483647"},
      {"store set int A 99999999999999999999", "bad number"},
      {"animals expect 3 herd", "WHICH must be one of animals, friends, all"},
      {"slowmo half", "SWITCH must be one of on, off"},
      {"\"store\" print A", "unknown command"},
  };
  for (const BadLine& c : cases) {
    std::vector<Command> commands;
    std::vector<ParseError> errors;
    EXPECT_FALSE(parser.Parse("frames 1\n" + c.line + "\nframes 2\n", commands, errors)) << c.line;
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_EQ(errors[0].line, 2) << c.line;
    EXPECT_NE(errors[0].message.find(c.problem), std::string::npos) << c.line << " -> " << errors[0].message;
  }
}

TEST(CommandTableTest, NamesAreUniqueAndUsageShowsTheShape) {
  std::set<std::string> names;
  for (const CommandEntry& entry : CommandTable()) {
    // The insertion reports false for a name already in the set, which exposes a duplicate.
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_TRUE(entry.run) << entry.name;
    // Comparing i + 1 with the size, rather than i with size - 1, keeps the unsigned arithmetic
    // from wrapping for commands without arguments.
    for (std::size_t i = 0; i + 1 < entry.args.size(); ++i)
      EXPECT_FALSE(entry.args[i].rest) << entry.name << ": only the last argument may take the rest";
  }
  // An unknown name gives an empty string, so a command missing from the table fails the
  // comparisons below instead of passing unnoticed.
  auto find = [](std::string_view name) {
    for (const CommandEntry& entry : CommandTable())
      if (entry.name == name) return entry.Usage();
    return std::string();
  };
  EXPECT_EQ(find("store set int"), "store set int KEY VALUE");
  EXPECT_EQ(find("call"), "call PATH CLASS OPERATION [ARG...]");
  EXPECT_EQ(find("network"), "network none|carrier|wifi");
  EXPECT_EQ(find("print"), "print [TEXT...]");
}

}  // namespace
