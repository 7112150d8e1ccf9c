#pragma once
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace tov {

// The game's switchable debug log: every call hands its message unchanged to
// the engine log with the matching severity, but only while allowDebug is on.
//
// A message that has to be put together is passed as a function that builds
// it, e.g. MyDebug::Log([&] { return "Collider: " + other->name; }), and is
// built only while the switch is on; LogFormat formats its arguments only
// then. A switched-off log thus costs a test of the switch and nothing else.
class MyDebug {
 public:
  static inline bool allowDebug = true;

  static void Log(std::string_view message, const GameObject* context = nullptr) {
    Write(LogSeverity::Info, message, context);
  }
  static void LogWarning(std::string_view message, const GameObject* context = nullptr) {
    Write(LogSeverity::Warning, message, context);
  }
  static void LogError(std::string_view message, const GameObject* context = nullptr) {
    Write(LogSeverity::Error, message, context);
  }

  template <class MakeMessage>
    requires std::invocable<MakeMessage&>
  static void Log(MakeMessage&& make, const GameObject* context = nullptr) {
    if (allowDebug) Write(LogSeverity::Info, make(), context);
  }
  template <class MakeMessage>
    requires std::invocable<MakeMessage&>
  static void LogWarning(MakeMessage&& make, const GameObject* context = nullptr) {
    if (allowDebug) Write(LogSeverity::Warning, make(), context);
  }
  template <class MakeMessage>
    requires std::invocable<MakeMessage&>
  static void LogError(MakeMessage&& make, const GameObject* context = nullptr) {
    if (allowDebug) Write(LogSeverity::Error, make(), context);
  }

  // "{0} of {1}" style, as the game's format strings are written.
  template <class... Args>
  static void LogFormat(std::string_view format, const Args&... args) {
    if (!allowDebug) return;
    std::string parts[] = {ToText(args)..., std::string()};
    Write(LogSeverity::Info, Format(format, parts, sizeof...(Args)), nullptr);
  }

  static std::string Format(std::string_view format, const std::string* args, size_t count);

 private:
  static void Write(LogSeverity s, std::string_view message, const GameObject* context) {
    if (!allowDebug) return;
    tov::Log::Write(s, message, context ? std::string_view(context->name) : std::string_view());
  }
  template <class T>
  static std::string ToText(const T& v) {
    std::ostringstream os;
    os << v;
    return os.str();
  }
};

}  // namespace tov
