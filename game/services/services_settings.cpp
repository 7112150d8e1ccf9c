/*
 * Turns the services' JSON settings into a ServicesSettings, where one wrong value does not stop
 * the others from being read. Load fetches the document, FromJson walks its sections with Reader
 * objects, and Load logs the collected problems as warnings. The Readers write to one shared
 * problems list, each with its own dotted path for the messages. Values are read straight into a
 * result that starts with the defaults, so a missing member needs no handling.
 */
#include "game/services/services_settings.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "engine/store/open_store.h"

namespace tov {
namespace {

using nlohmann::json;

// Reads the members of one object, noting every wrong one.
class Reader {
 public:
  // `object` may be null, which stands for a missing section: Find then yields nothing and the
  // Read methods leave their targets alone. The problems list is held by reference and must
  // outlive the reader.
  Reader(const json* object, std::string where, std::vector<std::string>& problems)
      : object_(object), where_(std::move(where)), problems_(problems) {}

  // A missing section passes silently and one of the wrong type is noted once; both give a reader
  // over null, so callers need no check. Paths grow by a dot: section "ads" of "a.json" reports
  // its sdkKey as "a.json.ads.sdkKey".
  Reader Section(const char* name) {
    const json* child = Find(name);
    if (child && !child->is_object()) {
      Problem(name, "an object");
      child = nullptr;
    }
    return Reader(child, where_ + "." + name, problems_);
  }
  void Read(const char* name, std::string& out) {
    if (const json* v = Find(name))
      v->is_string() ? void(out = v->get<std::string>()) : Problem(name, "a string");
  }
  void Read(const char* name, bool& out) {
    if (const json* v = Find(name))
      v->is_boolean() ? void(out = v->get<bool>()) : Problem(name, "true or false");
  }
  void Read(const char* name, float& out, float min, float max) {
    const json* v = Find(name);
    if (!v) return;
    // Both bounds are allowed, and a value outside them is refused, not clamped: 61 for a maximum
    // of 60 keeps the default.
    if (v->is_number() && v->get<double>() >= min && v->get<double>() <= max)
      out = v->get<float>();
    else
      Problem(name, "a number from " + Num(min) + " to " + Num(max));
  }
  void Read(const char* name, std::vector<std::string>& out, size_t maxCount) {
    const json* v = Find(name);
    if (!v) return;
    // The list is taken whole or not at all: one empty string, one entry of another type or one
    // entry too many refuses it. An empty list passes.
    bool ok = v->is_array() && v->size() <= maxCount;
    if (ok)
      for (const json& e : *v) ok = ok && e.is_string() && !e.get<std::string>().empty();
    if (ok)
      out = v->get<std::vector<std::string>>();
    else
      Problem(name, "a list of at most " + std::to_string(maxCount) + " non-empty strings");
  }
  // A string that must pass `valid` (an empty one means "not set").
  void ReadChecked(const char* name, std::string& out, bool (*valid)(const std::string&),
                   const char* what) {
    // Starts from the current value, so a missing member, or one of the wrong type that Read has
    // already noted, leaves `out` unchanged.
    std::string value = out;
    Read(name, value);
    if (value.empty() || valid(value))
      out = value;
    else
      Problem(name, what);
  }
  void Problem(const char* name, const std::string& expected) {
    problems_.push_back(where_ + "." + name + " must be " + expected + "; the default is used");
  }

 private:
  static std::string Num(float f) {
    // to_string writes six decimals, so 60 becomes "60.000000", then "60." and at last "60". The
    // point stops the trimming before it reaches the number's own zeros.
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  const json* Find(const char* name) const {
    if (!object_) return nullptr;
    auto it = object_->find(name);
    // A member that is present but null is still returned, so it is reported as having the wrong
    // type instead of counting as missing.
    return it == object_->end() ? nullptr : &*it;
  }
  const json* object_;
  std::string where_;
  std::vector<std::string>& problems_;
};

bool IsPlainHttpAddress(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

bool ServicesSettings::IsSdkKey(const std::string& key) {
  if (key.size() != 86) return false;
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

bool ServicesSettings::IsUnitId(const std::string& id) {
  if (id.size() != 16) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string ServicesSettings::DataFile(const std::string& name) const {
  if (name.empty()) return {};
  // An absolute name is returned before the folder is looked at, so it works even when dataFolder
  // is empty.
  if (name.front() == '/') return name;
  if (dataFolder.empty()) return {};
  return dataFolder + "/" + name;
}

std::string ServicesSettings::DefaultDataFolder() {
  const std::filesystem::path parent = std::filesystem::path(DefaultStorePath()).parent_path();
  // A store path without a folder part gives "." because an empty folder would make DataFile
  // return nothing for relative names.
  return parent.empty() ? std::string(".") : parent.string();
}

ServicesSettings ServicesSettings::FromJson(const json& data, const std::string& file) {
  ServicesSettings s;
  if (!data.is_object()) {
    s.problems.push_back(file + " must hold one JSON object; the defaults are used");
    return s;
  }
  Reader root(&data, file, s.problems);

  Reader net = root.Section("connectivity");
  net.Read("pingHosts", s.pingHosts, 3);
  net.Read("webProbes", s.webProbes, 2);
  net.Read("timeService", s.timeService);
  for (const std::string& page : s.webProbes)
    if (!IsPlainHttpAddress(page)) {
      net.Problem("webProbes", "http:// or https:// addresses");
      // One bad address drops the whole list. The loop has to end here, since clearing the vector
      // invalidates its iterators.
      s.webProbes.clear();
      break;
    }

  Reader ads = root.Section("ads");
  ads.ReadChecked("sdkKey", s.sdkKey, &IsSdkKey, "86 letters, digits, '-' or '_'");
  ads.ReadChecked("interstitialUnitId", s.interstitialUnitId, &IsUnitId,
                  "16 lower-case hexadecimal digits");
  ads.ReadChecked("rewardedUnitId", s.rewardedUnitId, &IsUnitId,
                  "16 lower-case hexadecimal digits");
  ads.ReadChecked("bannerUnitId", s.bannerUnitId, &IsUnitId, "16 lower-case hexadecimal digits");
  Reader answers = ads.Section("testNetwork");
  answers.Read("interstitialLoads", s.adAnswers.interstitialLoads);
  answers.Read("rewardedLoads", s.adAnswers.rewardedLoads);
  answers.Read("bannerLoads", s.adAnswers.bannerLoads);
  answers.Read("displays", s.adAnswers.displays);
  answers.Read("closeEarly", s.adAnswers.closeEarly);
  answers.Read("loadSeconds", s.adAnswers.loadSeconds, 0.0f, 60.0f);
  answers.Read("cardSeconds", s.adAnswers.cardSeconds, 1.0f, 60.0f);

  Reader store = root.Section("store");
  store.Read("productKeys", s.productKeys, 8);
  // A missing member keeps the default key, so this catches a list that is given but empty.
  // Purchaser takes the first entry as the product to restore and to buy.
  if (s.productKeys.empty()) {
    store.Problem("productKeys", "a list that names the remove-ads product first");
    s.productKeys = {"army_remove_ads"};
  }
  // Starts empty, so a missing answer means Ask. One of the wrong type also stays empty and is
  // noted only once, by Read.
  std::string answer;
  store.Read("answer", answer);
  if (answer == "ask" || answer.empty())
    s.storeAnswer = StoreAnswer::Ask;
  else if (answer == "confirm")
    s.storeAnswer = StoreAnswer::Confirm;
  else if (answer == "cancel")
    s.storeAnswer = StoreAnswer::Cancel;
  else if (answer == "fail")
    s.storeAnswer = StoreAnswer::Fail;
  else
    store.Problem("answer", "\"ask\", \"confirm\", \"cancel\" or \"fail\"");
  store.Read("price", s.price);

  Reader remote = root.Section("remoteConfig");
  remote.Read("file", s.remoteConfigFile);
  remote.Read("url", s.remoteConfigUrl);
  if (!s.remoteConfigUrl.empty() && !IsPlainHttpAddress(s.remoteConfigUrl)) {
    remote.Problem("url", "an http:// or https:// address");
    // Read has already stored the refused text, so it must be cleared to get back to the default.
    s.remoteConfigUrl.clear();
  }

  Reader analytics = root.Section("analytics");
  analytics.Read("file", s.analyticsFile);

  Reader links = root.Section("links");
  links.Read("shareLink", s.shareLink);
  links.Read("promotedAppId", s.promotedAppId);
  links.Read("promotedAppStorePage", s.promotedAppStorePage);
  links.Read("installedApps", s.installedApps, 64);
  return s;
}

ServicesSettings ServicesSettings::Load(const std::string& contentPath) {
  JsonDocument doc = Resources::LoadJson(contentPath);
  ServicesSettings s;
  if (!doc) {
    s.problems.push_back(doc.error + "; the services use their defaults");
  } else {
    s = FromJson(*doc, doc.file);
  }
  // Only Load logs; a caller that uses FromJson directly has to look at `problems` itself.
  for (const std::string& p : s.problems) Log::Warning(p, "services");
  return s;
}

}  // namespace tov
