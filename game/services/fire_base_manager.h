#pragma once
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace tov {

// Sends the game's named analytics events (and, with the service hub, fetches
// remote configuration). Every event leaves through a short delayed routine
// that gives the service time to become ready.
class FireBaseManager : public Component {
 public:
  static inline Ref<FireBaseManager> Instance;

  bool isReady = false;
  // Every name passed to LogEvent, at once, in order (the sent ones are in AnalyticsService).
  std::vector<std::string> loggedEvents;

  void Init();
  void LogEvent(const std::string& eventName);
  Routine DoLogEvent(std::string e);
  void LogLevel(int level, int mode);
  static std::string GetLevel(int level);

  void Start() override;
  static void Reflect(TypeBuilder<FireBaseManager>& t) { t.Method("Init", &FireBaseManager::Init); }
};

// Logs through the manager when one exists; analytics never stops the game.
void LogAnalyticsEvent(const std::string& eventName);

}  // namespace tov
