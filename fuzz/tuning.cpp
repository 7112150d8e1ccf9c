// The run's tuning record (content/tuning/game_info.json) as the game reads it.
#include <cstdint>
#include <string_view>

#include "engine/scene/json_document.h"
#include "game/run/game_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tov::JsonDocument doc = tov::ParseJsonText(text, "tuning/game_info.json");
  if (!doc) return 0;
  tov::GameInfo info;
  if (info.ReadJson(*doc).empty()) {
    // What was read must write out as text and read back: a value that
    // became infinite or NaN would write as null and fail here.
    tov::JsonDocument written = tov::ParseJsonText(info.ToJson().dump(), "written");
    tov::GameInfo again;
    if (!written || !again.ReadJson(*written).empty()) __builtin_trap();
  }
  return 0;
}
