#pragma once
// Tells the player, once, that the game stopped unexpectedly last time: a
// message box over the home screen as soon as the home screen shows.
#include <string>

namespace tov::frontend {

class GameApp;

class CrashNotice {
 public:
  static constexpr const char* kKey = "/Common/CrashNotice";
  static constexpr const char* kEnglish =
      "The game closed unexpectedly last time.|A short crash report was saved on this device.";

  explicit CrashNotice(bool pending) : pending_(pending) {}
  // Call once a frame; shows the message when the home screen is up. True on the frame it shows.
  bool Step(const GameApp& app);
  bool pending() const { return pending_; }

 private:
  bool pending_;
};

}  // namespace tov::frontend
