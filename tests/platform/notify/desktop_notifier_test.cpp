// Without a session bus the desktop notifier stays silent: nothing shown,
// nothing started, no error.
#include "platform/notify/desktop_notifier.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tov::notify {
namespace {

TEST(DesktopNotifier, WithoutASessionBusNothingIsShownAndNothingFails) {
  const char* was = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
  {
    DesktopNotifier notifier("Tovarin");
    EXPECT_FALSE(notifier.available());
    EXPECT_FALSE(notifier.Show("Boom!", "Your daily gift is ready!"));
  }
  if (saved)
    setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace tov::notify
