/*
 * Drains the analytics queue from a worker thread. Start checks the endpoint and launches Run,
 * which takes a batch, notes it in the queue as in flight, sends it with Post, and then either
 * removes it on a 2xx status or pauses in Wait and sends the same batch again. stopping_ is read
 * by the loop, by Wait and by curl's progress callback, so Stop can end a pause or a request early
 * before it joins. woken_, guarded by mutex_, carries a wake-up to the next Wait.
 */
#include "platform/analytics/AnalyticsUploader.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/analytics/AnalyticsQueue.h"

namespace platform {
namespace {

std::once_flag curlOnce;

std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// A non-zero return makes curl abort the request, which lets Stop join without sitting out the
// total timeout.
int AbortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

std::string CheckEndpoint(const std::string& endpoint) {
  if (endpoint.empty()) return "no endpoint is set";
  if (endpoint.size() > 2048) return "the endpoint address is longer than 2048 characters";
  if (endpoint.rfind("http://", 0) != 0 && endpoint.rfind("https://", 0) != 0)
    return "the endpoint '" + endpoint.substr(0, 80) + "' is not an http:// or https:// address";
  // Read as unsigned so that bytes from 0x80 up compare as large values: non-ASCII addresses are
  // refused here too.
  for (unsigned char c : endpoint)
    if (c <= ' ' || c >= 0x7f) return "the endpoint address holds a space or a control character";
  return {};
}

AnalyticsUploader::AnalyticsUploader(AnalyticsQueue& queue, UploaderOptions options, LogLine log)
    : queue_(queue), options_(std::move(options)), log_(std::move(log)) {
  // Options out of range are pulled in rather than refused: a batch size of 0 becomes 1, and a
  // maximum pause below the first is raised to it.
  options_.batchSize = std::clamp(options_.batchSize, 1, 1000);
  options_.firstBackoffMs = std::max(1L, options_.firstBackoffMs);
  options_.maxBackoffMs = std::max(options_.firstBackoffMs, options_.maxBackoffMs);
}

AnalyticsUploader::~AnalyticsUploader() { Stop(); }

bool AnalyticsUploader::Start() {
  if (thread_.joinable()) return true;
  if (const std::string problem = CheckEndpoint(options_.endpoint); !problem.empty()) {
    // An empty endpoint is the off setting, so it gets no log line.
    if (!options_.endpoint.empty()) log_(true, "analytics upload off: " + problem);
    return false;
  }
  std::call_once(curlOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void AnalyticsUploader::Stop() {
  stopping_ = true;
  {
    // woken_ changes under the lock so that a thread between testing the condition and falling
    // asleep cannot miss the notify.
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AnalyticsUploader::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_one();
}

bool AnalyticsUploader::Wait(long ms) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return woken_ || stopping_.load(); });
  // Used up here: a Wake that came while the thread was busy sending makes the next Wait return at
  // once, and only that one.
  woken_ = false;
  return stopping_.load();
}

void AnalyticsUploader::Run() {
  // Rows up to this id were taken by the endpoint: never sent again, even when removing them failed.
  std::int64_t sentThrough = 0;
  long backoff = options_.firstBackoffMs;
  bool failing = false;
  // The batch under way: once sent it is sent again as it is, row for row and under the same id, until
  // the endpoint takes it, in this run or (noted in the queue) the next. Events queued meanwhile wait for
  // the next batch; a batch that grew on a retry would carry another id, and an endpoint that took the
  // first attempt but answered too late could not tell the repeat.
  std::vector<AnalyticsQueue::Row> rows;
  std::int64_t batchLast = 0;
  std::string batchId;
  if (const auto out = queue_.InFlight()) {
    rows = queue_.PeekRange(out->first, out->second);
    batchLast = out->second;
    batchId = std::to_string(out->first) + "-" + std::to_string(out->second);
    // Its rows went with a removal whose note stayed behind: there is nothing to send again.
    if (rows.empty() && !queue_.RemoveThrough(batchLast)) log_(true, "analytics: " + queue_.lastError());
  }
  while (!stopping_) {
    if (rows.empty()) {
      rows = queue_.Peek(sentThrough, options_.batchSize);
      if (rows.empty()) {
        if (Wait(options_.idleWaitMs)) break;
        continue;
      }
      batchLast = rows.back().id;
      // Rows 41 to 90 go out as batch "41-90".
      batchId = std::to_string(rows.front().id) + "-" + std::to_string(batchLast);
      // Noted before the request goes out, so that a run ending in mid-request leaves the range
      // behind for the next one to resend.
      if (!queue_.MarkInFlight(rows.front().id, batchLast)) log_(true, "analytics: " + queue_.lastError());
    }
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < rows.size(); ++i) body += (i ? "," : "") + rows[i].body;
    body += "]}";
    std::string error;
    const long status = Post(body, batchId, error);
    // Checked before the status: an answer arriving during Stop is not acted on, and the rows stay
    // queued.
    if (stopping_) break;
    if (status >= 200 && status < 300) {
      sentThrough = batchLast;
      batchesSent_++;
      eventsSent_ += static_cast<std::int64_t>(rows.size());
      rows.clear();
      if (!queue_.RemoveThrough(sentThrough)) log_(true, "analytics: " + queue_.lastError());
      if (failing) log_(false, "analytics upload works again");
      failing = false;
      backoff = options_.firstBackoffMs;
      continue;
    }
    failures_++;
    if (!failing)
      log_(true, "analytics upload failed (" + (status ? "HTTP " + std::to_string(status) : error) +
                     "); the events stay queued and are tried again");
    failing = true;
    if (Wait(backoff)) break;
    // With the defaults the pauses run 2000, 4000, 8000 ms and so on up to 256000, then stay at
    // 300000.
    backoff = std::min(options_.maxBackoffMs, backoff * 2);
  }
}

long AnalyticsUploader::Post(const std::string& body, const std::string& batchId, std::string& error) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    error = "no HTTP handle";
    return 0;
  }
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, ("X-Batch-Id: " + batchId).c_str());
  char message[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, options_.endpoint.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // curl keeps only the pointer, so body must outlive the perform call; headers likewise is freed
  // only after it.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
  long status = 0;
  const CURLcode code = curl_easy_perform(curl);
  // The status is read only after a complete exchange, so an answer that broke off midway still
  // returns 0 and counts as a failure.
  if (code == CURLE_OK)
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  else
    error = message[0] ? message : curl_easy_strerror(code);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return status;
}

}  // namespace platform
