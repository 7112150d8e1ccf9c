#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/system_language.h"

#ifndef TOVARIN_VERSION
#define TOVARIN_VERSION "1.0.0"
#endif

namespace tov {

inline constexpr std::string_view kDefaultPackageIdentifier = "com.tovarin.game";
// The build may set TOVARIN_VERSION.
inline constexpr std::string_view kAppVersion = TOVARIN_VERSION;

// What the app says about itself; the package identifier is a setting (the
// store page link is built from it).
struct AppInfo {
  std::string packageIdentifier{kDefaultPackageIdentifier};
  std::string version{kAppVersion};
};

// Facts about the device and the app.
class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
  // The device's interface language.
  virtual SystemLanguage Language() const = 0;
  // Its ISO 639 code ("vi"); empty when the device names no language.
  virtual std::string LanguageCode() const = 0;
  // A one-line description, e.g. "Linux 6.1.0-18-amd64 x86_64 (Debian GNU/Linux 12 (bookworm))".
  virtual std::string OperatingSystem() const = 0;
  virtual const AppInfo& App() const = 0;
};

// The running machine: the language from the locale environment
// (MessagesLocaleFromEnvironment), the system from uname and /etc/os-release.
// Read once, at construction.
class SystemDeviceInfo : public IDeviceInfo {
 public:
  explicit SystemDeviceInfo(AppInfo app = {});

  SystemLanguage Language() const override { return language_; }
  std::string LanguageCode() const override { return languageCode_; }
  std::string OperatingSystem() const override { return operatingSystem_; }
  const AppInfo& App() const override { return app_; }

 private:
  AppInfo app_;
  SystemLanguage language_;
  std::string languageCode_;
  std::string operatingSystem_;
};

// A device that says what a test tells it to. Starts as an English device.
class FixedDeviceInfo : public IDeviceInfo {
 public:
  // Language and code from a locale name, e.g. "vi_VN.UTF-8".
  void SetLocale(std::string_view locale);
  void SetLanguage(SystemLanguage language, std::string code);
  void SetOperatingSystem(std::string text) { operatingSystem_ = std::move(text); }
  AppInfo& MutableApp() { return app_; }

  SystemLanguage Language() const override { return language_; }
  std::string LanguageCode() const override { return languageCode_; }
  std::string OperatingSystem() const override { return operatingSystem_; }
  const AppInfo& App() const override { return app_; }

 private:
  AppInfo app_;
  SystemLanguage language_ = SystemLanguage::English;
  std::string languageCode_ = "en";
  std::string operatingSystem_ = "Test device";
};

// uname's system, release and machine, plus the distribution's name when
// /etc/os-release gives one.
std::string DescribeOperatingSystem();

}  // namespace tov
