#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tov::app {

// A subcommand of the tovarin program. Each registers itself from its own file.
struct Command {
  std::string name;
  std::string summary;
  // Receives the arguments after the command name; returns the exit code.
  std::function<int(const std::vector<std::string>&)> run;
};

void RegisterCommand(Command c);
const std::vector<Command>& Commands();

// Prints "tovarin <command>: <message>" to stderr and returns 2.
int UsageError(const std::string& command, const std::string& message);

}  // namespace tov::app
