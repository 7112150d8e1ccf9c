#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace tov {

// How the local test advertisement network answers. The shipped settings
// let everything load and show; tests and the settings file can force a
// load failure, a display failure or an early close for each kind.
struct LocalAdAnswers {
  bool interstitialLoads = true;
  bool rewardedLoads = true;
  bool bannerLoads = true;
  bool displays = true;      // a loaded advertisement shows when asked
  bool closeEarly = false;   // the player closes a rewarded card before its reward
  float loadSeconds = 1.0f;  // game time from a load request to its answer
  float cardSeconds = 5.0f;  // the card's countdown, real time
};

// What the store stand-in does when a purchase is asked for: show its sheet
// and wait for the player, or answer at once (tests, unattended runs).
enum class StoreAnswer { Ask, Confirm, Cancel, Fail };

// Everything the services may reach or identify themselves with. Hosts and
// addresses live here only; the shipped file names no public host, which
// means "no probe: the network is what the operating system reports".
struct ServicesSettings {
  static constexpr const char* kContentPath = "settings/services.json";

  // Connectivity: up to three hosts to ping ("address" or "address:port"),
  // the two pages of the staged check (plain HTTP first, then HTTPS) and the
  // base address of the time service.
  std::vector<std::string> pingHosts;
  std::vector<std::string> webProbes;
  std::string timeService;

  // Advertisement network identity and the test network's answers.
  std::string sdkKey;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  std::string bannerUnitId;
  LocalAdAnswers adAnswers;

  // Purchases.
  std::vector<std::string> productKeys{"army_remove_ads"};
  StoreAnswer storeAnswer = StoreAnswer::Ask;
  std::string price = "$2.99";

  // Remote configuration: a JSON file (absolute, or inside the data folder)
  // or an HTTP address; the file wins when both are given.
  std::string remoteConfigFile;
  std::string remoteConfigUrl;

  // Analytics events go to this JSON-lines file in the data folder; empty
  // keeps them in memory only.
  std::string analyticsFile = "analytics.jsonl";

  // Links and other apps.
  std::string shareLink;
  std::string promotedAppId;
  std::string promotedAppStorePage;
  std::vector<std::string> installedApps;  // what "is this app installed" answers true for

  // The player's data folder, where the analytics file, the store's receipts
  // and a relative remote-configuration file live. Not read from the file:
  // the app sets it; empty keeps everything in memory (tests).
  std::string dataFolder;
  // `name` inside the data folder (an absolute name as it is); empty when
  // either is empty.
  std::string DataFile(const std::string& name) const;
  // The folder of the player's preference store (XDG data folder).
  static std::string DefaultDataFolder();

  // One line per value that was wrong and replaced by its default.
  std::vector<std::string> problems;

  // Never fails: a missing or malformed file, or a wrong value, gives the
  // defaults for what was wrong and a message in `problems`.
  static ServicesSettings Load(const std::string& contentPath = kContentPath);
  static ServicesSettings FromJson(const nlohmann::json& data, const std::string& file);

  static bool IsSdkKey(const std::string& key);
  static bool IsUnitId(const std::string& id);
};

}  // namespace tov
