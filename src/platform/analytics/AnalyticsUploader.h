#pragma once
// Sends the queued analytics events to the configured endpoint, in batches, on its own thread. A batch
// leaves the queue only once the endpoint has answered 2xx; any other answer, a refused connection or a
// timeout keeps it and tries again after a growing pause. The game never waits for it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class AnalyticsQueue;

struct UploaderOptions {
  /// "http://..." or "https://..."; empty: the uploader stays off (the default).
  std::string endpoint;
  int batchSize = 50;
  long connectTimeoutMs = 3000;
  long totalTimeoutMs = 10000;
  /// Pause after the first failure; doubled on each further failure up to maxBackoffMs.
  long firstBackoffMs = 2000;
  long maxBackoffMs = 5 * 60 * 1000;
  /// How long an idle uploader sleeps before looking at the queue again (new events wake it sooner).
  long idleWaitMs = 30000;
};

/// Empty when the address may be used as an endpoint, else the one-line reason.
std::string CheckEndpoint(const std::string& endpoint);

class AnalyticsUploader {
 public:
  using LogLine = std::function<void(bool error, const std::string& text)>;
  /// Both the queue and the log callback must outlive the uploader; the callback runs on its thread.
  AnalyticsUploader(AnalyticsQueue& queue, UploaderOptions options, LogLine log);
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  /// Starts the thread; false (and logged) when the endpoint is empty or not usable.
  bool Start();
  /// Ends the thread, cutting short a request under way; what was not sent stays queued.
  void Stop();
  /// Tells the thread new events are there (cheap; from any thread).
  void Wake();

  std::int64_t batchesSent() const { return batchesSent_.load(); }
  std::int64_t eventsSent() const { return eventsSent_.load(); }
  std::int64_t failures() const { return failures_.load(); }

 private:
  void Run();
  /// The HTTP status of one POST, or 0 when no answer came (refused, timed out, stopped).
  long Post(const std::string& body, const std::string& batchId, std::string& error);
  /// Sleeps up to `ms`, or until woken or stopped; true when stopping.
  bool Wait(long ms);

  AnalyticsQueue& queue_;
  UploaderOptions options_;
  LogLine log_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<std::int64_t> batchesSent_{0}, eventsSent_{0}, failures_{0};
};

}  // namespace platform
