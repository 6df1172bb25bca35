/*
 * Turns the program's arguments into a RunnerOptions and builds the help text. Parsing walks the
 * arguments once, checks a value before storing it, and stops at the first problem with a message
 * in the caller's string. Options that are not given keep the defaults from the struct. The help
 * text is a fixed block followed by lines generated from the command table, so new script commands
 * show up in it without an edit here.
 */
#include "app/headless/RunnerOptions.h"

#include <string_view>

#include "app/common/OptionCursor.h"
#include "app/headless/CommandTable.h"
#include "engine/core/NumberText.h"
#include "platform/analytics/AnalyticsUploader.h"

namespace headless {

// Fields are written as the arguments are read, so after a false return the options hold whatever
// came before the bad argument. A repeated option overwrites the earlier one: "--seed 5 --seed 7"
// leaves 7.
bool ParseCommandLine(int argc, const char* const* argv, RunnerOptions& options, std::string& error) {
  app::OptionCursor cursor(argc, argv);
  while (cursor.Next()) {
    const std::string& arg = cursor.name();
    // Both helpers hand the shared error string to the cursor, which is why the branches below
    // return false after them without writing a message.
    auto flag = [&] { return cursor.Flag(error); };
    auto value = [&](std::string& out) { return cursor.Value(out, error); };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      if (!flag()) return false;
      options.help = true;
    } else if (arg == "--script") {
      if (!value(text)) return false;
      if (text.empty()) {
        error = "--script needs a file name";
        return false;
      }
      options.scriptPath = text;
    } else if (arg == "--frames") {
      int frames = 0;
      if (!value(text)) return false;
      // Zero is accepted, and because the field is optional, "--frames 0" stays distinct from no
      // --frames.
      if (!engine::ParseWhole(text, frames) || frames < 0) {
        error = "--frames needs a whole number of frames (0 or more), got '" + text + "'";
        return false;
      }
      options.frames = frames;
    } else if (arg == "--step") {
      if (!value(text)) return false;
      double step = 0;
      // Both ends are allowed, so 0.0001 and 1 pass. The lower bound also rules out zero and
      // negative steps, which would break divisions by the step.
      if (!engine::ParseReal(text, step) || step < 1e-4 || step > 1) {
        error = "--step needs seconds between 0.0001 and 1, got '" + text + "'";
        return false;
      }
      options.step = step;
    } else if (arg == "--seed") {
      if (!value(text)) return false;
      long long seed = 0;
      // Read as a signed number so that a minus sign can be caught here. Once negatives are
      // rejected, the cast to unsigned keeps the value unchanged.
      if (!engine::ParseWhole(text, seed) || seed < 0) {
        error = "--seed needs a whole number (0 or more), got '" + text + "'";
        return false;
      }
      options.seed = static_cast<std::uint64_t>(seed);
    } else if (arg == "--data-dir") {
      if (!value(text)) return false;
      if (text.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
      options.dataDir = text;
    } else if (arg == "--memory-store") {
      if (!flag()) return false;
      options.memoryStore = true;
    } else if (arg == "--ads") {
      if (!value(text)) return false;
      if (text.empty()) {
        error = "--ads needs a file";
        return false;
      }
      options.adsConfig = text;
    } else if (arg == "--no-ads") {
      if (!flag()) return false;
      options.noAds = true;
    } else if (arg == "--analytics-endpoint") {
      if (!value(text)) return false;
      // CheckEndpoint answers with a description of the problem, and an empty answer means the
      // address is accepted.
      if (const std::string problem = platform::CheckEndpoint(text); !problem.empty()) {
        error = "--analytics-endpoint: " + problem;
        return false;
      }
      options.analyticsEndpoint = text;
    } else if (arg == "--scene") {
      if (!value(text)) return false;
      // Stored without a check, so an unknown scene name is not reported at this stage.
      options.scene = text;
    } else if (arg == "--quiet") {
      if (!flag()) return false;
      // Shares one field with --verbose, so whichever of the two comes last wins.
      options.logEcho = LogEcho::Quiet;
    } else if (arg == "--verbose") {
      if (!flag()) return false;
      options.logEcho = LogEcho::Verbose;
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  // Tested after the loop so that the order of the two options doesn't matter.
  if (options.memoryStore && !options.dataDir.empty()) {
    error = "--memory-store and --data-dir exclude each other";
    return false;
  }
  return true;
}

std::string UsageText() {
  // The defaults quoted here (1/60, seed 1, Launch) are typed by hand and must be changed together
  // with the initializers in RunnerOptions.
  std::string text =
      "Usage: hunt-headless [options]\n"
      "Runs the game without a window: an automation script, or a number of frames.\n"
      "\n"
      "Options:\n"
      "  --script FILE     run an automation script (see docs/automation.md)\n"
      "  --frames N        run N frames and print a summary (after the script, if both are given)\n"
      "  --step SECONDS    the fixed frame step (default 1/60)\n"
      "  --seed N          seed of the random source (default 1)\n"
      "  --data-dir DIR    the app folder; the store lives in DIR/prefs\n"
      "                    (default $XDG_DATA_HOME/<app id>/, else ~/.local/share/<app id>/)\n"
      "  --memory-store    keep the store in memory; no files are written\n"
      "  --ads FILE        the house ad network's settings (default: data/ads.json)\n"
      "  --no-ads          no ad fills at all\n"
      "  --analytics-endpoint URL\n"
      "                    upload the analytics events to this http:// or https:// address\n"
      "                    (default: not uploaded; the events are only queued)\n"
      "  --scene NAME      the first scene (default Launch)\n"
      "  --quiet           echo no log lines\n"
      "  --verbose         echo every log line and each script command as it runs\n"
      "                    (by default warnings and errors go to stderr)\n"
      "  --help            this text\n"
      "\n"
      "Exit status: 0 success, 1 a failed expectation, 2 a script error, a bad command line or a save in use\n"
      "by another copy, 3 stored changes that never reached the disk.\n"
      "\n"
      "Script commands:\n";
  for (const CommandEntry& entry : CommandTable()) {
    std::string usage = "  " + entry.Usage();
    // Summaries start at column 44, counted from 0. A 12-character usage gets 32 spaces, and one
    // of 43 still gets a single space. From 44 on no gap would be left, so the summary moves to
    // its own line, indented by the same 44.
    if (usage.size() < 44)
      usage.resize(44, ' ');
    else
      usage += "\n" + std::string(44, ' ');
    text += usage + entry.summary + "\n";
  }
  return text;
}

}  // namespace headless
