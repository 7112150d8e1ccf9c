#include "app/commands/headless_run.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "game/foundation/my_debug.h"

namespace tov::app {

HeadlessRun::HeadlessRun() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::EnableStderr(false);
  MyDebug::allowDebug = false;
  // Problems of the game go to stderr; its debug lines do not.
  sink_ = Log::AddSink([](const LogLine& line) {
    if (line.severity == LogSeverity::Error)
      std::fprintf(stderr, "[error] %s\n", line.text.c_str());
  });
}

HeadlessRun::~HeadlessRun() {
  Log::RemoveSink(sink_);
}

}  // namespace tov::app
