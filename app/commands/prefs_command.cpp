// tovarin prefs list|get KEY|set KEY VALUE|delete KEY --store PATH
#include <cstdint>
#include <cstdio>

#include "app/arg_parser.h"
#include "app/command.h"
#include "engine/store/open_store.h"

namespace tov::app {
namespace {

int RunPrefs(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("store", "PATH", "store file to read and edit (':memory:' for an empty one)")
      .Option("type", "int|float|string", "type of the value for 'set'", "string")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError("prefs", p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin prefs list|get KEY|set KEY VALUE|delete KEY --store PATH\n\n"
        "Reads and edits the player's stored preferences.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  const auto& pos = p.positional();
  if (pos.empty()) return UsageError("prefs", "missing action (list, get, set or delete)");
  if (!p.Has("store")) return UsageError("prefs", "missing --store PATH");
  const std::string& action = pos[0];
  auto need = [&](size_t n) { return pos.size() == n; };
  if ((action == "list" && !need(1)) || (action == "get" && !need(2)) ||
      (action == "set" && !need(3)) || (action == "delete" && !need(2)))
    return UsageError("prefs", "wrong number of arguments for '" + action + "'");
  auto store = OpenStore(p.Get("store"));
  if (action == "list") {
    for (auto& key : store->Keys()) {
      auto v = store->Find(key);
      std::printf("%s\t%s\t%s\n", key.c_str(), StoreValueTypeName(TypeOf(*v)),
                  StoreValueToText(*v).c_str());
    }
    return 0;
  }
  if (action == "get") {
    auto v = store->Find(pos[1]);
    if (!v) {
      std::fprintf(stderr, "tovarin prefs: no key '%s'\n", pos[1].c_str());
      return 1;
    }
    std::printf("%s\n", StoreValueToText(*v).c_str());
    return 0;
  }
  if (action == "set") {
    std::string type = p.Get("type");
    if (type == "string") {
      store->SetString(pos[1], pos[2]);
    } else if (type == "int" || type == "float") {
      ArgParser num;
      num.Option("v", "N", "");
      num.Parse({"--v", pos[2]});
      if (type == "int") {
        auto n = num.GetInt("v");
        if (!n || *n < INT32_MIN || *n > INT32_MAX)
          return UsageError("prefs", "'" + pos[2] + "' is not a 32-bit integer");
        store->SetInt(pos[1], static_cast<int32_t>(*n));
      } else {
        auto d = num.GetDouble("v");
        if (!d) return UsageError("prefs", "'" + pos[2] + "' is not a number");
        store->SetFloat(pos[1], static_cast<float>(*d));
      }
    } else {
      return UsageError("prefs", "--type must be int, float or string");
    }
    return 0;
  }
  if (action == "delete") {
    store->DeleteKey(pos[1]);
    return 0;
  }
  return UsageError("prefs", "unknown action '" + action + "'");
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand({"prefs", "read and edit a preference store", RunPrefs});
  return true;
}();

}  // namespace
}  // namespace tov::app
