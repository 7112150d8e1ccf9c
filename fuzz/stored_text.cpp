// Texts that become stored values: dates as the store keeps them (parsing is
// exact, so whatever parses must print back to the very same text) and the
// numbers `tovarin prefs set` turns into stored ints and floats.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/command.h"
#include "engine/core/date_time.h"

// The command table lives in main(); the fuzzer brings its own.
namespace tov::app {
namespace {
std::vector<Command>& Registry() {
  static std::vector<Command> r;
  return r;
}
}  // namespace
void RegisterCommand(Command c) {
  Registry().push_back(std::move(c));
}
const std::vector<Command>& Commands() {
  return Registry();
}
int UsageError(const std::string&, const std::string&) {
  return 2;
}
}  // namespace tov::app

namespace {

void CheckDates(std::string_view text, const uint8_t* data, size_t size) {
  if (auto t = tov::TryParseGeneral(text))
    if (tov::FormatGeneral(*t) != text) __builtin_trap();
  if (auto t = tov::TryParseLongDate(text))
    if (tov::FormatLongDate(*t) != text) __builtin_trap();
  if (auto t = tov::TryParseDateText(text)) {
    // Moving a parsed moment by any day count saturates instead of overflowing.
    int64_t days = 0;
    for (size_t i = 0; i < size && i < 8; ++i) days = days * 256 + data[i];
    tov::DateTime moved = t->AddDays(days - (int64_t{1} << 40));
    if (!tov::TryParseGeneral(tov::FormatGeneral(moved.WholeSeconds()))) __builtin_trap();
  }
}

void SetAsNumbers(const std::string& text) {
  for (const tov::app::Command& c : tov::app::Commands()) {
    if (c.name != "prefs") continue;
    for (const char* type : {"int", "float"})
      c.run({"set", "key", text, "--type", type, "--store", ":memory:"});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckDates(text, data, size);
  SetAsNumbers(std::string(text));
  return 0;
}
