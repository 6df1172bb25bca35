/*
 * Passes each log line to the registered sinks while keeping a bounded backlog and, when switched
 * on, an unbounded recording. One mutex guards all of that state, but sinks are called after it is
 * released. A sink can therefore log again without deadlock, and may run on several threads at
 * once.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  // Sinks are copied so the calls need no lock; one removed meanwhile may still receive this line.
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(mutex_);
    if (recording_) recorded_.push_back(line);
    backlog_.push_back(line);
    if (backlog_.size() > kBacklog) backlog_.pop_front();
    sinks.reserve(sinks_.size());
    for (auto& [id, sink] : sinks_) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
  std::vector<LogLine> earlier;
  int id;
  {
    std::lock_guard lock(mutex_);
    // Copying the backlog and registering under one lock means no line is missed or delivered
    // twice.
    earlier.assign(backlog_.begin(), backlog_.end());
    sinks_.emplace_back(nextId_, sink);
    id = nextId_++;
  }
  // Outside the lock, as Write does: a sink may write to the log itself.
  for (const LogLine& line : earlier) sink(line);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetRecording(bool on) {
  std::lock_guard lock(mutex_);
  // Switching on replaces the old recording with the backlog; calling it again while on changes
  // nothing.
  if (on && !recording_) recorded_.assign(backlog_.begin(), backlog_.end());
  recording_ = on;
}

std::vector<LogLine> Log::Recorded() const {
  std::lock_guard lock(mutex_);
  return recorded_;
}

bool Log::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : recorded_)
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

void Log::ClearRecorded() {
  std::lock_guard lock(mutex_);
  recorded_.clear();
}

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

Log::Sink StderrSink() {
  return [](const LogLine& line) { std::fprintf(stderr, "[%s] %s\n", ToString(line.level), line.text.c_str()); };
}

}  // namespace engine
