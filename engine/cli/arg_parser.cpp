/*
 * Wraps CLI11 around a table of flags that a command declares through Option, Switch and List
 * before calling Parse. Parse refuses switches with inline values, lets CLI11 split the line,
 * turns its exceptions into one-line errors, then rejects repeats and hands the values to
 * CheckValues. Values stay strings until GetInt or GetDouble converts them, so a malformed number
 * is reported only when it is read. An empty valueName is what marks a switch throughout.
 */
#include "engine/cli/arg_parser.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace tov {
namespace {

bool IsLongFlag(const std::string& arg) {
  // The length test keeps the bare "--" separator from counting as a flag.
  return arg.size() > 2 && arg.rfind("--", 0) == 0;
}

// "--name=value" and "--name" both name "name".
std::string FlagName(const std::string& arg) {
  std::string name = arg.substr(2);
  if (const size_t eq = name.find('='); eq != std::string::npos) name.resize(eq);
  return name;
}

bool HasInlineValue(const std::string& arg) {
  return arg.find('=') != std::string::npos;
}

}  // namespace

ArgParser& ArgParser::Option(std::string name, std::string valueName, std::string help,
                             std::string def) {
  flags_.push_back({std::move(name), std::move(valueName), std::move(help), std::move(def)});
  return *this;
}

ArgParser& ArgParser::Switch(std::string name, std::string help) {
  flags_.push_back({std::move(name), {}, std::move(help), {}});
  return *this;
}

ArgParser& ArgParser::List(std::string name, std::string valueName, std::string help,
                           std::string def) {
  flags_.push_back(
      {std::move(name), std::move(valueName), std::move(help), std::move(def), /*list=*/true});
  return *this;
}

// The pointer leads into flags_, so declaring another flag can invalidate it.
const ArgParser::Flag* ArgParser::Find(const std::string& name) const {
  for (auto& f : flags_)
    if (f.name == name) return &f;
  return nullptr;
}

bool ArgParser::Parse(const std::vector<std::string>& args) {
  // Starts afresh so that a parser can be used again; after a failure the values may be only
  // partly filled.
  values_.clear();
  positional_.clear();
  error_.clear();
  // Without a "--" this is args.end(), and the checks below then cover the whole line.
  const auto flagsEnd = std::find(args.begin(), args.end(), std::string("--"));
  // CLI11 reads "--mute=0" as a switch turned off; a switch here takes no value.
  for (auto it = args.begin(); it != flagsEnd; ++it)
    if (IsLongFlag(*it) && HasInlineValue(*it))
      if (const Flag* f = Find(FlagName(*it)); f && f->valueName.empty()) {
        error_ = "option --" + f->name + " takes no value";
        return false;
      }

  CLI::App app;
  app.set_help_flag();  // --help is a switch of the command's own
  std::vector<std::pair<const Flag*, CLI::Option*>> options;
  try {
    for (const Flag& f : flags_) {
      const std::string names = "--" + f.name + (f.name == "help" ? ",-h" : "");
      CLI::Option* o = f.valueName.empty() ? app.add_flag(names) : app.add_option(names);
      // Every occurrence is kept, so that a repeated flag can be refused by name.
      o->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
      options.emplace_back(&f, o);
    }
    // CLI11 writes into positional_ through the reference during parse.
    app.add_option("arguments", positional_)->take_all();
    // CLI11's vector overload takes arguments from the back, so the list is handed over reversed.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ExtrasError& e) {
    const std::vector<std::string> extra = app.remaining();
    const std::string first = extra.empty() ? std::string() : extra.front();
    // Cuts an inline value off the name: "--foo=3" is reported as "unknown option --foo".
    error_ = first.empty() ? e.what() : "unknown option " + first.substr(0, first.find('='));
    return false;
  } catch (const CLI::ArgumentMismatch& e) {
    // A value option last on the line, before "--", or written "--name=".
    for (auto it = args.begin(); it != flagsEnd; ++it) {
      if (!IsLongFlag(*it)) continue;
      const Flag* f = Find(FlagName(*it));
      if (!f || f->valueName.empty()) continue;
      // "--seed=" is missing its value by its last character, "--seed" by being the final argument
      // before the flags end.
      const bool missing = HasInlineValue(*it) ? it->back() == '=' : it + 1 == flagsEnd;
      if (missing) {
        error_ = "option --" + f->name + " needs a value (" + f->valueName + ")";
        return false;
      }
    }
    error_ = e.what();
    return false;
  } catch (const CLI::Error& e) {
    error_ = e.what();
    return false;
  }

  for (const auto& [f, o] : options) {
    const size_t given = f->valueName.empty() ? o->count() : o->results().size();
    // "--seed 1 --seed 2" leaves two results and is refused rather than letting one of them win.
    if (given > 1) {
      error_ = "option --" + f->name + " is given more than once";
      return false;
    }
    // Only flags that were given get an entry, so Has tells a given flag from a default, which Get
    // looks up separately.
    if (given == 1) values_[f->name] = f->valueName.empty() ? "1" : o->results().front();
  }
  return CheckValues();
}

bool ArgParser::CheckValues() {
  for (const Flag& f : flags_) {
    const auto it = values_.find(f.name);
    // Switches have no value to check, and defaults are not checked because they never enter
    // values_.
    if (f.valueName.empty() || it == values_.end()) continue;
    const std::string& v = it->second;
    const std::string flag = "option --" + f.name;
    if (v.empty()) {
      error_ = flag + " needs a value (" + f.valueName + "), got an empty one";
      return false;
    }
    // "--level-file --seed 3": the value was forgotten.
    if (IsLongFlag(v) && Find(FlagName(v))) {
      error_ = flag + " needs a value (" + f.valueName + ") before " + v;
      return false;
    }
    if (f.list) {
      // front() and back() need a non-empty string, which the check for an empty value above
      // guarantees.
      const bool strayComma =
          v.front() == ',' || v.back() == ',' || v.find(",,") != std::string::npos;
      if (strayComma) {
        error_ = flag + ": empty item in '" + v + "' (a stray comma)";
        return false;
      }
    }
  }
  return true;
}

std::string ArgParser::Get(const std::string& name) const {
  if (auto it = values_.find(name); it != values_.end()) return it->second;
  const Flag* f = Find(name);
  // An undeclared name gives an empty string, the same as a declared flag without a default.
  return f ? f->defaultValue : std::string();
}

std::optional<long long> ArgParser::GetInt(const std::string& name) {
  std::string v = Get(name);
  long long out = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // The whole text must be used up: "12x" stops at the x and is refused, as is a number too large
  // for long long. An option neither given nor defaulted arrives empty and fails too.
  if (v.empty() || ec != std::errc() || p != v.data() + v.size()) {
    error_ = "option --" + name + " expects an integer, got '" + v + "'";
    return std::nullopt;
  }
  return out;
}

std::optional<double> ArgParser::GetDouble(const std::string& name) {
  std::string v = Get(name);
  char* end = nullptr;
  double out = std::strtod(v.c_str(), &end);
  // strtod stops at the first character it cannot use, so "1.5x" leaves end short of the text's
  // end.
  if (v.empty() || end != v.c_str() + v.size()) {
    error_ = "option --" + name + " expects a number, got '" + v + "'";
    return std::nullopt;
  }
  return out;
}

std::string ArgParser::Help() const {
  std::string out;
  for (auto& f : flags_) {
    std::string left = "  --" + f.name + (f.valueName.empty() ? "" : " " + f.valueName);
    // Help texts line up at column 26: "  --seed N" has 10 characters and gets 16 spaces, while a
    // longer left part is followed by just two.
    if (left.size() < 26)
      left.resize(26, ' ');
    else
      left += "  ";
    out += left + f.help;
    if (!f.defaultValue.empty()) out += " (default: " + f.defaultValue + ")";
    out += "\n";
  }
  return out;
}

}  // namespace tov
