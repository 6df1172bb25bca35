// The automation script parser under any text: it must never crash or hang, and it accepts a script only
// when it has no problem, or refuses it with at least one problem, each on a line of the script.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/CommandTable.h"
#include "app/headless/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The game's build list; the parser only compares names against it.
  static const headless::ScriptParser parser(headless::CommandTable(), {"Launch", "MainMenu", "GamePlay"});
  std::vector<headless::Command> commands;
  std::vector<headless::ParseError> errors;
  bool ok = parser.Parse(text, commands, errors);
  int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  bool sound = ok ? errors.empty() : !errors.empty();
  for (const headless::ParseError& error : errors) sound = sound && error.line >= 1 && error.line <= lines;
  for (const headless::Command& command : commands)
    sound = sound && command.entry != nullptr && command.line >= 1 && command.line <= lines;
  if (!sound) {
    std::fprintf(stderr, "script_fuzz: %s with %zu problems, or a line number outside the script\n",
                 ok ? "accepted" : "refused", errors.size());
    std::abort();
  }
  return 0;
}
