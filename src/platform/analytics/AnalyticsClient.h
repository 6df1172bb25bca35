#pragma once
// The analytics client: the game logs named events with ordered text parameters, fire-and-forget from the
// main thread. The client is brought up by an asynchronous start-up check on a worker thread (its queue
// opened under analytics/ of the app folder, the uploader started when an endpoint is configured); what is
// logged before that is held in memory and queued once it is up.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsUploader.h"

namespace engine {
class Log;
}

namespace platform {

class AnalyticsQueue;

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableOther,
};
const char* ToString(DependencyStatus status);

struct AnalyticsOptions {
  /// The app folder; the queue lives in its analytics/ folder. Empty: the queue is kept in memory.
  std::filesystem::path appFolder;
  UploaderOptions upload;
  /// Events the client remembers for the automation commands and tests (the newest are kept).
  std::size_t recordLimit = 4096;
};

class AnalyticsClient {
 public:
  /// The log must outlive the client; it is written from the worker threads too (it is thread-safe).
  AnalyticsClient(engine::Log& log, AnalyticsOptions options);
  ~AnalyticsClient();
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  /// Logs an event (main thread): queued at once once the client is up, held in memory before.
  void LogEvent(const std::string& name, std::vector<AnalyticsParam> params);

  /// Checks that the client can work (its folder and queue) on a worker thread and calls `done` there
  /// with the status. A second call while one is running or after it is ignored.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  /// Brings the client up (any thread): the held events are queued and the uploader starts. Needs a
  /// successful check first; otherwise it does nothing.
  void DefaultInstance();

  bool isUp();
  /// The events logged in this run, oldest first (bounded by recordLimit).
  std::vector<AnalyticsEvent> Logged();
  /// Events waiting to be sent: in the queue, plus those held before start-up.
  std::int64_t PendingCount();
  struct UploadStats {
    bool running = false;
    std::int64_t batchesSent = 0, eventsSent = 0, failures = 0;
  };
  /// The uploader's counters (all zero and not running while it is off).
  UploadStats uploadStats();

 private:
  DependencyStatus Check();

  engine::Log& log_;
  AnalyticsOptions options_;
  std::mutex mutex_;
  std::unique_ptr<AnalyticsQueue> queue_;       // set by the check, under mutex_
  std::unique_ptr<AnalyticsUploader> uploader_;  // set by DefaultInstance, under mutex_
  bool up_ = false;
  std::vector<AnalyticsEvent> held_;
  std::vector<AnalyticsEvent> logged_;
  std::size_t loggedDropped_ = 0;
  std::thread checker_;
};

}  // namespace platform
