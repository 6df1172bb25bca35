#pragma once
// The main-thread watchdog: a thread of its own that notices when the main loop has not finished a frame
// for a while (5 s) and writes one warning line (frame count, scene, how long), and one more when frames
// come again. It only reads what the main thread hands it in Beat; it never touches the game.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
class Log;
}

namespace platform {

class ANRSupervisor {
 public:
  static constexpr double kDefaultStallSeconds = 5.0;
  /// The log must outlive the supervisor; `pollMs` is how often the thread looks.
  explicit ANRSupervisor(engine::Log& log, double stallSeconds = kDefaultStallSeconds, int pollMs = 200);
  ~ANRSupervisor();
  ANRSupervisor(const ANRSupervisor&) = delete;
  ANRSupervisor& operator=(const ANRSupervisor&) = delete;

  /// Readies the watchdog (idempotent); start and stop do nothing before it.
  void create();
  /// Starts watching (idempotent); the clock starts at the call.
  void start();
  /// Stops watching and ends the thread.
  void stop();

  /// A frame finished (main thread): its number and the active scene.
  void Beat(long long frameCount, const std::string& scene);

  bool running() const { return running_.load(); }
  /// Stalls reported since it was created.
  int stallsReported() const { return stalls_.load(); }

 private:
  void Run();

  engine::Log& log_;
  const double stallSeconds_;
  const int pollMs_;
  bool created_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopRequested_ = false;
  std::chrono::steady_clock::time_point lastBeat_;
  long long frame_ = 0;
  std::string scene_;
  std::atomic<bool> running_{false};
  std::atomic<int> stalls_{0};
  std::thread thread_;
};

}  // namespace platform
