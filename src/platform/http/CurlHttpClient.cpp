/*
 * Runs downloads and other jobs one at a time, in order, on a single worker thread. Fetch and
 * RunOffMain wrap their work in a closure that Enqueue puts in jobs_; Loop takes it out and runs
 * it, and the closure ends by posting done to the main-thread queue. Download does the transfer,
 * with OnBody and OnProgress sharing a Transfer on its stack. The main-thread queue is held by
 * reference and must outlive the client.
 */
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "platform/http/Http.h"

namespace platform {

bool IsWebUrl(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  std::size_t hostStart = 0;
  if (url.rfind("http://", 0) == 0)
    hostStart = 7;
  else if (url.rfind("https://", 0) == 0)
    hostStart = 8;
  else
    return false;
  return url.size() > hostStart && url[hostStart] != '/';
}

namespace {

struct Transfer {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* stopping = nullptr;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Tested before appending, so the body held in memory stays within maxBytes.
  if (transfer.body.size() + bytes > transfer.maxBytes) {
    transfer.tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  transfer.body.append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient(engine::MainThreadQueue& mainThread, HttpLimits limits) : main_(mainThread), limits_(limits) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    thread_ = std::thread([this] { Loop(); });
  }
  ~CurlHttpClient() override {
    stopAtomic_ = true;  // a transfer under way ends at its next progress call
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      // Dropped jobs never reach their done callback.
      jobs_.clear();
    }
    wake_.notify_all();
    // Waits for the job in hand; an onWorker callback or a RunOffMain job is not interrupted.
    thread_.join();
  }

  void Fetch(HttpRequest request, std::function<void(HttpResponse&)> onWorker,
             std::function<void(HttpResponse)> done) override {
    Enqueue([this, request = std::move(request), onWorker = std::move(onWorker), done = std::move(done)]() mutable {
      // Shared so that the response, body included, can be moved out on the main thread instead of
      // copied.
      auto response = std::make_shared<HttpResponse>(Download(request));
      // Runs for failed responses too, and what it changes is what done receives.
      if (onWorker) onWorker(*response);
      main_.Post([response, done = std::move(done)] { done(std::move(*response)); });
    });
  }

  void RunOffMain(std::function<void()> job, std::function<void()> done) override {
    Enqueue([this, job = std::move(job), done = std::move(done)]() mutable {
      job();
      main_.Post(std::move(done));
    });
  }

 private:
  void Enqueue(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  void Loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Run without the lock, so a Fetch on the main thread does not block behind a download.
      job();
    }
  }

  HttpResponse Download(const HttpRequest& request) {
    HttpResponse response;
    if (!IsWebUrl(request.url)) {
      response.error = "not an http or https URL";
      return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
      response.error = "could not start a transfer";
      return response;
    }
    Transfer transfer;
    transfer.maxBytes = request.maxBytes;
    transfer.stopping = &stopAtomic_;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Refuses a body whose announced length is too large before reading it; OnBody catches one
    // sent without a length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "AntlerRidge/0.1");
    const CURLcode code = curl_easy_perform(curl);
    // Read even after a failure; it is 0 when no answer came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);
    // Comes first because a stop by OnBody shows up as a plain write error, which would hide the
    // real reason.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      response.error = "body over " + std::to_string(request.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
      response.error = curl_easy_strerror(code);
    } else if (response.status < 200 || response.status > 299) {
      response.error = "HTTP " + std::to_string(response.status);
    }
    // What arrived before a failure is thrown away, so an error does not come with a partial body.
    if (response.ok())
      response.body = std::move(transfer.body);
    return response;
  }

  engine::MainThreadQueue& main_;
  HttpLimits limits_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  // Guarded by mutex_ together with jobs_; stopAtomic_ is its twin for the curl callback, which
  // reads it without the lock.
  bool stopping_ = false;
  std::atomic<bool> stopAtomic_{false};
  std::thread thread_;
};

}  // namespace

std::shared_ptr<HttpClient> MakeCurlHttpClient(engine::MainThreadQueue& mainThread, HttpLimits limits) {
  return std::make_shared<CurlHttpClient>(mainThread, limits);
}

}  // namespace platform
