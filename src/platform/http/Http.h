#pragma once
// Downloads for the game's outside feeds. Every transfer runs off the main thread; its outcome comes back
// through the engine's main-thread queue, so a frame never waits on the network.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class MainThreadQueue;
}

namespace platform {

struct HttpRequest {
  std::string url;
  /// A body larger than this is an error, not a truncated success.
  std::size_t maxBytes = 1024 * 1024;
};

struct HttpResponse {
  /// Empty on success; one line otherwise ("HTTP 404", "timed out", "body over 1048576 bytes" ...).
  std::string error;
  long status = 0;
  std::string body;
  bool ok() const { return error.empty(); }
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  /// Downloads `request.url`. `onWorker` (may be empty) runs off the main thread with the response, for work
  /// such as decoding that must not cost a frame; then `done` runs on the main thread.
  virtual void Fetch(HttpRequest request, std::function<void(HttpResponse&)> onWorker,
                     std::function<void(HttpResponse)> done) = 0;
  /// Runs `job` off the main thread (a disk read and decode), then `done` on the main thread.
  virtual void RunOffMain(std::function<void()> job, std::function<void()> done) = 0;
};

struct HttpLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 20000;
  long maxRedirects = 3;
};

/// The real client: libcurl on one worker thread, TLS verified, redirects only to http and https. The
/// destructor abandons what is still queued and stops a transfer under way at once.
std::shared_ptr<HttpClient> MakeCurlHttpClient(engine::MainThreadQueue& mainThread, HttpLimits limits = {});

/// True for an absolute http:// or https:// URL with a host and no control characters or spaces.
bool IsWebUrl(const std::string& url);

}  // namespace platform
