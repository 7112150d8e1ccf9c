/*
 * Picks a subcommand by name and runs it. Commands add themselves through RegisterCommand during
 * static initialisation, so the registry is filled by the time main searches it. The first entry
 * whose name matches gets the remaining arguments, and its result becomes the exit code; an
 * unknown name gives 2, as a usage error does.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/command.h"
#include "engine/core/log.h"

namespace tov::app {

namespace {
// Built on first call, so registering from another file's initialiser works in whatever order the
// files are initialised.
std::vector<Command>& Registry() {
  static std::vector<Command> c;
  return c;
}
}  // namespace

void RegisterCommand(Command c) {
  Registry().push_back(std::move(c));
}
const std::vector<Command>& Commands() {
  return Registry();
}

int UsageError(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "tovarin %s: %s (see tovarin %s --help)\n", command.c_str(), message.c_str(),
               command.c_str());
  return 2;
}

void PrintHelp() {
  std::printf("Usage: tovarin [command] [options]\n\n");
  std::printf("With no command, tovarin opens the game window (same as 'tovarin play').\n\n");
  std::printf("Commands:\n");
  for (auto& c : Commands()) std::printf("  %-12s %s\n", c.name.c_str(), c.summary.c_str());
  std::printf("\nRun 'tovarin <command> --help' for the options of a command.\n");
}

}  // namespace tov::app

int main(int argc, char** argv) {
  using namespace tov::app;
  tov::Log::EnableStderr(true);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string name = args.empty() ? "play" : args[0];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp();
    return 0;
  }
  // `--mute` runs play with {--mute}; `vocab check` runs vocab with {check}.
  if (!args.empty() && name.rfind("--", 0) == 0)
    name = "play";  // flags of the default command
  else if (!args.empty())
    args.erase(args.begin());
  for (auto& c : Commands())
    if (c.name == name) return c.run(args);
  std::fprintf(stderr, "tovarin: unknown command '%s' (see tovarin --help)\n", name.c_str());
  return 2;
}
