// The runner's command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/headless/RunnerOptions.h"

using namespace headless;

namespace {

// Puts a program name in front, as the parser expects a full argv whose first entry is not an
// option. The vector is taken by value, so the insertion leaves the caller's list alone.
bool Parse(std::vector<const char*> args, RunnerOptions& options, std::string& error) {
  args.insert(args.begin(), "hunt-headless");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(RunnerOptionsTest, ReadsEveryOptionInBothForms) {
  RunnerOptions options;
  std::string error;
  // Both "--name=value" and "--name value" appear in one line, so the parser must switch between
  // them. Giving --ads together with --no-ads is accepted, and both settings are kept.
  ASSERT_TRUE(Parse({"--script", "a.hunt", "--frames=30", "--step", "0.02", "--seed=7", "--data-dir", "/tmp/x",
                     "--scene", "MainMenu", "--verbose", "--ads", "quiet-ads.json", "--no-ads",
                     "--analytics-endpoint", "https://collect.example/v1/events"},
                    options, error))
      << error;
  EXPECT_EQ(options.scriptPath, "a.hunt");
  EXPECT_EQ(options.frames, 30);
  EXPECT_DOUBLE_EQ(options.step, 0.02);
  EXPECT_EQ(options.seed, 7u);
  EXPECT_EQ(options.dataDir, "/tmp/x");
  EXPECT_EQ(options.scene, "MainMenu");
  EXPECT_EQ(options.logEcho, LogEcho::Verbose);
  EXPECT_FALSE(options.memoryStore);
  EXPECT_EQ(options.adsConfig, "quiet-ads.json");
  EXPECT_TRUE(options.noAds);
  EXPECT_EQ(options.analyticsEndpoint, "https://collect.example/v1/events");

  RunnerOptions defaults;
  // These flags take no value, and --help does not make parsing fail. A fresh options object
  // leaves the other fields at their defaults.
  ASSERT_TRUE(Parse({"--memory-store", "--quiet", "--help"}, defaults, error)) << error;
  EXPECT_TRUE(defaults.memoryStore);
  EXPECT_TRUE(defaults.help);
  EXPECT_EQ(defaults.logEcho, LogEcho::Quiet);
  EXPECT_EQ(defaults.scene, "Launch");
  // The frame count is optional, so "not given" can be told from a request for 0 frames.
  EXPECT_FALSE(defaults.frames.has_value());
  EXPECT_DOUBLE_EQ(defaults.step, 1.0 / 60.0);
  EXPECT_TRUE(defaults.analyticsEndpoint.empty());
}

TEST(RunnerOptionsTest, RejectsBadCommandLinesWithAClearMessage) {
  // Each text is a fragment that the message must contain. The numbers cover forms that C library
  // parsing would accept in whole or in part: hex, exponents, a leading blank, trailing letters,
  // inf and nan. Nan needs its own care, because comparing it with either limit gives false, so a
  // check written as "below minimum or above maximum" would let it through.
  const std::pair<std::vector<const char*>, std::string> cases[] = {
      {{"--fast"}, "unknown option '--fast'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-3"}, "--frames needs a whole number"},
      {{"--frames", "12x"}, "--frames needs a whole number"},
      {{"--step", "0"}, "--step needs seconds between"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--seed", "0x10"}, "--seed needs a whole number"},
      {{"--frames", "1e3"}, "--frames needs a whole number"},
      {{"--step", "inf"}, "--step needs seconds between"},
      {{"--step", "nan"}, "--step needs seconds between"},
      {{"--step", "0x0.1p0"}, "--step needs seconds between"},
      {{"--step", "0.02s"}, "--step needs seconds between"},
      {{"--step", " 0.02"}, "--step needs seconds between"},
      {{"--quiet=yes"}, "takes no value"},
      {{"--memory-store", "--data-dir", "/tmp/x"}, "exclude each other"},
      {{"--script="}, "--script needs a file name"},
      {{"--ads="}, "--ads needs a file"},
      {{"--analytics-endpoint="}, "--analytics-endpoint: no endpoint is set"},
      {{"--analytics-endpoint", "file:///etc/passwd"}, "--analytics-endpoint: the endpoint 'file:///etc/passwd' is not"},
      {{"--analytics-endpoint", "collect.example/v1"}, "is not an http:// or https:// address"},
      {{"--analytics-endpoint", "http://host/a b"}, "--analytics-endpoint: the endpoint address holds a space"},
  };
  for (const auto& [args, problem] : cases) {
    // New options and a new error text per case keep one failure from hiding in the next.
    RunnerOptions options;
    std::string error;
    EXPECT_FALSE(Parse(args, options, error)) << problem;
    EXPECT_NE(error.find(problem), std::string::npos) << error;
    // The message must fit on one line of output, whatever the bad argument was.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

TEST(RunnerOptionsTest, UsageListsOptionsAndScriptCommands) {
  std::string usage = UsageText();
  // The fragments come from both halves of the text: the runner's options and the script commands
  // with their argument shapes.
  for (const char* word : {"--script FILE", "--frames N", "--data-dir DIR", "--memory-store", "store set int KEY VALUE",
                           "call PATH CLASS OPERATION [ARG...]", "dump scene [FILE]"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
