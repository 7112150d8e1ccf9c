/*
 * Turns a command's argument list into positional words and named option values. Options and
 * switches have to be declared before parsing, because each --name is looked up among the
 * declarations and an unknown one ends the parse with an error. Values are stored as text; the
 * typed getters convert them on request and report a bad number through the same error text as the
 * parser.
 */
#include "app/arg_parser.h"

#include <charconv>
#include <cstdlib>

namespace tov::app {

ArgParser& ArgParser::Option(std::string name, std::string valueName, std::string help,
                             std::string def) {
  flags_.push_back({std::move(name), std::move(valueName), std::move(help), std::move(def)});
  return *this;
}

ArgParser& ArgParser::Switch(std::string name, std::string help) {
  flags_.push_back({std::move(name), {}, std::move(help), {}});
  return *this;
}

const ArgParser::Flag* ArgParser::Find(const std::string& name) const {
  for (auto& f : flags_)
    if (f.name == name) return &f;
  return nullptr;
}

bool ArgParser::Parse(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "--" and single-dash words such as "-5" are positionals too, and options may still
    // follow them.
    if (a.rfind("--", 0) != 0 || a.size() == 2) {
      positional_.push_back(a);
      continue;
    }
    std::string name = a.substr(2), value;
    bool inlineValue = false;
    // Only the first '=' splits: "--store=a=b" gives the name "store" and the value "a=b".
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    const Flag* f = Find(name);
    if (!f) {
      error_ = "unknown option --" + name;
      return false;
    }
    if (f->valueName.empty()) {
      if (inlineValue) {
        error_ = "option --" + name + " takes no value";
        return false;
      }
      values_[name] = "1";
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error_ = "option --" + name + " needs a value (" + f->valueName + ")";
        return false;
      }
      // Takes the next word whatever it looks like, and moves i past it so the loop does not read
      // it again.
      value = args[++i];
    }
    // A repeated option keeps its last value.
    values_[name] = value;
  }
  return true;
}

std::string ArgParser::Get(const std::string& name) const {
  if (auto it = values_.find(name); it != values_.end()) return it->second;
  const Flag* f = Find(name);
  return f ? f->defaultValue : std::string();
}

std::optional<long long> ArgParser::GetInt(const std::string& name) {
  std::string v = Get(name);
  long long out = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // from_chars stops at the first character it cannot use, so the end check rejects "20x";
  // overflow shows in ec.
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
    // "  --lines N" has 11 characters and gets 15 spaces, so the help texts line up.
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

}  // namespace tov::app
