#pragma once
// The automation script language's pieces: tokens, command shapes, parsed commands and the parser.
// A script is one command per line; the whole text is parsed and checked before anything runs.
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

class Automation;
struct Command;

/// What an argument must be. Checked when the script is parsed, so a typo stops the script before
/// anything has run.
enum class ArgType {
  Text,      // any word or quoted string
  Int,       // a whole number within [min, max]
  Float,     // a finite number within [min, max]
  Bool,      // true or false
  Choice,    // one of `choices`
  Scene,     // a scene of the engine's build list
  DateTime,  // "YYYY-MM-DD HH:MM[:SS]"
};

/// One argument of a command's shape.
struct ArgShape {
  std::string name;  // as the usage line shows it, e.g. "KEY"
  ArgType type = ArgType::Text;
  bool optional = false;  // trailing arguments only
  bool rest = false;      // takes every remaining word, joined by one blank (last argument only)
  double min = std::numeric_limits<double>::lowest();
  double max = std::numeric_limits<double>::max();
  std::vector<std::string> choices;
};

/// One command of the language: its words, its arguments and what it does.
struct CommandEntry {
  std::string name;  // the command's words, e.g. "store set int"
  std::vector<ArgShape> args;
  std::string summary;  // one line for --help
  /// Starts the first scene (if none is loaded yet) before the command runs. Setting up the store,
  /// clock and device does not, so that a script can prepare them before the game's first frame.
  bool needsScene = true;
  std::function<void(Automation&, const Command&)> run;

  /// "store set int KEY VALUE", optional arguments in brackets.
  std::string Usage() const;
};

/// A parsed argument: the text as written (unquoted) and its value for the argument's type.
struct Arg {
  std::string text;
  bool quoted = false;
  long long integer = 0;
  double number = 0;
  bool flag = false;
  /// A rest argument's words, each as written (unquoted); `text` joins them.
  std::vector<std::string> words;
};

/// One parsed line of a script.
struct Command {
  int line = 0;
  std::string source;  // the line as written, without surrounding blanks
  const CommandEntry* entry = nullptr;
  std::vector<Arg> args;

  bool Has(std::size_t i) const { return i < args.size(); }
  const std::string& Text(std::size_t i) const { return args.at(i).text; }
  long long Int(std::size_t i) const { return args.at(i).integer; }
  double Float(std::size_t i) const { return args.at(i).number; }
  bool Bool(std::size_t i) const { return args.at(i).flag; }
};

/// A word of a line after unquoting.
struct Token {
  std::string text;
  bool quoted = false;
};

/// Splits a line into words: blanks separate them, '#' at the start of a word begins a comment, and
/// double-quoted strings may hold blanks and the escapes \" \\ \n \t. False, with the problem in
/// `error`, on an unterminated string, an unknown escape or a quote glued to a word.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error);

/// A problem found while parsing, with its 1-based line number.
struct ParseError {
  int line = 0;
  std::string message;
};

/// Parses script text against a command table.
class ScriptParser {
 public:
  /// `sceneNames` is the build list that Scene arguments are checked against.
  ScriptParser(const std::vector<CommandEntry>& table, std::vector<std::string> sceneNames)
      : table_(table), sceneNames_(std::move(sceneNames)) {}

  /// Parses every line; returns false when any line has a problem (all problems are listed).
  bool Parse(std::string_view text, std::vector<Command>& commands, std::vector<ParseError>& errors) const;
  /// Parses one line; false with the problem in `error`. A blank or comment line gives no command.
  bool ParseLine(std::string_view line, int lineNumber, std::vector<Command>& commands, std::string& error) const;

 private:
  /// The command whose words start the line (the longest such), or null with the problem in `error`.
  const CommandEntry* Match(const std::vector<Token>& tokens, std::size_t& words, std::string& error) const;
  bool CheckArg(const ArgShape& shape, Arg& arg, std::string& error) const;

  const std::vector<CommandEntry>& table_;
  std::vector<std::string> sceneNames_;
};

/// Splits a command name into its words.
std::vector<std::string> SplitWords(std::string_view text);
/// A number as scripts and messages show it: the shortest form that reads back to the same value.
std::string FormatNumber(double value);

}  // namespace headless
