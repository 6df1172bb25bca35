/*
 * Takes events from the game and passes each on to a durable queue once the client is up, or holds
 * it in memory before that. Start-up has two steps in fixed order: the check opens the queue on
 * its own thread, then DefaultInstance moves the held events into it and may start the uploader.
 * One mutex guards the queue, uploader, held events and record, since the main thread and the
 * checker both reach them.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <chrono>
#include <system_error>

#include "engine/core/Log.h"
#include "platform/analytics/AnalyticsQueue.h"

namespace platform {
namespace {

/// Held events before start-up, at most: a client that never comes up must not grow without end.
constexpr std::size_t kHeldLimit = 1000;

// Wall-clock time, because the stamp is stored with the event and must still mean something in a
// later run.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

AnalyticsClient::AnalyticsClient(engine::Log& log, AnalyticsOptions options) : log_(log), options_(std::move(options)) {}

AnalyticsClient::~AnalyticsClient() {
  // The checker goes first: it writes queue_, and its callback may call DefaultInstance, which
  // creates an uploader.
  if (checker_.joinable()) checker_.join();
  std::unique_ptr<AnalyticsUploader> uploader;
  {
    std::lock_guard lock(mutex_);
    uploader = std::move(uploader_);
  }
  uploader.reset();  // joins its thread outside the lock
}

void AnalyticsClient::LogEvent(const std::string& name, std::vector<AnalyticsParam> params) {
  AnalyticsEvent event = Bounded({name, std::move(params)});
  AnalyticsUploader* wake = nullptr;
  {
    std::lock_guard lock(mutex_);
    // After a successful check but before DefaultInstance, queue_ is set while up_ is false, so
    // events are still held.
    if (up_ && queue_) {
      if (!queue_->Append(event, NowMs())) log_.Error("analytics: " + queue_->lastError());
      wake = uploader_.get();
    } else if (held_.size() < kHeldLimit) {
      held_.push_back(event);
    }
    if (logged_.size() >= options_.recordLimit) {
      // Drops the oldest half in one go, so the shifting is rare: at a limit of 4096, 2048 entries
      // leave and the next 2048 events erase nothing.
      logged_.erase(logged_.begin(), logged_.begin() + static_cast<std::ptrdiff_t>(logged_.size() / 2));
      loggedDropped_ += options_.recordLimit / 2;
    }
    logged_.push_back(std::move(event));
  }
  if (wake) wake->Wake();
}

DependencyStatus AnalyticsClient::Check() {
  std::filesystem::path file;
  if (!options_.appFolder.empty()) {
    std::error_code ec;
    const std::filesystem::path folder = options_.appFolder / "analytics";
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      log_.Error("analytics: cannot create " + folder.string() + ": " + ec.message());
      return ec == std::errc::permission_denied ? DependencyStatus::UnavailablePermission
                                                : DependencyStatus::UnavailableOther;
    }
    file = folder / "events.db";
  }
  std::string error;
  engine::Log* log = &log_;
  std::unique_ptr<AnalyticsQueue> queue =
      AnalyticsQueue::Open(file, error, AnalyticsQueue::kDefaultCapacity, [log](bool failed, const std::string& text) {
        // The log is safe to write from the worker's thread.
        if (failed)
          log->Warning(text);
        else
          log->Info(text);
      });
  if (!queue) {
    log_.Error("analytics: " + error);
    return DependencyStatus::UnavailableOther;
  }
  // The lock covers only the hand-over, so LogEvent doesn't wait while the database is opened.
  std::lock_guard lock(mutex_);
  queue_ = std::move(queue);
  return DependencyStatus::Available;
}

void AnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // A finished thread stays joinable until the destructor joins it, so a client gets one check,
  // even if that check failed.
  if (checker_.joinable()) return;
  checker_ = std::thread([this, done = std::move(done)] {
    const DependencyStatus status = Check();
    if (done) done(status);
  });
}

void AnalyticsClient::DefaultInstance() {
  std::lock_guard lock(mutex_);
  if (up_ || !queue_) return;
  up_ = true;
  const std::int64_t now = NowMs();
  // Held events carry no time of their own, so all get the start-up time. The lock keeps newer
  // events from being queued ahead of them.
  for (const AnalyticsEvent& event : held_)
    if (!queue_->Append(event, now)) log_.Error("analytics: " + queue_->lastError());
  held_.clear();
  if (!options_.upload.endpoint.empty()) {
    engine::Log* log = &log_;
    uploader_ = std::make_unique<AnalyticsUploader>(*queue_, options_.upload, [log](bool error, const std::string& text) {
      if (error)
        log->Warning(text);
      else
        log->Info(text);
    });
    // Without an uploader the client stays up and events go on collecting in the queue.
    if (!uploader_->Start()) uploader_.reset();
  }
}

bool AnalyticsClient::isUp() {
  std::lock_guard lock(mutex_);
  return up_;
}

std::vector<AnalyticsEvent> AnalyticsClient::Logged() {
  std::lock_guard lock(mutex_);
  return logged_;
}

AnalyticsClient::UploadStats AnalyticsClient::uploadStats() {
  std::lock_guard lock(mutex_);
  if (!uploader_) return {};
  return {true, uploader_->batchesSent(), uploader_->eventsSent(), uploader_->failures()};
}

std::int64_t AnalyticsClient::PendingCount() {
  std::lock_guard lock(mutex_);
  // Both parts can count before start-up, as the opened queue may hold rows from an earlier run.
  return static_cast<std::int64_t>(held_.size()) + (queue_ ? queue_->Count() : 0);
}

}  // namespace platform
