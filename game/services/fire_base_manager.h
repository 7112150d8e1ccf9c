#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace tov {

// Sends the game's named analytics events and fetches the remote
// configuration once per start: its values are copied into the store and the
// advertisement pacing reloads its rule from there. Every event leaves
// through a short delayed routine that gives the service time to become ready.
class FireBaseManager : public Component {
 public:
  enum class DependencyStatus { Available, UnavailableOther };
  enum class FetchResult { Pending, Success, Failure };

  // The remote values copied into the store, in this order; the int ones are
  // parsed as decimal ints first.
  struct RemoteKey {
    const char* key;
    bool isInt;
  };
  static constexpr RemoteKey kRemoteKeys[] = {
      {"AdSetting_time_iap", false},      {"AdSetting_time_reward", true},
      {"AdSetting_time_normal", false},   {"AdSetting_play", false},
      {"AdSetting_level", false},         {"level_show_rate", true},
      {"AdSetting_play_gateplay", false}, {"AdSetting_time_gateplay", false}};

  static inline Ref<FireBaseManager> Instance;

  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
  bool isReady = false;
  bool check = false;
  FetchResult result = FetchResult::Pending;
  // Every name passed to LogEvent, at once, in order (the sent ones are in AnalyticsService).
  std::vector<std::string> loggedEvents;
  // Why the last fetch or copy failed; empty when it did not.
  std::string fetchProblem;
  bool copied = false;  // the last fetch's values reached the store

  void Init();
  void FetchData();
  void LogEvent(const std::string& eventName);
  Routine DoLogEvent(std::string e);
  void LogLevel(int level, int mode);
  static std::string GetLevel(int level);

  // Parses a remote configuration document: an object of key to text (a
  // number is taken as its text). False with the reason otherwise.
  static bool ParseRemoteValues(const std::string& text, std::map<std::string, std::string>& out,
                                std::string& error);

  void Start() override;
  static void Reflect(TypeBuilder<FireBaseManager>& t) { t.Method("Init", &FireBaseManager::Init); }

 private:
  Routine WaitAndFetch();
  Routine WaitAndCopy();
  void Fail(std::string why);
  std::map<std::string, std::string> fetched_;
};

// Logs through the manager when one exists; analytics never stops the game.
void LogAnalyticsEvent(const std::string& eventName);

}  // namespace tov
