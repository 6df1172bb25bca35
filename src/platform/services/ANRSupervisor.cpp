/*
 * Watches for main-loop stalls by comparing the time of the last beat with the clock on a second
 * thread. The main thread writes beat time, frame and scene in Beat, and Run polls them; one mutex
 * guards these and the stop flag. create() must come before start(), and stop() or the destructor
 * joins the thread.
 */
#include "platform/services/ANRSupervisor.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"

namespace platform {
namespace {

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", s);
  return text;
}

}  // namespace

// A poll interval of zero or less falls back to 200 ms, so Run cannot spin.
ANRSupervisor::ANRSupervisor(engine::Log& log, double stallSeconds, int pollMs)
    : log_(log), stallSeconds_(stallSeconds), pollMs_(pollMs > 0 ? pollMs : 200) {}

ANRSupervisor::~ANRSupervisor() { stop(); }

void ANRSupervisor::create() { created_ = true; }

void ANRSupervisor::start() {
  if (!created_ || thread_.joinable()) return;
  {
    // Clears the flag left by an earlier stop(), which would otherwise end the new thread at once.
    std::lock_guard lock(mutex_);
    stopRequested_ = false;
    lastBeat_ = std::chrono::steady_clock::now();
  }
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

void ANRSupervisor::stop() {
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
  }
  wake_.notify_all();
  // Joined with the mutex released, since Run needs it to wake and see the flag.
  if (thread_.joinable()) thread_.join();
  running_ = false;
}

void ANRSupervisor::Beat(long long frameCount, const std::string& scene) {
  std::lock_guard lock(mutex_);
  lastBeat_ = std::chrono::steady_clock::now();
  frame_ = frameCount;
  if (scene_ != scene) scene_ = scene;
}

void ANRSupervisor::Run() {
  bool stalled = false;
  std::chrono::steady_clock::time_point stalledSince;
  std::unique_lock lock(mutex_);
  // The wait releases the mutex so Beat can get in; it yields true only on a stop request, false
  // on a poll timeout.
  while (!wake_.wait_for(lock, std::chrono::milliseconds(pollMs_), [this] { return stopRequested_; })) {
    const auto now = std::chrono::steady_clock::now();
    const double quiet = std::chrono::duration<double>(now - lastBeat_).count();
    // Warns once per stall: with a last beat at 10.0 s, a 5 s limit and 200 ms polls, the line
    // comes at about 15.0 to 15.2 s.
    if (!stalled && quiet >= stallSeconds_) {
      stalled = true;
      stalledSince = lastBeat_;
      stalls_++;
      const std::string line = "watchdog: the main thread has not finished a frame for " + Seconds(quiet) +
                               " s (frame " + std::to_string(frame_) + ", scene " + scene_ + ")";
      // The text is built under the lock, but logging happens outside it so a slow log cannot hold
      // up Beat.
      lock.unlock();
      log_.Warning(line);
      lock.lock();
    } else if (stalled && lastBeat_ != stalledSince) {
      stalled = false;
      const std::string line = "watchdog: the main thread is back after " +
                               Seconds(std::chrono::duration<double>(lastBeat_ - stalledSince).count()) +
                               " s (frame " + std::to_string(frame_) + ", scene " + scene_ + ")";
      lock.unlock();
      log_.Info(line);
      lock.lock();
    }
  }
}

}  // namespace platform
