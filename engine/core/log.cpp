/*
 * Records log lines in a bounded memory, prints them to stderr when enabled and passes them to
 * registered sinks. Info, Warning and Error all go through Write, and one mutex guards the shared
 * state.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <map>

namespace tov {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool toStderr = false;
  std::deque<LogLine> memory;
};

LogState& State() {
  // Built on first use, so logging also works during the static initialisation of other files.
  static LogState state;
  return state;
}

constexpr size_t kMemoryLimit = 100000;

}  // namespace

const char* SeverityName(LogSeverity s) {
  switch (s) {
    case LogSeverity::Info:
      return "info";
    case LogSeverity::Warning:
      return "warning";
    case LogSeverity::Error:
      return "error";
  }
  return "info";
}

void Log::Info(std::string_view t, std::string_view c) {
  Write(LogSeverity::Info, t, c);
}
void Log::Warning(std::string_view t, std::string_view c) {
  Write(LogSeverity::Warning, t, c);
}
void Log::Error(std::string_view t, std::string_view c) {
  Write(LogSeverity::Error, t, c);
}

void Log::Write(LogSeverity severity, std::string_view text, std::string_view context) {
  LogLine line{severity, std::string(text), std::string(context)};
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(State().mutex);
    auto& st = State();
    st.memory.push_back(line);
    if (st.memory.size() > kMemoryLimit) st.memory.pop_front();
    if (st.toStderr) {
      std::fprintf(stderr, "[%s] %s%s%s\n", SeverityName(severity), line.text.c_str(),
                   context.empty() ? "" : " @", line.context.c_str());
    }
    // Sinks are copied here and called after the lock is released, so a sink may itself log or
    // remove sinks without deadlocking. A sink removed in between can still receive this line.
    for (auto& [id, s] : st.sinks) sinks.push_back(s);
  }
  for (auto& s : sinks) s(line);
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  int id = State().nextId++;
  State().sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

void Log::EnableStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().toStderr = on;
}

std::vector<LogLine> Log::Lines() {
  std::lock_guard lock(State().mutex);
  return {State().memory.begin(), State().memory.end()};
}

bool Log::Contains(std::string_view fragment) {
  return Count(fragment) > 0;
}

size_t Log::Count(std::string_view fragment) {
  std::lock_guard lock(State().mutex);
  // Counts matching lines, not occurrences, and looks at the text only, not the context.
  size_t n = 0;
  for (auto& l : State().memory)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void Log::ClearMemory() {
  std::lock_guard lock(State().mutex);
  State().memory.clear();
}

}  // namespace tov
