#pragma once
// The command-line parser every tovarin command and content tool uses. CLI11
// does the parsing; this class keeps its flag table, its help layout and its
// one-line errors, so that every command reports the same way.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tov {

// Flags of one command: "--name VALUE" (or "--name=VALUE") options, "--name"
// switches and "--name A,B,C" lists; the rest are positional. Each is refused
// with a message naming it when unknown, given twice, left without a value or
// given an empty one; a list also refuses an empty item (a stray comma).
// Values may start with a dash ("--seed -1"); "--" ends the flags.
class ArgParser {
 public:
  struct Flag {
    std::string name;       // without the dashes
    std::string valueName;  // empty for a switch
    std::string help;
    std::string defaultValue;
    bool list = false;
  };

  ArgParser& Option(std::string name, std::string valueName, std::string help,
                    std::string defaultValue = {});
  ArgParser& Switch(std::string name, std::string help);
  ArgParser& List(std::string name, std::string valueName, std::string help,
                  std::string defaultValue = {});

  // Returns false with error() set on bad input.
  bool Parse(const std::vector<std::string>& args);
  const std::string& error() const { return error_; }

  bool Has(const std::string& name) const { return values_.count(name) > 0; }
  std::string Get(const std::string& name) const;
  // Parses an integer/float option; sets error() and returns nullopt when malformed.
  std::optional<long long> GetInt(const std::string& name);
  std::optional<double> GetDouble(const std::string& name);
  const std::vector<std::string>& positional() const { return positional_; }

  std::string Help() const;

 private:
  const Flag* Find(const std::string& name) const;
  bool CheckValues();
  std::vector<Flag> flags_;
  std::map<std::string, std::string> values_;
  std::vector<std::string> positional_;
  std::string error_;
};

}  // namespace tov
