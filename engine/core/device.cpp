/*
 * Describes the machine and its interface language. SystemDeviceInfo gathers everything in its
 * constructor, so later changes to the environment do not show. FixedDeviceInfo takes its values
 * from setters and shares the same locale functions.
 */
#include "engine/core/device.h"

#include <sys/utsname.h>

#include <fstream>

namespace tov {
namespace {

// PRETTY_NAME of an os-release file, unquoted.
std::string DistributionName() {
  // The second file is read only when the first yields no PRETTY_NAME line.
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(file);
    std::string line;
    while (in && std::getline(in, line)) {
      constexpr std::string_view kKey = "PRETTY_NAME=";
      if (line.compare(0, kKey.size(), kKey) != 0) continue;
      std::string value = line.substr(kKey.size());
      // Only a matching pair of quotes is removed. The length test keeps a lone quote from
      // counting as its own partner.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      return value;
    }
  }
  return {};
}

}  // namespace

std::string DescribeOperatingSystem() {
  std::string text;
  utsname name{};
  if (uname(&name) == 0) {
    text = std::string(name.sysname) + " " + name.release + " " + name.machine;
  } else {
    text = "Unknown system";
  }
  std::string distribution = DistributionName();
  if (!distribution.empty()) text += " (" + distribution + ")";
  return text;
}

SystemDeviceInfo::SystemDeviceInfo(AppInfo app) : app_(std::move(app)) {
  // Language and code come from one locale string, so they describe the same setting.
  std::string locale = MessagesLocaleFromEnvironment();
  language_ = LanguageOfLocale(locale);
  languageCode_ = LanguageCodeOfLocale(locale);
  operatingSystem_ = DescribeOperatingSystem();
}

void FixedDeviceInfo::SetLocale(std::string_view locale) {
  language_ = LanguageOfLocale(locale);
  languageCode_ = LanguageCodeOfLocale(locale);
}

// Stores the pair as given, without checking that they agree.
void FixedDeviceInfo::SetLanguage(SystemLanguage language, std::string code) {
  language_ = language;
  languageCode_ = std::move(code);
}

}  // namespace tov
