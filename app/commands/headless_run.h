#pragma once
// What the commands that play the game without a window set up first: the
// SDL offscreen video driver and the dummy audio driver (unless the
// environment names others), no debug lines, and the game's errors on
// stderr for as long as the object lives.
namespace tov::app {

class HeadlessRun {
 public:
  HeadlessRun();
  ~HeadlessRun();
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

 private:
  int sink_ = -1;
};

}  // namespace tov::app
