#include "game/services/fire_base_manager.h"

#include "engine/core/world.h"
#include "game/foundation/my_debug.h"
#include "game/services/analytics_service.h"

namespace tov {

TOV_REGISTER_COMPONENT(FireBaseManager)

void FireBaseManager::Init() {
  isReady = false;
  MyDebug::Log("Firebase: checking dependencies");
  if (AnalyticsService::Get().DependenciesAvailable()) {
    MyDebug::Log("Enabling data collection.");
    isReady = true;
  } else {
    MyDebug::LogError("Could not resolve all Firebase dependencies: unavailable");
  }
}

void FireBaseManager::Start() {
  if (!Instance) Instance = this;
}

void FireBaseManager::LogEvent(const std::string& eventName) {
  MyDebug::Log([&] { return "LOG" + eventName; });
  loggedEvents.push_back(eventName);
  StartCoroutine(DoLogEvent(eventName));
}

Routine FireBaseManager::DoLogEvent(std::string e) {
  co_await Wait(1.0f);
  float timer = 4.0f;
  while (!isReady) {
    timer -= Time::deltaTime();
    if (timer < 0) break;
    co_await NextFrame();
  }
  MyDebug::Log([&] { return "LOG EVENT:" + e; });
  AnalyticsService::Get().Send(e);
}

void FireBaseManager::LogLevel(int level, int mode) {
  LogEvent("LEVEL_" + std::to_string(mode) + "_" + GetLevel(level));
}

std::string FireBaseManager::GetLevel(int level) {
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
