// The come-back reminder: scheduled 4 or 5 whole hours ahead on each loss of focus, withdrawn on each
// regain, handed over once due while the game still runs unfocused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/services/AdsFixture.h"
#include "game/services/PlayerServiceCalls.h"
#include "platform/services/PlayerServices.h"

namespace {

/// The ad manager schedules and withdraws the reminder, on the services the executables install.
class Reminders : public ads_test::AdsFixture {
 protected:
  // The services go in before Start because the start-up already uses the notification book: the
  // first test finds one initialisation as soon as it begins. The manager pointer is taken last,
  // once Start has run.
  void SetUp() override {
    game::InstallPlayerServices(engine, {});
    Start();
    reminders = &m();
  }
  platform::LocalNotifications& book() { return platform::PlayerServices::Of(engine).notifications(); }

  game::AdmobManager* reminders = nullptr;
};

TEST_F(Reminders, LosingAndRegainingFocusWithinTheDelayLeavesNonePending) {
  EXPECT_EQ(book().initialisations(), 1);  // the start-up cancels what an earlier run left
  engine.SetApplicationFocus(false);
  ASSERT_EQ(book().pending().size(), 1u);
  // Use r only until focus comes back, since the regain empties the pending list it refers to.
  const platform::Reminder& r = book().pending()[0];
  EXPECT_EQ(r.title, engine.application().productName);
  EXPECT_EQ(r.smallIcon, "icon_1");
  EXPECT_EQ(r.largeIcon, "icon_0");
  EXPECT_EQ(r.customData, "Opened from Notification");
  engine.RunSeconds(2);
  engine.SetApplicationFocus(true);
  EXPECT_TRUE(book().pending().empty());
  EXPECT_TRUE(book().delivered().empty());
  EXPECT_FALSE(book().AppOpenedFromNotification());
}

TEST_F(Reminders, TheDelayIsFourOrFiveWholeHoursAndEveryTextCanBeChosen) {
  std::set<long long> hours;
  std::set<std::string> texts;
  // Each round ends by regaining focus, which clears the book, so the next loss again leaves
  // exactly one reminder. Many rounds are needed because the delay and the text vary from one to
  // the next.
  for (int i = 0; i < 200; ++i) {
    engine.SetApplicationFocus(false);
    ASSERT_EQ(book().pending().size(), 1u);
    const auto delay = book().pending()[0].delay;
    // The cast to hours below drops any remainder, so this check is what proves the hours whole:
    // 4.5 hours is 16200 s, which would count as 4 there but leaves 1800 here.
    EXPECT_EQ(delay.count() % 3600, 0);
    hours.insert(std::chrono::duration_cast<std::chrono::hours>(delay).count());
    texts.insert(book().pending()[0].text);
    engine.SetApplicationFocus(true);
  }
  EXPECT_EQ(hours, (std::set<long long>{4, 5}));
  // Comparing whole sets works both ways: no text from outside the manager's list turns up, and
  // none in the list is left out.
  EXPECT_EQ(texts, std::set<std::string>(reminders->notificationText.begin(), reminders->notificationText.end()));
  reminders->notificationText = {"Only one"};
  engine.SetApplicationFocus(false);
  EXPECT_EQ(book().pending()[0].text, "Only one");
}

TEST_F(Reminders, ADueReminderIsHandedOverOnlyWhileTheGameIsUnfocused) {
  engine.SetApplicationFocus(false);
  const double due = book().pending()[0].dueAt;
  while (engine.time().unscaledTime < due - 60) engine.Frame(std::min(1800.0, due - 60 - engine.time().unscaledTime + 1));
  // The loop stops about 59 s short of the due time. Counted from zero with a 4 hour delay, due is
  // 14400: seven frames of 1800 s reach 12600, and one of 1741 s reaches 14341. The next frame of
  // 120 s then crosses it.
  EXPECT_EQ(book().pending().size(), 1u);
  engine.Frame(120);
  EXPECT_TRUE(book().pending().empty());
  ASSERT_EQ(book().delivered().size(), 1u);
  // Focused, a due reminder waits (and the regain of focus withdraws it anyway).
  engine.SetApplicationFocus(true);
  // Put straight into the book, since the manager schedules only on a loss of focus. It falls due
  // after 4 hours and the 5 hour frame passes that.
  book().SendNotification({"t", "x", std::chrono::hours(4), "icon_1", "icon_0", "d", 0}, engine.time().unscaledTime);
  engine.Frame(5 * 3600);
  EXPECT_EQ(book().pending().size(), 1u);
}

}  // namespace

namespace {

TEST(DesktopReminders, WithoutASessionBusTheyAreKeptInTheGameWithOneLine) {
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied into a string because the pointer from getenv may not survive the setenv and unsetenv
  // calls below.
  const std::string restore = saved ? saved : "";
  for (const char* address : {"", "unix:path=/nonexistent/antler-ridge-bus"}) {
    SCOPED_TRACE(address);
    if (*address)
      ::setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
    else
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    engine::Log log;
    log.SetRecording(true);
    auto book = platform::MakeDesktopNotifications(log);
    ASSERT_TRUE(book);
    // Sent at time 0, it is due at 14400 s, so the unfocused tick at 18000 s must deliver it from
    // inside the game.
    book->SendNotification({"t", "x", std::chrono::hours(4), "icon_1", "icon_0", "d", 0}, 0);
    book->Tick(5 * 3600, false);
    EXPECT_EQ(book->delivered().size(), 1u);
    int lines = 0;
    for (const auto& line : log.Recorded()) lines += line.text.find("notifications:") != std::string::npos;
    EXPECT_EQ(lines, 1);
  }
  if (saved)
    ::setenv("DBUS_SESSION_BUS_ADDRESS", restore.c_str(), 1);
  else
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
