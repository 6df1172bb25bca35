// The analytics client's queue and uploader against a loopback endpoint: an endpoint that is down, one
// that answers 500, one that answers too slowly. Every event must arrive, none twice once the endpoint
// has taken it, and logging never waits for the network.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/AnalyticsQueue.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

/// A loopback endpoint that answers each POST as `answer` says and records what it was sent. Like a real
/// collector it keeps the batch ids it has taken and drops a batch whose id it already took (answering
/// 2xx all the same, so the sender stops repeating it).
class Endpoint {
 public:
  /// The answer to the request with this number (from 0): an HTTP status, after an optional delay.
  struct Answer {
    int status = 200;
    std::chrono::milliseconds delay{0};
  };
  std::function<Answer(int request)> answer = [](int) { return Answer{}; };

  explicit Endpoint(int port = 0) {
    server_.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
      int number;
      {
        std::lock_guard lock(mutex_);
        number = requests_++;
      }
      const std::string batchId = request.get_header_value("X-Batch-Id");
      {
        std::lock_guard lock(mutex_);
        batchIds_.push_back(batchId);
      }
      const Answer a = answer(number);
      if (a.delay.count()) std::this_thread::sleep_for(a.delay);
      std::lock_guard lock(mutex_);
      if (a.status >= 200 && a.status < 300) {
        if (batchId.empty() || !takenIds_.insert(batchId).second) {
          ++dropped_;
        } else {
          const nlohmann::json body = nlohmann::json::parse(request.body);
          for (const auto& event : body.at("events"))
            taken_.push_back(event["params"][0][1].get<std::string>());
        }
      }
      response.status = a.status;
      response.set_content("{}", "application/json");
    });
    port_ = port ? (server_.bind_to_port("127.0.0.1", port) ? port : -1) : server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the loop runs would be missed and the join would hang.
    while (port_ > 0 && !server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~Endpoint() { Stop(); }
  void Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  /// The "n" value of every event the endpoint took with a 2xx, in arrival order.
  std::vector<std::string> taken() {
    std::lock_guard lock(mutex_);
    return taken_;
  }
  /// The X-Batch-Id header of every request, in arrival order.
  std::vector<std::string> batchIds() {
    std::lock_guard lock(mutex_);
    return batchIds_;
  }
  /// Requests answered 2xx whose batch had been taken before (or that carried no id), and so were dropped.
  int dropped() {
    std::lock_guard lock(mutex_);
    return dropped_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  int requests_ = 0;
  std::vector<std::string> taken_;
  std::vector<std::string> batchIds_;
  std::set<std::string> takenIds_;
  int dropped_ = 0;
};

platform::UploaderOptions FastRetries(const std::string& endpoint) {
  platform::UploaderOptions o;
  o.endpoint = endpoint;
  o.batchSize = 10;
  o.connectTimeoutMs = 300;
  o.totalTimeoutMs = 400;
  o.firstBackoffMs = 10;
  o.maxBackoffMs = 80;
  o.idleWaitMs = 50;
  return o;
}

/// A client brought up on a folder, with `count` events logged, each with "n" = its number.
struct Client {
  engine::Log log;
  std::unique_ptr<platform::AnalyticsClient> client;
  Client(const std::filesystem::path& folder, platform::UploaderOptions upload) {
    client = std::make_unique<platform::AnalyticsClient>(log, platform::AnalyticsOptions{folder, upload, 4096});
    client->CheckAndFixDependenciesAsync([c = client.get()](platform::DependencyStatus s) {
      if (s == platform::DependencyStatus::Available) c->DefaultInstance();
    });
  }
  void LogEvents(int from, int count) {
    for (int i = from; i < from + count; ++i) client->LogEvent("Shot", {{"n", std::to_string(i)}});
  }
};

void ExpectEachOnce(const std::vector<std::string>& taken, int count) {
  std::multiset<std::string> seen(taken.begin(), taken.end());
  for (int i = 0; i < count; ++i) EXPECT_EQ(seen.count(std::to_string(i)), 1u) << "event " << i;
  EXPECT_EQ(taken.size(), static_cast<std::size_t>(count));
}

TEST(AnalyticsQueue, KeepsEventsAcrossAReopenUntilTheyAreRemoved) {
  test_support::TempFolder folder;
  std::string error;
  {
    auto queue = platform::AnalyticsQueue::Open(folder.path() / "events.db", error);
    ASSERT_TRUE(queue) << error;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(queue->Append({"E", {{"n", std::to_string(i)}}}, 0));
  }
  auto queue = platform::AnalyticsQueue::Open(folder.path() / "events.db", error);
  ASSERT_TRUE(queue) << error;
  auto rows = queue->Peek(0, 3);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(rows[0].body)["params"][0][1], "0");
  ASSERT_TRUE(queue->RemoveThrough(rows.back().id));
  EXPECT_EQ(queue->Count(), 2);
  EXPECT_EQ(nlohmann::json::parse(queue->Peek(0, 10)[0].body)["params"][0][1], "3");
}

TEST(AnalyticsQueue, DropsTheOldestPastItsCapacity) {
  std::string error;
  auto queue = platform::AnalyticsQueue::Open({}, error, 100);
  ASSERT_TRUE(queue) << error;
  for (int i = 0; i < 512; ++i) queue->Append({"E", {{"n", std::to_string(i)}}}, 0);
  EXPECT_LE(queue->Count(), 100 + 256);
  EXPECT_GT(queue->dropped(), 0);
  EXPECT_EQ(nlohmann::json::parse(queue->Peek(0, 1)[0].body)["params"][0][1], std::to_string(512 - queue->Count()));
}

TEST(AnalyticsQueue, ItsLogIsCopiedBackByTheWorkerAndStartsOverOnceAppendsPause) {
  test_support::TempFolder folder;
  std::string error;
  auto queue = platform::AnalyticsQueue::Open(folder.path() / "events.db", error);
  ASSERT_TRUE(queue) << error;
  // A burst: far more log than one ask for a checkpoint. The appends themselves never copy it back, so
  // it grows at least to the first ask (the worker may catch up and start it over later in the burst).
  int longest = 0;
  for (int i = 0; i < 3 * platform::AnalyticsQueue::kCheckpointPages; ++i) {
    ASSERT_TRUE(queue->Append({"E", {{"n", std::to_string(i)}}}, 0));
    longest = std::max(longest, queue->logPages());
  }
  EXPECT_GE(longest, platform::AnalyticsQueue::kCheckpointPages);
  ASSERT_TRUE(WaitFor([&] { return queue->checkpoints() >= 1; }));
  // At the game's pace the worker catches up, and an append then starts the log over from its beginning.
  int paced = 0;
  ASSERT_TRUE(WaitFor([&] {
    queue->Append({"E", {{"n", "paced"}}}, 0);
    ++paced;
    std::this_thread::sleep_for(5ms);
    return queue->logPages() < 8;
  })) << "the log never started over: " << queue->logPages() << " pages";
  // Nothing was lost on the way.
  queue.reset();
  queue = platform::AnalyticsQueue::Open(folder.path() / "events.db", error);
  ASSERT_TRUE(queue) << error;
  EXPECT_EQ(queue->Count(), 3 * platform::AnalyticsQueue::kCheckpointPages + paced);
  // In memory there is no log and no worker.
  auto memory = platform::AnalyticsQueue::Open({}, error);
  ASSERT_TRUE(memory) << error;
  ASSERT_TRUE(memory->Append({"E", {}}, 0));
  EXPECT_EQ(memory->checkpoints(), 0);
  EXPECT_EQ(memory->logPages(), 0);
}

TEST(AnalyticsUpload, EndpointDownThenUpGetsEveryEventOnce) {
  test_support::TempFolder folder;
  int port;
  {
    Endpoint probe;  // only to find a free port, closed at once
    port = probe.port();
  }
  Client c(folder.path(), FastRetries("http://127.0.0.1:" + std::to_string(port) + "/events"));
  c.LogEvents(0, 25);
  ASSERT_TRUE(WaitFor([&] { return c.client->uploadStats().failures >= 2; }));
  EXPECT_EQ(c.client->PendingCount(), 25);
  Endpoint endpoint(port);
  ASSERT_EQ(endpoint.port(), port);
  ASSERT_TRUE(WaitFor([&] { return c.client->PendingCount() == 0; }));
  ExpectEachOnce(endpoint.taken(), 25);
}

TEST(AnalyticsUpload, ServerErrorsKeepTheBatchAndNothingIsSentTwiceAfterASuccess) {
  test_support::TempFolder folder;
  Endpoint endpoint;
  // Every other request fails with 500.
  endpoint.answer = [](int n) { return Endpoint::Answer{n % 2 == 0 ? 500 : 200}; };
  Client c(folder.path(), FastRetries(endpoint.url()));
  c.LogEvents(0, 35);
  ASSERT_TRUE(WaitFor([&] { return c.client->PendingCount() == 0; }));
  c.LogEvents(35, 5);
  ASSERT_TRUE(WaitFor([&] { return c.client->PendingCount() == 0; }));
  const int requestsAfter = endpoint.requests();
  std::this_thread::sleep_for(200ms);  // an idle uploader sends nothing more
  EXPECT_EQ(endpoint.requests(), requestsAfter);
  ExpectEachOnce(endpoint.taken(), 40);
  EXPECT_GE(c.client->uploadStats().failures, 1);
  // Each refused batch came again under its own id, and nothing the endpoint took came twice.
  const std::vector<std::string> ids = endpoint.batchIds();
  for (std::size_t i = 0; i + 1 < ids.size(); i += 2) EXPECT_EQ(ids[i], ids[i + 1]) << "request " << i;
  EXPECT_EQ(endpoint.dropped(), 0);
}

TEST(AnalyticsUpload, ASlowEndpointNeverHoldsUpLoggingAndLosesNothing) {
  test_support::TempFolder folder;
  Endpoint endpoint;
  std::mutex gate;
  std::condition_variable opened;
  bool open = false;
  // The first answer waits for the test (past the uploader's timeout), and counts as not taken: the
  // client saw no answer, so the batch must come again.
  endpoint.answer = [&](int n) {
    if (n == 0) {
      std::unique_lock lock(gate);
      opened.wait(lock, [&] { return open; });
      return Endpoint::Answer{503};
    }
    return Endpoint::Answer{200};
  };
  Client c(folder.path(), FastRetries(endpoint.url()));
  c.LogEvents(0, 5);
  ASSERT_TRUE(WaitFor([&] { return endpoint.requests() >= 1; }));
  // The endpoint holds a request open: logging goes on regardless, the uploader gives up on it after its
  // timeout and sends everything again and on.
  c.LogEvents(5, 45);
  EXPECT_EQ(c.client->Logged().size(), 50u);
  ASSERT_TRUE(WaitFor([&] { return c.client->PendingCount() == 0; }));
  {
    std::lock_guard lock(gate);
    open = true;
  }
  opened.notify_all();
  ASSERT_TRUE(WaitFor([&] { return c.client->PendingCount() == 0; }));
  ExpectEachOnce(endpoint.taken(), 50);
}

TEST(AnalyticsUpload, ARetryCarriesTheSameBatchAndIdSoTheEndpointDropsTheRepeat) {
  test_support::TempFolder folder;
  Endpoint endpoint;
  // The first batch is taken, but the answer comes after the uploader has given up waiting for it.
  endpoint.answer = [](int n) { return Endpoint::Answer{200, n == 0 ? 700ms : 0ms}; };
  Client c(folder.path(), FastRetries(endpoint.url()));
  c.LogEvents(0, 3);
  ASSERT_TRUE(WaitFor([&] { return endpoint.requests() >= 1; }));
  // Queued while the first attempt is out: they must not join the batch on its retry.
  c.LogEvents(3, 12);
  ASSERT_TRUE(WaitFor([&] { return c.client->PendingCount() == 0 && endpoint.dropped() >= 1; }));
  const std::vector<std::string> ids = endpoint.batchIds();
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids[0], "1-3");
  EXPECT_EQ(ids[1], ids[0]) << "the retry is the same batch";
  EXPECT_NE(ids[2], ids[0]);
  std::set<std::string> distinct(ids.begin(), ids.end());
  EXPECT_EQ(endpoint.dropped(), static_cast<int>(ids.size() - distinct.size()));
  EXPECT_EQ(endpoint.dropped(), 1);
  ExpectEachOnce(endpoint.taken(), 15);
}

TEST(AnalyticsUpload, ABatchOutWhenTheGameStopsIsTheFirstSentByTheNextRunUnderTheSameId) {
  test_support::TempFolder folder;
  Endpoint endpoint;
  // The first batch is taken, but its answer comes after the game has stopped.
  endpoint.answer = [](int n) { return Endpoint::Answer{200, n == 0 ? 500ms : 0ms}; };
  {
    Client first(folder.path(), FastRetries(endpoint.url()));
    first.LogEvents(0, 3);
    ASSERT_TRUE(WaitFor([&] { return endpoint.requests() >= 1; }));
    first.LogEvents(3, 12);  // queued behind it, on disk
  }
  Client next(folder.path(), FastRetries(endpoint.url()));
  ASSERT_TRUE(WaitFor([&] { return next.client->PendingCount() == 0 && endpoint.dropped() >= 1; }));
  const std::vector<std::string> ids = endpoint.batchIds();
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids[0], "1-3");
  EXPECT_EQ(ids[1], "1-3") << "the next run starts with the batch that was out";
  EXPECT_EQ(endpoint.dropped(), 1);
  ExpectEachOnce(endpoint.taken(), 15);
}

TEST(AnalyticsUpload, OffByDefaultAndARefusedAddressIsOneLine) {
  engine::Log log;
  log.SetRecording(true);
  platform::AnalyticsClient off(log, {});
  off.CheckAndFixDependenciesAsync([&](platform::DependencyStatus) { off.DefaultInstance(); });
  ASSERT_TRUE(WaitFor([&] { return off.isUp(); }));
  EXPECT_FALSE(off.uploadStats().running);

  for (const char* bad : {"file:///etc/passwd", "ftp://host/x", "http://host/a b"})
    EXPECT_FALSE(platform::CheckEndpoint(bad).empty()) << bad;
  EXPECT_TRUE(platform::CheckEndpoint("https://collect.example/v1").empty());
}

}  // namespace
