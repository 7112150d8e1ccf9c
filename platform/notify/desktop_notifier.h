#pragma once
// The desktop's notification service (freedesktop notifications over D-Bus,
// through libnotify). The window's game hands it the reminders that come
// due while it runs in the background. Where no notification service
// answers (no session bus, a headless machine) it stays silent: Show
// returns false and nothing else happens.
#include <string>

namespace tov::notify {

class DesktopNotifier {
 public:
  // `appName` is what the desktop shows as the sender.
  explicit DesktopNotifier(const std::string& appName);
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // Whether a notification service was found at construction.
  bool available() const { return available_; }
  // Shows one notification now; false when there is no service or it refused.
  bool Show(const std::string& title, const std::string& text);

 private:
  bool initialised_ = false;
  bool available_ = false;
};

}  // namespace tov::notify
