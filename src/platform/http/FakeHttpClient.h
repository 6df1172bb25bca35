#pragma once
// A stand-in client for tests and scripts with no network: answers from a table of URLs. The outcome comes
// back through the main-thread queue exactly like a real download, on the next drain.
#include <map>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "platform/http/Http.h"

namespace platform {

class FakeHttpClient final : public HttpClient {
 public:
  explicit FakeHttpClient(engine::MainThreadQueue& mainThread) : main_(mainThread) {}

  /// What a URL answers; a URL not in the table answers "could not connect".
  std::map<std::string, HttpResponse> routes;
  /// How often each URL was asked for.
  std::map<std::string, int> requests;

  void Serve(const std::string& url, std::string body) { routes[url] = HttpResponse{"", 200, std::move(body)}; }

  void Fetch(HttpRequest request, std::function<void(HttpResponse&)> onWorker,
             std::function<void(HttpResponse)> done) override {
    ++requests[request.url];
    HttpResponse response;
    const auto found = routes.find(request.url);
    if (found == routes.end())
      response.error = "could not connect";
    else
      response = found->second;
    if (response.ok() && response.body.size() > request.maxBytes) {
      response.body.clear();
      response.error = "body over " + std::to_string(request.maxBytes) + " bytes";
    }
    if (onWorker) onWorker(response);
    main_.Post([response, done = std::move(done)]() mutable { done(std::move(response)); });
  }

  void RunOffMain(std::function<void()> job, std::function<void()> done) override {
    job();
    main_.Post(std::move(done));
  }

 private:
  engine::MainThreadQueue& main_;
};

}  // namespace platform
