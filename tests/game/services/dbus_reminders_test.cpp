// The desktop's reminder on a real session bus: a private dbus-daemon started for the test, a small
// stand-in for the desktop's notification service on it, and the Notify call the game makes when a
// reminder falls due while it runs unfocused. Skipped where dbus-daemon (or libdbus) is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/services/LocalNotifications.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#ifdef HG_HAVE_DBUS
#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#if defined(__SANITIZE_THREAD__)
// libdbus takes its own locks (the bus's, the connection's, its dispatch lock) in orders that differ
// between connecting and closing. ThreadSanitizer calls that a potential deadlock even on one thread;
// the game and this test use each connection from one thread only. Only reports of that kind inside
// libdbus are silenced.
extern "C" const char* __tsan_default_suppressions() { return "deadlock:libdbus-1.so\n"; }
#endif
#endif

namespace {

using test_support::ScopedEnv;

#ifdef HG_HAVE_DBUS

using namespace std::chrono_literals;

std::optional<std::filesystem::path> FindDbusDaemon() {
  const char* path = std::getenv("PATH");
  std::string folders = path && *path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / "dbus-daemon";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

/// A session bus of the test's own: dbus-daemon in the foreground as a child of this process, stopped
/// (by its process id) when the test ends.
class PrivateBus {
 public:
  /// Empty address() when it could not be started; why() says why.
  PrivateBus(const std::filesystem::path& daemon, const std::filesystem::path& folder) {
    const std::filesystem::path config = folder / "session.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             // A short folder: a socket's path may not be long.
                             "  <listen>unix:tmpdir=/tmp</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n";
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
      why_ = "no pipe";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 3);  // the address comes out on descriptor 3
    // What it says on its standard error goes to a file, read back only when it gives no address.
    const std::string errors = (folder / "dbus-daemon.err").string();
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string configArg = "--config-file=" + config.string();
    std::vector<std::string> args = {daemon.string(), configArg, "--nofork", "--print-address=3", "--nopidfile"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid_, daemon.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
      pid_ = -1;
      ::close(out[0]);
      why_ = "dbus-daemon could not be started";
      return;
    }
    // One line with the address; a daemon that says nothing for 10 s is given up on.
    std::string line;
    char c;
    pollfd waiting{out[0], POLLIN, 0};
    while (line.size() < 4096 && ::poll(&waiting, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    if (line.empty()) {
      std::ifstream said(errors);
      std::string text((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
      why_ = "dbus-daemon printed no address: " + text.substr(0, 400);
    }
    address_ = line;
  }
  ~PrivateBus() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  const std::string& address() const { return address_; }
  const std::string& why() const { return why_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
  std::string why_;
};

/// What a Notify call carried.
struct NotifyCall {
  std::string appName;
  dbus_uint32_t replacesId = 99;
  std::string appIcon, summary, body;
  int actions = -1, hints = -1;
  dbus_int32_t expireTimeout = 0;
};

/// Stands in for the desktop's notification service: owns its name on the bus and reads its calls.
class FakeNotificationService {
 public:
  explicit FakeNotificationService(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    if (connection_ && dbus_bus_register(connection_, &error))
      owned_ = dbus_bus_request_name(connection_, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                     &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    dbus_error_free(&error);
  }
  ~FakeNotificationService() {
    if (connection_) {
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }
  bool ownsTheName() const { return owned_; }

  /// The next Notify call, waiting up to 10 s for it; none when it does not come.
  std::optional<NotifyCall> NextNotify() {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
      dbus_connection_read_write(connection_, 100);
      while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        std::optional<NotifyCall> call;
        if (dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) {
          call = Read(message);
          // Answer as the service would, with the notification's id.
          if (DBusMessage* reply = dbus_message_new_method_return(message)) {
            const dbus_uint32_t id = 1;
            dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            dbus_connection_send(connection_, reply, nullptr);
            dbus_message_unref(reply);
          }
        }
        dbus_message_unref(message);
        if (call) return call;
      }
    }
    return std::nullopt;
  }

 private:
  static std::optional<NotifyCall> Read(DBusMessage* message) {
    if (std::string(dbus_message_get_signature(message)) != "susssasa{sv}i") return std::nullopt;
    NotifyCall call;
    DBusMessageIter args;
    dbus_message_iter_init(message, &args);
    auto text = [&args](std::string& out) {
      const char* value = nullptr;
      dbus_message_iter_get_basic(&args, &value);
      out = value ? value : "";
      dbus_message_iter_next(&args);
    };
    auto count = [&args](int& out) {
      DBusMessageIter inside;
      dbus_message_iter_recurse(&args, &inside);
      out = 0;
      while (dbus_message_iter_get_arg_type(&inside) != DBUS_TYPE_INVALID) {
        ++out;
        dbus_message_iter_next(&inside);
      }
      dbus_message_iter_next(&args);
    };
    text(call.appName);
    dbus_message_iter_get_basic(&args, &call.replacesId);
    dbus_message_iter_next(&args);
    text(call.appIcon);
    text(call.summary);
    text(call.body);
    count(call.actions);
    count(call.hints);
    dbus_message_iter_get_basic(&args, &call.expireTimeout);
    return call;
  }

  DBusConnection* connection_ = nullptr;
  bool owned_ = false;
};

TEST(DesktopRemindersOnABus, ADueReminderIsOneNotifyCallWithItsTitleTextAndTheServersTimeout) {
  const std::optional<std::filesystem::path> daemon = FindDbusDaemon();
  if (!daemon) GTEST_SKIP() << "dbus-daemon is not installed (Debian package dbus-daemon)";
  test_support::TempFolder folder;
  PrivateBus bus(*daemon, folder.path());
  ASSERT_FALSE(bus.address().empty()) << bus.why();
  FakeNotificationService service(bus.address());
  ASSERT_TRUE(service.ownsTheName());

  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.address());
  engine::Log log;
  log.SetRecording(true);
  auto book = platform::MakeDesktopNotifications(log);
  book->SendNotification({"Antler Ridge", "The herd is back at the ridge.", std::chrono::hours(4), "icon_1", "icon_0",
                          "Opened from Notification", 0},
                         0);
  book->Tick(3 * 3600, false);  // not due yet
  book->Tick(4 * 3600 + 1, false);
  ASSERT_EQ(book->delivered().size(), 1u);

  const std::optional<NotifyCall> call = service.NextNotify();
  ASSERT_TRUE(call) << "no Notify call reached the service";
  EXPECT_EQ(call->appName, "Antler Ridge");
  EXPECT_EQ(call->replacesId, 0u);
  EXPECT_EQ(call->appIcon, "icon_0");
  EXPECT_EQ(call->summary, "Antler Ridge");
  EXPECT_EQ(call->body, "The herd is back at the ridge.");
  EXPECT_EQ(call->actions, 0);
  EXPECT_EQ(call->hints, 0);
  EXPECT_EQ(call->expireTimeout, -1) << "the server's own timeout";
  EXPECT_TRUE(log.Contains("notifications: reminder posted: The herd is back at the ridge."));
  // One reminder, one call: the next call the service sees is the next reminder's, not a repeat.
  book->Tick(5 * 3600, false);
  book->SendNotification({"Antler Ridge", "New trophies roam the valley.", std::chrono::hours(5), "icon_1", "icon_0",
                          "Opened from Notification", 0},
                         5 * 3600);
  book->Tick(10 * 3600 + 1, false);
  const std::optional<NotifyCall> next = service.NextNotify();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->body, "New trophies roam the valley.");
}

#else

TEST(DesktopRemindersOnABus, ADueReminderIsOneNotifyCallWithItsTitleTextAndTheServersTimeout) {
  GTEST_SKIP() << "built without libdbus (Debian package libdbus-1-dev)";
}

#endif

}  // namespace
