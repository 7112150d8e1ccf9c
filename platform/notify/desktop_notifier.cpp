#include "platform/notify/desktop_notifier.h"

#include <libnotify/notify.h>

#include <cstdlib>

namespace tov::notify {

DesktopNotifier::DesktopNotifier(const std::string& appName) {
  // Without a session bus libnotify would try to start one; a machine with
  // none has no one to show notifications to.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') return;
  initialised_ = notify_init(appName.c_str()) != FALSE;
  if (!initialised_) return;
  // Asking for the server's capabilities tells whether a service answers.
  GList* caps = notify_get_server_caps();
  available_ = caps != nullptr;
  g_list_free_full(caps, g_free);
}

DesktopNotifier::~DesktopNotifier() {
  if (initialised_) notify_uninit();
}

bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
  if (!available_) return false;
  NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), nullptr);
  if (n == nullptr) return false;
  GError* error = nullptr;
  const bool shown = notify_notification_show(n, &error) != FALSE;
  if (error != nullptr) g_error_free(error);
  g_object_unref(G_OBJECT(n));
  return shown;
}

}  // namespace tov::notify
