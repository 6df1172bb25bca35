#pragma once
// The debug log: every line goes to each sink; tests add a sink and read what was written.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

/// The engine's debug log. Thread-safe: worker threads may write too. The last lines are kept, so a sink
/// added after start-up (the executables add theirs once the engine is built) still sees what the engine
/// said while it was being built: the store's open, above all.
class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;
  /// Lines kept for sinks added later and for recording switched on later.
  static constexpr std::size_t kBacklog = 256;

  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  /// Adds a sink and hands it the kept lines first; returns its id for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int id);

  /// Keeps every line in memory (for tests and the automation dump), starting with the kept lines.
  void SetRecording(bool on);
  std::vector<LogLine> Recorded() const;
  /// True when some recorded line contains the text.
  bool Contains(std::string_view text) const;
  void ClearRecorded();

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Sink>> sinks_;
  int nextId_ = 1;
  bool recording_ = false;
  std::vector<LogLine> recorded_;
  std::deque<LogLine> backlog_;
};

/// A sink that writes "[level] text" lines to standard error.
Log::Sink StderrSink();

const char* ToString(LogLevel level);

}  // namespace engine
