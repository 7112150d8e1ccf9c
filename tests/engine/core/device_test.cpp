/*
 * Checks where device and app facts come from: defaults or a given AppInfo for the app, the
 * environment and uname for the running system, and preset values for FixedDeviceInfo.
 */
#include "engine/core/device.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

namespace tov {
namespace {

TEST(Device, AppInfoDefaultsAndOverrides) {
  SystemDeviceInfo device;
  EXPECT_EQ(device.App().packageIdentifier, "com.tovarin.game");
  EXPECT_EQ(device.App().version, kAppVersion);
  AppInfo custom;
  custom.packageIdentifier = "com.tovarin.beta";
  EXPECT_EQ(SystemDeviceInfo(custom).App().packageIdentifier, "com.tovarin.beta");
}

TEST(Device, SystemInfoFollowsTheEnvironmentAndUname) {
  SystemDeviceInfo device;
  std::string locale = MessagesLocaleFromEnvironment();
  // The expected value is worked out from the same environment, so the test holds whatever
  // language the machine uses.
  EXPECT_EQ(device.Language(), LanguageOfLocale(locale));
  EXPECT_EQ(device.LanguageCode(), LanguageCodeOfLocale(locale));
  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test;
  // more text may follow the release.
  EXPECT_EQ(device.OperatingSystem().rfind(std::string(name.sysname) + " " + name.release, 0), 0u)
      << device.OperatingSystem();
}

TEST(Device, FixedDeviceTakesALocale) {
  FixedDeviceInfo device;
  EXPECT_EQ(device.Language(), SystemLanguage::English);
  device.SetLocale("vi_VN.UTF-8");
  EXPECT_EQ(device.Language(), SystemLanguage::Vietnamese);
  EXPECT_EQ(device.LanguageCode(), "vi");
  // Sets language and code directly, without a locale, and replaces what SetLocale chose.
  device.SetLanguage(SystemLanguage::ChineseTraditional, "zh");
  const IDeviceInfo& asInterface = device;
  EXPECT_EQ(asInterface.Language(), SystemLanguage::ChineseTraditional);
}

}  // namespace
}  // namespace tov
