#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tov::app {

// Flags of one subcommand: "--name VALUE" options and "--name" switches, the
// rest are positional. Unknown flags and missing values are errors.
class ArgParser {
 public:
  struct Flag {
    std::string name;       // without the dashes
    std::string valueName;  // empty for a switch
    std::string help;
    std::string defaultValue;
  };

  ArgParser& Option(std::string name, std::string valueName, std::string help,
                    std::string defaultValue = {});
  ArgParser& Switch(std::string name, std::string help);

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
  std::vector<Flag> flags_;
  std::map<std::string, std::string> values_;
  std::vector<std::string> positional_;
  std::string error_;
};

}  // namespace tov::app
