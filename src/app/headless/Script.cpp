/*
 * Turns script text into checked commands. Parse cuts the text into lines, and ParseLine splits a
 * line into tokens, finds the command whose name they begin with, and checks the remaining tokens
 * against that command's argument shapes. Failures travel back up as a message string and a false
 * return; Parse adds the line number and carries on, so one pass reports the errors of the whole
 * script. Nothing is executed here, and the helpers for numbers and usage text mostly serve the
 * messages.
 */
#include "app/headless/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/LocalClock.h"
#include "engine/core/NumberText.h"
#include "platform/json/Json.h"

namespace headless {

namespace {

// The carriage return counts as blank, so lines ending in \r\n parse like any other. The newline
// is left out because Parse has already split on it.
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

// The lowest and highest double stand for "no limit" on that side. Limits 15 and 29 give "between
// 15 and 29", a lone minimum of 0 gives "at least 0", and no limits give an empty text.
std::string RangeText(const ArgShape& shape) {
  constexpr double kLowest = std::numeric_limits<double>::lowest();
  constexpr double kHighest = std::numeric_limits<double>::max();
  if (shape.min != kLowest && shape.max != kHighest)
    return "between " + FormatNumber(shape.min) + " and " + FormatNumber(shape.max);
  if (shape.min != kLowest) return "at least " + FormatNumber(shape.min);
  if (shape.max != kHighest) return "at most " + FormatNumber(shape.max);
  return {};
}

}  // namespace

// Gives 3 as "3" and 0.0001 as "0.0001"; very large, very small and non-finite values go to the
// JSON writer's form. The 1e15 bound also keeps the cast to long long in range.
std::string FormatNumber(double value) {
  // Whole numbers print without an exponent so that messages read like the script.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  // Plain decimals for the sizes scripts use (0.0001 rather than 1e-04), shortest form otherwise.
  if (std::isfinite(value) && std::fabs(value) >= 1e-6 && std::fabs(value) < 1e15) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string must be built up to `end`.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec == std::errc()) return std::string(buffer, end);
  }
  return platform::JsonNumber(value);
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    // Trailing blanks leave `start` at the end of the text, and this test keeps them from adding
    // an empty word.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// Choices are shown instead of the argument's name, so an optional choice of on and off reads
// "[on|off]", and a rest argument TEXT reads "TEXT...".
std::string CommandEntry::Usage() const {
  std::string usage = name;
  for (const ArgShape& arg : args) {
    std::string shown = arg.type == ArgType::Choice ? Join(arg.choices, "|") : arg.name;
    if (arg.rest) shown += "...";
    usage += ' ';
    usage += arg.optional ? "[" + shown + "]" : shown;
  }
  return usage;
}

// An empty or comment-only line succeeds with no tokens. On failure `tokens` still holds those
// read before the error, so use them only after a true return.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
  tokens.clear();
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    // A # starts a comment only where a token could begin; inside a word, as in a#b, it is an
    // ordinary character.
    if (i >= line.size() || line[i] == '#') return true;
    Token token;
    if (line[i] == '"') {
      // Recorded because Match refuses quoted tokens as command words. An empty pair of quotes
      // still yields a token, which is how a script passes empty text.
      token.quoted = true;
      std::size_t start = i++;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
        if (ch == '"') {
          closed = true;
          break;
        }
        if (ch != '\\') {
          token.text += ch;
          continue;
        }
        // A backslash at the very end of the line leaves `closed` false and is reported as an
        // unterminated string.
        if (i >= line.size()) break;
        char escaped = line[i++];
        switch (escaped) {
          case '"': token.text += '"'; break;
          case '\\': token.text += '\\'; break;
          case 'n': token.text += '\n'; break;
          case 't': token.text += '\t'; break;
          default:
            error = std::string("unknown escape '\\") + escaped + "' in a string (known: \\\" \\\\ \\n \\t)";
            return false;
        }
      }
      if (!closed) {
        error = "unterminated string starting at column " + std::to_string(start + 1);
        return false;
      }
      // Without this test, "ab"c would silently become two arguments. There `i` is 4, reported as
      // column 5 because columns count from 1.
      if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
        error = "a closing quote must be followed by a blank (column " + std::to_string(i + 1) + ")";
        return false;
      }
    } else {
      std::size_t start = i;
      while (i < line.size() && !IsBlank(line[i])) {
        if (line[i] == '"') {
          error = "a quote inside a word (column " + std::to_string(i + 1) + "); quote the whole argument";
          return false;
        }
        ++i;
      }
      token.text = std::string(line.substr(start, i - start));
    }
    tokens.push_back(std::move(token));
  }
}

// The longest matching name wins, so "wheel prize print" would beat a command named "wheel prize";
// between equal names the earlier row stays. Needs at least one token, and table names of at least
// one word, because the error path takes the front of both.
const CommandEntry* ScriptParser::Match(const std::vector<Token>& tokens, std::size_t& words,
                                        std::string& error) const {
  const CommandEntry* best = nullptr;
  std::size_t bestWords = 0;
  for (const CommandEntry& entry : table_) {
    std::vector<std::string> name = SplitWords(entry.name);
    if (name.size() > tokens.size() || name.size() <= bestWords) continue;
    bool match = true;
    // A quoted token never counts as part of the name, so quoting an argument keeps it from being
    // taken for the next command word.
    for (std::size_t i = 0; i < name.size() && match; ++i) match = !tokens[i].quoted && tokens[i].text == name[i];
    if (match) {
      best = &entry;
      bestWords = name.size();
    }
  }
  if (best) {
    words = bestWords;
    return best;
  }
  // Name the commands that share the first word, so a typo in the second word is easy to fix.
  std::vector<std::string> related;
  for (const CommandEntry& entry : table_)
    if (SplitWords(entry.name).front() == tokens.front().text) related.push_back(entry.name);
  std::string written;
  // At most three tokens are quoted back, which keeps the message short when many arguments
  // follow.
  for (std::size_t i = 0; i < tokens.size() && i < 3; ++i) written += (i ? " " : "") + tokens[i].text;
  if (related.empty())
    error = "unknown command '" + tokens.front().text + "'";
  else
    error = "unknown command '" + written + "' (" + tokens.front().text + " commands: " + Join(related, ", ") + ")";
  return nullptr;
}

// Besides checking, this fills in the parsed form: whole numbers set both `integer` and `number`,
// reals set `number`, and booleans set `flag`. The other types are only validated and stay as
// text.
bool ScriptParser::CheckArg(const ArgShape& shape, Arg& arg, std::string& error) const {
  auto inRange = [&](double value) {
    // Both limits are inclusive, so 15 and 29 are valid for a range of 15 to 29.
    if (value >= shape.min && value <= shape.max) return true;
    error = shape.name + " must be " + RangeText(shape) + ", got " + arg.text;
    return false;
  };
  switch (shape.type) {
    case ArgType::Text: return true;
    case ArgType::Int:
      if (!engine::ParseWhole(arg.text, arg.integer)) {
        error = "bad number '" + arg.text + "' for " + shape.name + " (a whole number)";
        return false;
      }
      // The limits are compared as doubles, so the whole number is converted first.
      arg.number = static_cast<double>(arg.integer);
      return inRange(arg.number);
    case ArgType::Float:
      if (!engine::ParseReal(arg.text, arg.number)) {
        error = "bad number '" + arg.text + "' for " + shape.name;
        return false;
      }
      return inRange(arg.number);
    case ArgType::Bool:
      if (arg.text == "true" || arg.text == "false") {
        arg.flag = arg.text == "true";
        return true;
      }
      error = shape.name + " must be true or false, got '" + arg.text + "'";
      return false;
    case ArgType::Choice:
      // The comparison is exact, including upper and lower case.
      if (std::find(shape.choices.begin(), shape.choices.end(), arg.text) != shape.choices.end()) return true;
      error = shape.name + " must be one of " + Join(shape.choices, ", ") + ", got '" + arg.text + "'";
      return false;
    case ArgType::Scene:
      if (std::find(sceneNames_.begin(), sceneNames_.end(), arg.text) != sceneNames_.end()) return true;
      error = "no scene '" + arg.text + "' in the build list" +
              (sceneNames_.empty() ? std::string(" (it is empty)") : " (" + Join(sceneNames_, ", ") + ")");
      return false;
    case ArgType::DateTime: {
      engine::LocalDateTime when;
      // The parsed time is dropped; this only makes a malformed date fail before the script runs.
      if (engine::LocalClock::Parse(arg.text, when)) return true;
      error = "bad date and time '" + arg.text + "' for " + shape.name + " (YYYY-MM-DD HH:MM[:SS])";
      return false;
    }
  }
  return true;
}

// A true return doesn't mean a command was added, since blank and comment lines succeed too. On
// failure `commands` is left as it was, because the append comes last.
bool ScriptParser::ParseLine(std::string_view line, int lineNumber, std::vector<Command>& commands,
                             std::string& error) const {
  std::vector<Token> tokens;
  if (!Tokenize(line, tokens, error)) return false;
  if (tokens.empty()) return true;
  std::size_t words = 0;
  const CommandEntry* entry = Match(tokens, words, error);
  if (!entry) return false;

  // For "wheel start 20" there are 3 tokens and 2 name words, so 1 argument is given and 1 is
  // required.
  std::size_t given = tokens.size() - words;
  std::size_t required = 0;
  for (const ArgShape& arg : entry->args) required += arg.optional ? 0 : 1;
  // Only the last shape is asked, so a rest argument must come last. It lifts the upper limit on
  // tokens but not the lower one.
  bool takesRest = !entry->args.empty() && entry->args.back().rest;
  if (given < required || (!takesRest && given > entry->args.size())) {
    error = "wrong number of arguments for '" + entry->name + "': got " + std::to_string(given) +
            ", usage: " + entry->Usage();
    return false;
  }

  Command command;
  command.line = lineNumber;
  command.source = std::string(Trim(line));
  // Points into the parser's table, so the table must stay alive and unmoved while the commands
  // are in use.
  command.entry = entry;
  // Stops when the tokens run out, so omitted optional arguments leave `args` shorter than the
  // entry's list.
  for (std::size_t i = 0; i < entry->args.size() && words + i < tokens.size(); ++i) {
    const ArgShape& shape = entry->args[i];
    Arg arg;
    arg.text = tokens[words + i].text;
    arg.quoted = tokens[words + i].quoted;
    // Joins the remaining tokens with single spaces, whatever spacing the script used, while
    // `words` keeps them apart: the tokens a and b give the text "a b" and two words. The `quoted`
    // mark describes only the first token.
    if (shape.rest) {
      arg.words.push_back(arg.text);
      for (std::size_t j = words + i + 1; j < tokens.size(); ++j) {
        arg.text += " " + tokens[j].text;
        arg.words.push_back(tokens[j].text);
      }
    }
    if (!CheckArg(shape, arg, error)) return false;
    command.args.push_back(std::move(arg));
  }
  commands.push_back(std::move(command));
  return true;
}

// Good lines are appended even when others fail, so check the result before running anything. The
// result looks at the whole `errors` list, so entries already in it also make it false.
bool ScriptParser::Parse(std::string_view text, std::vector<Command>& commands, std::vector<ParseError>& errors) const {
  int lineNumber = 0;
  std::size_t start = 0;
  // The <= lets the empty piece after a final newline count as a line, which adds no command. At
  // the end of the text `start` becomes size + 1 and the loop stops.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    std::string error;
    if (!ParseLine(line, lineNumber, commands, error)) errors.push_back({lineNumber, error});
    start = end + 1;
  }
  return errors.empty();
}

}  // namespace headless
