/*
 * Fetches remote settings into PlayerPrefs and sends analytics events, both held back until Init
 * has set isReady. FetchData starts two routines that meet through shared members: WaitAndFetch
 * fills fetched_ and raises check, and WaitAndCopy waits for check before it writes the store and
 * has the ads controller reload its rule. Because the routines poll once a frame, Init may run
 * before or after Start. Events take a separate path through LogEvent and DoLogEvent, which waits
 * for isReady only for a limited time.
 */
#include "game/services/fire_base_manager.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/network.h"
#include "engine/store/player_prefs.h"
#include "game/foundation/my_debug.h"
#include "game/services/analytics_service.h"
#include "game/services/master_ads_controller.h"
#include "game/services/master_control.h"
#include "game/services/pacing_rule.h"

namespace tov {

TOV_REGISTER_COMPONENT(FireBaseManager)

void FireBaseManager::Init() {
  // Cleared first, so a repeated Init whose check fails leaves the manager not ready instead of
  // keeping the earlier state.
  isReady = false;
  MyDebug::Log("Firebase: checking dependencies");
  dependencyStatus = AnalyticsService::Get().DependenciesAvailable()
                         ? DependencyStatus::Available
                         : DependencyStatus::UnavailableOther;
  MyDebug::Log("Firebase: dependency check finished");
  if (dependencyStatus == DependencyStatus::Available) {
    MyDebug::Log("Enabling data collection.");
    isReady = true;
  } else {
    MyDebug::LogError("Could not resolve all Firebase dependencies: UnavailableOther");
  }
}

void FireBaseManager::Start() {
  if (!Instance) Instance = this;
  FetchData();
}

void FireBaseManager::FetchData() {
  // Lowered before the routines start; otherwise a check left from an earlier fetch would let
  // WaitAndCopy run on the old values.
  check = false;
  StartCoroutine(WaitAndFetch(), "WaitAndFetch");
  StartCoroutine(WaitAndCopy(), "WaitAndCopy");
}

bool FireBaseManager::ParseRemoteValues(const std::string& text,
                                        std::map<std::string, std::string>& out,
                                        std::string& error) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // is tested below.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "is not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    error = "must hold one JSON object of remote keys";
    return false;
  }
  // Cleared only once the top level is accepted. A bad value further down returns false with the
  // keys before it already in out, so the map may be used only after true.
  out.clear();
  for (const auto& [key, value] : j.items()) {
    // The text "12" and the number 12 both end up as "12". A null is skipped as if the key were
    // absent, while 1.5, true, arrays and nested objects reject the whole document.
    if (value.is_string())
      out[key] = value.get<std::string>();
    else if (value.is_number_integer())
      out[key] = std::to_string(value.get<long long>());
    else if (!value.is_null()) {
      error = "\"" + key + "\" must be a text or a whole number";
      return false;
    }
  }
  return true;
}

// Leaves check down, so WaitAndCopy writes nothing after a failed fetch.
void FireBaseManager::Fail(std::string why) {
  fetchProblem = std::move(why);
  result = FetchResult::Failure;
  MyDebug::Log("FAIL TO LOAD");
  Log::Warning("remote configuration: " + fetchProblem + "; the stored values stay in force",
               "FireBaseManager");
}

Routine FireBaseManager::WaitAndFetch() {
  while (!isReady) co_await NextFrame();
  MyDebug::Log("Fetching data...");
  result = FetchResult::Pending;
  fetchProblem.clear();
  const MasterControl* hub = MasterControl::Instance.get();
  // Stands in when there is no MasterControl, so the source choice below needs no null test.
  const ServicesSettings none;
  const ServicesSettings& s = hub ? hub->Settings() : none;
  const std::string file = s.DataFile(s.remoteConfigFile);
  std::string text, source;
  // A configured file wins over the URL. If it cannot be opened the fetch fails; the URL is not
  // tried instead.
  if (!file.empty()) {
    source = file;
    std::ifstream in(file);
    if (!in) {
      Fail(file + " cannot be read");
      co_return;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  } else if (!s.remoteConfigUrl.empty()) {
    source = s.remoteConfigUrl;
    NetRequestPtr request = Network::Get().Get(s.remoteConfigUrl);
    while (!request->done) co_await NextFrame();
    if (!request->answered) {
      Fail(source + " did not answer");
      co_return;
    }
    text = request->body;
  } else {  // nothing to fetch from: quietly the stored values
    fetchProblem = "no remote configuration source is set";
    result = FetchResult::Failure;
    MyDebug::Log("FAIL TO LOAD");
    co_return;
  }
  std::string error;
  if (!ParseRemoteValues(text, fetched_, error)) {
    Fail(source + " " + error);
    co_return;
  }
  result = FetchResult::Success;
  // Releases WaitAndCopy, which reads result and fetched_, so both must be complete by now.
  check = true;
}

Routine FireBaseManager::WaitAndCopy() {
  while (!check) co_await NextFrame();
  if (result != FetchResult::Success) co_return;
  for (const RemoteKey& k : kRemoteKeys) {
    const auto it = fetched_.find(k.key);
    // A missing key and an empty text become the same empty value, and neither overwrites what the
    // store holds.
    const std::string value = it == fetched_.end() ? std::string() : it->second;
    MyDebug::Log(std::string(k.key) + ": " + value);
    if (value.empty()) continue;  // not defined remotely: the reader's default stays
    if (!k.isInt) {
      PlayerPrefs::SetString(k.key, value);
      continue;
    }
    int number = 0;
    // Values are written one by one, so a bad number leaves a partial copy. With "abc" for
    // AdSetting_time_reward, AdSetting_time_iap is already stored, the six later keys keep their
    // old values and the rule is not reloaded.
    if (!ParseDecimalInt(value, number)) {
      fetchProblem = std::string(k.key) + " = \"" + value + "\" is not a whole number";
      MyDebug::LogError("remote configuration: " + fetchProblem + "; the copy stops here");
      Log::Warning("remote configuration: " + fetchProblem + "; later values are not copied",
                   "FireBaseManager");
      co_return;
    }
    PlayerPrefs::SetInt(k.key, number);
  }
  copied = true;
  // Reloaded after the loop, so the rule is read from the full set of new values rather than a
  // mix.
  if (MasterControl* hub = MasterControl::Instance.get())
    if (MasterAdsController* ads = hub->adsController.get()) ads->LoadRule();
}

void FireBaseManager::LogEvent(const std::string& eventName) {
  MyDebug::Log([&] { return "LOG" + eventName; });
  loggedEvents.push_back(eventName);
  StartCoroutine(DoLogEvent(eventName));
}

// The name is taken by value because the routine outlives the LogEvent call; a reference could
// dangle after the first wait.
Routine FireBaseManager::DoLogEvent(std::string e) {
  co_await Wait(1.0f);
  float timer = 4.0f;
  // Waits up to about four more seconds for isReady, then sends anyway: an event leaves roughly
  // five seconds after LogEvent at the latest.
  while (!isReady) {
    timer -= Time::deltaTime();
    if (timer < 0) break;
    co_await NextFrame();
  }
  MyDebug::Log([&] { return "LOG EVENT:" + e; });
  AnalyticsService::Get().Send(e);
}

void FireBaseManager::LogLevel(int level, int mode) {
  // The mode comes before the level in the name: LogLevel(7, 2) logs "LEVEL_2_007".
  LogEvent("LEVEL_" + std::to_string(mode) + "_" + GetLevel(level));
}

std::string FireBaseManager::GetLevel(int level) {
  // Pads to three digits: 7 gives "007", 42 gives "042" and 150 stays "150".
  if (level < 10) return "00" + std::to_string(level);
  if (level < 100) return "0" + std::to_string(level);
  return std::to_string(level);
}

void LogAnalyticsEvent(const std::string& eventName) {
  if (FireBaseManager* m = FireBaseManager::Instance.get())
    m->LogEvent(eventName);
  else
    MyDebug::Log([&] { return "LOG" + eventName + " (no analytics manager)"; });
}

}  // namespace tov
