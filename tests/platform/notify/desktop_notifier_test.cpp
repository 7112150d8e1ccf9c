// The desktop notifier stays silent without a session bus, and with a
// notification service on the session bus it shows what it is given. The test starts a private
// session bus (a dbus-daemon of its own on a socket in /tmp, never the desktop's) and a stand-in
// for the desktop's notification service that records every Notify call.
#include "platform/notify/desktop_notifier.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tov::notify {
namespace {

constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>)";

struct Shown {
  std::string app, title, text;
};

// A private dbus-daemon; stopped when the test ends.
struct PrivateBus {
  std::string address;
  pid_t pid = 0;

  bool Start() {
    FILE* out =
        popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (out == nullptr) return false;
    char line[512] = {};
    if (std::fgets(line, sizeof line, out) != nullptr) address = line;
    if (std::fgets(line, sizeof line, out) != nullptr) pid = static_cast<pid_t>(std::atol(line));
    pclose(out);
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r'))
      address.pop_back();
    return !address.empty() && pid > 0;
  }
  ~PrivateBus() {
    if (pid > 0) kill(pid, SIGTERM);
  }
};

// The desktop's notification service, answering on its own thread.
class FakeNotificationService {
 public:
  explicit FakeNotificationService(const std::string& address) {
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    g_main_context_push_thread_default(context_);
    GError* error = nullptr;
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (connection_ != nullptr) {
      GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
      static const GDBusInterfaceVTable vtable = {
          &FakeNotificationService::OnCall, nullptr, nullptr, {}};
      registered_ = g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications",
                                                      node->interfaces[0], &vtable, this, nullptr,
                                                      nullptr) != 0;
      g_dbus_node_info_unref(node);
      GVariant* reply = g_dbus_connection_call_sync(
          connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 0u),
          G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      if (reply != nullptr) {
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        ownsName_ = result == 1;  // DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER
        g_variant_unref(reply);
      }
    }
    if (error != nullptr) g_error_free(error);
    g_main_context_pop_thread_default(context_);
    thread_ = std::thread([this] {
      g_main_context_push_thread_default(context_);
      g_main_loop_run(loop_);
      g_main_context_pop_thread_default(context_);
    });
  }
  ~FakeNotificationService() {
    g_main_loop_quit(loop_);
    // The loop may not have started yet; quit again once it runs.
    g_main_context_invoke(
        context_,
        [](gpointer loop) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    thread_.join();
    if (connection_ != nullptr) g_object_unref(connection_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  bool ready() const { return registered_ && ownsName_; }
  std::vector<Shown> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                     const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                     gpointer self) {
    auto* service = static_cast<FakeNotificationService*>(self);
    const std::string name = method;
    if (name == "GetCapabilities") {
      const gchar* caps[] = {"body", nullptr};
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (name == "GetServerInformation") {
      g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(ssss)", "stand-in", "tovarin tests", "1", "1.2"));
    } else if (name == "Notify") {
      const gchar *app = nullptr, *icon = nullptr, *title = nullptr, *body = nullptr;
      guint32 replaces = 0;
      g_variant_get_child(parameters, 0, "&s", &app);
      g_variant_get_child(parameters, 1, "u", &replaces);
      g_variant_get_child(parameters, 2, "&s", &icon);
      g_variant_get_child(parameters, 3, "&s", &title);
      g_variant_get_child(parameters, 4, "&s", &body);
      {
        std::lock_guard lock(service->mutex_);
        service->shown_.push_back({app, title, body});
      }
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
    } else {
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
  }

  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  bool registered_ = false;
  bool ownsName_ = false;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Shown> shown_;
};

// Sets the session bus address for one test and puts the old one back.
class ScopedBusAddress {
 public:
  explicit ScopedBusAddress(const std::string& address) {
    if (const char* was = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = was;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~ScopedBusAddress() {
    if (saved_)
      setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

 private:
  std::optional<std::string> saved_;
};

TEST(DesktopNotifier, WithoutASessionBusNothingIsShownAndNothingFails) {
  ScopedBusAddress none("");
  DesktopNotifier notifier("Tovarin");
  EXPECT_FALSE(notifier.available());
  EXPECT_FALSE(notifier.Show("Boom!", "Your daily gift is ready!"));
}

TEST(DesktopNotifier, ShowsThroughTheNotificationServiceOfTheSessionBus) {
  PrivateBus bus;
  if (!bus.Start()) GTEST_SKIP() << "dbus-daemon cannot start here (package dbus)";
  ScopedBusAddress address(bus.address);
  {
    FakeNotificationService service(bus.address);
    ASSERT_TRUE(service.ready()) << "the stand-in service did not get its name on " << bus.address;
    DesktopNotifier notifier("Tovarin");
    EXPECT_TRUE(notifier.available());
    EXPECT_TRUE(notifier.Show("Boom!", "Your daily gift is ready!"));
    const std::vector<Shown> shown = service.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].app, "Tovarin");
    EXPECT_EQ(shown[0].title, "Boom!");
    EXPECT_EQ(shown[0].text, "Your daily gift is ready!");
  }
}

}  // namespace
}  // namespace tov::notify
