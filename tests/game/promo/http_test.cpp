// The download client against a server on loopback: every failure comes back as an error on the main
// thread's queue, never as a success, and a slow server costs no frame.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "platform/http/Http.h"
#include "support/LoopbackServer.h"

namespace {

using test_support::CannedAnswer;

/// Drains the queue like frames do until the answer is in (or 5 s pass).
platform::HttpResponse Await(engine::MainThreadQueue& queue, platform::HttpClient& client, const std::string& url,
                             std::size_t maxBytes) {
  platform::HttpResponse result;
  bool done = false;
  const auto caller = std::this_thread::get_id();
  bool onMain = false;
  client.Fetch({url, maxBytes}, {}, [&](platform::HttpResponse response) {
    result = std::move(response);
    onMain = std::this_thread::get_id() == caller;
    done = true;
  });
  const auto start = std::chrono::steady_clock::now();
  while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    queue.Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(done) << url;
  EXPECT_TRUE(onMain) << "the answer runs on the draining thread";
  return result;
}

TEST(PromoHttp, FailuresAreErrorsAndSuccessCarriesTheBody) {
  test_support::LoopbackServer server;
  server.Answer("/ok", test_support::Canned(200, "{\"slots\":[]}"));
  server.Answer("/404", test_support::Canned(404, "gone"));
  server.Answer("/500", test_support::Canned(500, "boom"));
  server.Answer("/slow", test_support::Canned(200, "late", "", 1500));
  server.Answer("/short", test_support::Canned(200, "abc", "", 0, 100));
  server.Answer("/big", test_support::Canned(200, std::string(2000, 'x')));
  server.Answer("/tofile", test_support::Canned(302, "", "Location: file:///etc/passwd\r\n"));
  server.Answer("/loop", test_support::Canned(302, "", "Location: /loop\r\n"));
  server.Answer("/hop", test_support::Canned(302, "", "Location: /ok\r\n"));

  engine::MainThreadQueue queue;
  platform::HttpLimits limits;
  limits.totalTimeoutMs = 400;  // the game's 20 s, shortened so the slow case stays quick
  auto client = platform::MakeCurlHttpClient(queue, limits);

  struct Case {
    std::string path;
    bool ok;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"/ok", true, "{\"slots\":[]}"}, {"/hop", true, "{\"slots\":[]}"}, {"/404", false, ""},
      {"/500", false, ""},             {"/slow", false, ""},             {"/short", false, ""},
      {"/big", false, ""},             {"/tofile", false, ""},           {"/loop", false, ""},
  };
  for (const auto& c : cases) {
    const auto response = Await(queue, *client, server.Url(c.path), 1000);
    EXPECT_EQ(response.ok(), c.ok) << c.path << ": " << response.error;
    EXPECT_EQ(response.body, c.body) << c.path;
  }
  EXPECT_LE(server.Hits("/loop"), 4) << "redirects are followed only a few hops";

  // A server that is down: nothing listens on the port any more.
  std::string downUrl;
  {
    test_support::LoopbackServer gone;
    downUrl = gone.Url("/ok");
  }
  EXPECT_FALSE(Await(queue, *client, downUrl, 1000).ok());
  EXPECT_FALSE(Await(queue, *client, "file:///etc/passwd", 1000).ok());
  EXPECT_FALSE(Await(queue, *client, "http://bad host/", 1000).ok());
}

}  // namespace
