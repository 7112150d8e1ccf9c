// tovarin prefs list|get KEY|set KEY VALUE|delete KEY --store PATH
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "app/arg_parser.h"
#include "app/command.h"
#include "engine/store/open_store.h"

namespace tov::app {
namespace {

// Bytes as they are: keys and values may hold NULs.
void Print(const std::string& text) {
  // The length is passed explicitly, since a "%s" print would stop at the first NUL.
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// Returns the exit code along with printing, so a caller can end with "return Failure(...)". Wrong
// usage goes through UsageError instead.
int Failure(const std::string& message) {
  std::fprintf(stderr, "tovarin prefs: %s\n", message.c_str());
  return 1;
}

// list and get only look: they never create, move or change a store.
int Look(const std::string& path, const std::vector<std::string>& pos) {
  std::string error;
  // A null store means the open failed and error holds the reason.
  auto store = OpenStoreForReading(path, error);
  if (!store) return Failure(error);
  if (pos[0] == "list") {
    for (auto& key : store->Keys()) {
      // The key was just listed by this same store, so the result is dereferenced without a check.
      auto v = store->Find(key);
      Print(key + "\t" + StoreValueTypeName(TypeOf(*v)) + "\t" + StoreValueToText(*v) + "\n");
    }
    return 0;
  }
  // pos[1] exists because RunPrefs lets "get" through only with exactly two positionals.
  auto v = store->Find(pos[1]);
  if (!v) return Failure("no key '" + pos[1] + "'");
  Print(StoreValueToText(*v) + "\n");
  return 0;
}

int RunPrefs(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("store", "PATH", "store file to read and edit (':memory:' for an empty one)")
      .Option("type", "int|float|string", "type of the value for 'set'", "string")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError("prefs", p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin prefs list|get KEY|set KEY VALUE|delete KEY --store PATH\n\n"
        "Reads and edits the player's stored preferences. list and get only read: they never\n"
        "create, move or change a store. set and delete exit with 1 when the change could not\n"
        "be saved.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  const auto& pos = p.positional();
  if (pos.empty()) return UsageError("prefs", "missing action (list, get, set or delete)");
  if (!p.Has("store")) return UsageError("prefs", "missing --store PATH");
  const std::string& action = pos[0];
  // The count includes the action itself: "get KEY" is 2 and "set KEY VALUE" is 3.
  auto need = [&](size_t n) { return pos.size() == n; };
  // An unknown action matches none of these cases, so it passes here and is refused further down
  // by name.
  if ((action == "list" && !need(1)) || (action == "get" && !need(2)) ||
      (action == "set" && !need(3)) || (action == "delete" && !need(2)))
    return UsageError("prefs", "wrong number of arguments for '" + action + "'");
  // The reading actions leave here, before the OpenStore call that set and delete use.
  if (action == "list" || action == "get") return Look(p.Get("store"), pos);
  if (action != "set" && action != "delete") {
    return UsageError("prefs", "unknown action '" + action + "'");
  }
  // The value is checked before the store is opened.
  std::optional<StoreValue> value;
  // For delete the optional stays empty, and that alone later selects DeleteKey over Put.
  if (action == "set") {
    std::string type = p.Get("type");
    if (type == "string") {
      value = StoreValue(pos[2]);
    } else if (type == "int" || type == "float") {
      // A throwaway parser with one option, --v, converts the text, so numbers here follow the
      // same rules as number flags elsewhere.
      ArgParser num;
      num.Option("v", "N", "");
      num.Parse({"--v", pos[2]});
      if (type == "int") {
        auto n = num.GetInt("v");
        // The range is tested before the narrowing cast: 2147483648 is refused instead of becoming
        // another number.
        if (!n || *n < INT32_MIN || *n > INT32_MAX)
          return UsageError("prefs", "'" + pos[2] + "' is not a 32-bit integer");
        value = StoreValue(static_cast<int32_t>(*n));
      } else {
        auto d = num.GetDouble("v");
        if (!d) return UsageError("prefs", "'" + pos[2] + "' is not a number");
        // Stored as a float: a value past its range would read back as infinity.
        if (!std::isfinite(*d) || std::abs(*d) > std::numeric_limits<float>::max())
          return UsageError("prefs", "'" + pos[2] + "' for key '" + pos[1] +
                                         "' is out of the float range (at most about 3.4e38)");
        // In range by now, but precision can still drop: 0.1 is stored as the nearest float. 1e39,
        // finite as a double, was refused above.
        value = StoreValue(static_cast<float>(*d));
      }
    } else {
      return UsageError("prefs", "--type must be int, float or string");
    }
  }
  auto store = OpenStore(p.Get("store"));
  if (value) {
    store->Put(pos[1], *value);
  } else {
    store->DeleteKey(pos[1]);
  }
  // Asked only after the change, as neither Put nor DeleteKey is checked here. An empty text means
  // there is nothing to report.
  const std::string problem = store->SaveProblem();
  if (!problem.empty()) return Failure("not saved: " + problem);
  return 0;
}

// Initialising this constant runs the lambda, which registers the command during static
// initialisation. Nothing reads the value.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand({"prefs", "read and edit a preference store", RunPrefs});
  return true;
}();

}  // namespace
}  // namespace tov::app
