#pragma once
// Flags that `tovarin sim` and `tovarin autoplay` share.
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/arg_parser.h"
#include "game/sim/level_range.h"
#include "game/sim/sim_driver.h"

namespace tov::app {

// --bot, --seed, --store, --events, --timeout.
void AddRunFlags(ArgParser& p, const std::string& defaultStore);
// Fills the options from the flags; false with a one-line message.
bool ReadRunFlags(ArgParser& p, sim::SimOptions& o, std::string& error);
// --seed: a whole number of 0 or more; false with a one-line message.
bool ReadSeedFlag(ArgParser& p, uint64_t& seed, std::string& error);
// --timeout: game seconds, more than 0 and at most a day.
bool ReadTimeoutFlag(ArgParser& p, double& seconds, std::string& error);

// The --events file, closed when it goes out of scope.
class EventFile {
 public:
  EventFile() = default;
  EventFile(const EventFile&) = delete;
  EventFile& operator=(const EventFile&) = delete;
  ~EventFile();
  // An empty path opens nothing; "-" is stdout.
  bool Open(const std::string& path, std::string& error);
  std::FILE* file() const { return file_; }

 private:
  std::FILE* file_ = nullptr;
  bool owned_ = false;
};

}  // namespace tov::app
