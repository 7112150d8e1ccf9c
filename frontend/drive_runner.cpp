/*
 * Plays a script of commands against a running world and prints one JSON report for each command
 * it executes. Run passes each command to Execute, and whatever takes game time goes through
 * Frame, which advances the world by one fixed step. Errors travel as strings, with an empty
 * string meaning success, and the first failure ends the run. Commands such as a bot change, a
 * clock move or an advertisement answer step no frames themselves, so their effects show in the
 * commands that follow.
 */
#include "frontend/drive_runner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "frontend/drive_buttons.h"

namespace tov::frontend {
namespace {

using Kind = DriveCommand::Kind;

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", s);
  return text;
}

double Rounded(double seconds) {
  return std::round(seconds * 100.0) / 100.0;
}

}  // namespace

int FramesFor(double seconds) {
  // Any positive time takes at least one frame, and part of a step counts as a whole one: with
  // steps of 0.02 s, 0.03 s gives 1.5 and so 2 frames. The small subtraction keeps a rounding
  // error just above a whole number from adding a frame.
  if (seconds <= 0.0) return 0;
  // A whole number of steps written in decimals ("0.1") counts as that many.
  return std::max(1, static_cast<int>(std::ceil(seconds / DriveRunner::kFrameSeconds - 1e-6)));
}

DriveRunner::DriveRunner(DriveHooks hooks) : hooks_(std::move(hooks)) {}

bool DriveRunner::Frame(std::string& error) {
  if (hooks_.beforeFrame && !hooks_.beforeFrame(error)) {
    // An empty error would read as success to the callers, so a stop without a reason gets one.
    if (error.empty()) error = "the game ended";
    return false;
  }
  // Steering goes before the step so that its input counts in this frame; the advertisement
  // forcing goes after it, to see what the step requested.
  steering_.Frame();
  world().Step(kFrame);
  ads_.Frame();
  ++frames_;
  return true;
}

std::string DriveRunner::Frames(int count) {
  std::string error;
  for (int i = 0; i < count; ++i)
    if (!Frame(error)) return error;
  return {};
}

glm::vec2 DriveRunner::ScreenPoint(glm::vec2 reference) {
  const ScreenState* screen = world().GetSystem<ScreenState>();
  float scale = static_cast<float>(screen->width()) / ScreenState::kDefaultWidth;
  if (const EventSystem* events = world().GetSystem<EventSystem>()) {
    const std::vector<Canvas*> canvases = events->RootCanvases();
    if (!canvases.empty()) scale = canvases.front()->effectiveScaleFactor();
  }
  // Reference points count y from the top, the screen from the bottom: at scale 1 on a height of
  // 1920, y 100 becomes 1820.
  return {reference.x * scale, static_cast<float>(screen->height()) - reference.y * scale};
}

std::string DriveRunner::Tap(glm::vec2 screen) {
  InputState* in = world().GetSystem<InputState>();
  // Press and release each get a frame of their own, so the world sees the touch down before it
  // ends.
  in->BeginTouch(kTapFinger, screen);
  if (std::string e = Frames(1); !e.empty()) return e;
  in->EndTouch(kTapFinger, screen);
  return Frames(1);
}

std::string DriveRunner::TapButton(const std::string& name) {
  const ButtonLookup lookup = FindVisibleButton(world(), name);
  if (!lookup.ok()) return lookup.error;
  // The click may destroy the button, so it is held by a reference that can be checked afterwards.
  Ref<Button> button(lookup.found.button);
  bool clicked = false;
  const UiEvent::ListenerId listener = button->onClick.AddListener([&clicked] { clicked = true; });
  std::string error = Tap(lookup.found.centre);
  // The listener writes to a local variable and must be gone before this method returns.
  if (Button* b = button.get()) b->onClick.RemoveListener(listener);
  if (error.empty() && !clicked)
    error = "the tap on '" + lookup.found.path + "' did not click it (it moved or went away)";
  return error;
}

std::string DriveRunner::Until(const std::string& panel, double seconds) {
  const int frames = FramesFor(seconds);
  // The panel is checked before the first frame and after each one, so a time of 0 makes a single
  // check without stepping.
  for (int i = 0;; ++i) {
    const std::string top = TopPanelName(world());
    if (top == panel) return {};
    if (i >= frames)
      return panel + " is not on top after " + Seconds(seconds) + " s (the top is " + top + ")";
    if (std::string e = Frames(1); !e.empty()) return e;
  }
}

std::string DriveRunner::Drag(float referenceDx) {
  const ScreenState* screen = world().GetSystem<ScreenState>();
  const float width = static_cast<float>(screen->width());
  const float dx = ScreenPoint({referenceDx, 0.0f}).x;
  const float y = static_cast<float>(screen->height()) / 2.0f;
  // Start where the whole drag fits on the screen when it can.
  float x = std::clamp(width / 2.0f - dx / 2.0f, 1.0f, width - 1.0f);
  // On a width of 1080, a dx of 600 runs from 240 to 840; a dx of 1200 does not fit and is cut to
  // 1 to 1079.
  const float end = std::clamp(x + dx, 1.0f, width - 1.0f);
  InputState* in = world().GetSystem<InputState>();
  in->BeginTouch(kDragFinger, {x, y});
  if (std::string e = Frames(1); !e.empty()) return e;
  // The exact comparison ends the loop because the last step takes the value of end itself.
  while (x != end) {
    x = end > x ? std::min(end, x + kDragPixelsPerFrame) : std::max(end, x - kDragPixelsPerFrame);
    in->MoveTouch(kDragFinger, {x, y});
    if (std::string e = Frames(1); !e.empty()) return e;
  }
  in->EndTouch(kDragFinger, {x, y});
  return Frames(1);
}

std::string DriveRunner::Clock(const DriveCommand& c) {
  if (hooks_.clock == nullptr) return "this drive has no clock to move";
  // The device's clock jumps while the player is away from the game (or in
  // the settings, changing it): the game is paused meanwhile and reads the
  // clock again when it comes back.
  world().SetApplicationPaused(true);
  if (c.kind == Kind::ClockMove)
    hooks_.clock->Advance(c.clockStep);
  else
    hooks_.clock->Set(c.clockAt);
  world().SetApplicationPaused(false);
  return {};
}

std::string DriveRunner::Execute(const DriveCommand& c) {
  switch (c.kind) {
    case Kind::Wait:
      return Frames(FramesFor(c.seconds));
    case Kind::Until:
      return Until(c.name, c.seconds);
    case Kind::Expect: {
      const std::string top = TopPanelName(world());
      return top == c.name ? std::string() : "expected " + c.name + " on top, the top is " + top;
    }
    case Kind::Tap:
      return TapButton(c.name);
    case Kind::TapAt:
      return Tap(ScreenPoint(c.at));
    case Kind::Drag:
      return Drag(c.at.x);
    case Kind::Bot:
      steering_.SetMode(world(), c.bot);
      return {};
    case Kind::KeyBack:
      world().GetSystem<InputState>()->TapKey(Key::Escape);
      return Frames(2);
    case Kind::ClockMove:
    case Kind::ClockSet:
      return Clock(c);
    case Kind::Ad: {
      const auto answer = DriveAdForcing::Parse(c.name);
      return answer ? ads_.Force(*answer) : "unknown advertisement answer " + c.name;
    }
    case Kind::Shot: {
      if (!hooks_.shot) return "this drive cannot draw";
      std::string error;
      if (!hooks_.shot(c.name, error)) return error.empty() ? "cannot write " + c.name : error;
      return {};
    }
  }
  return "unknown command";
}

nlohmann::ordered_json DriveRunner::Report(const DriveCommand& c, const std::string& error) {
  // Read after the command has run, so the report shows the state it left behind, also when it
  // failed.
  const DriveStatus s = ReadDriveStatus(world());
  nlohmann::ordered_json j;
  j["line"] = c.line;
  j["command"] = c.text;
  j["t"] = Rounded(elapsed());
  j["top"] = s.top;
  j["coins"] = s.coins;
  j["gems"] = s.gems;
  j["hints"] = s.hints;
  j["hearts"] = s.hearts;
  j["level"] = s.level;
  if (error.empty())
    j["ok"] = true;
  else
    j["error"] = error;
  return j;
}

bool DriveRunner::Run(const DriveScript& script,
                      const std::function<void(const std::string&)>& print) {
  for (const DriveCommand& c : script.commands) {
    const std::string error = Execute(c);
    // Printed before the error check, so a failing command still gets its report, as the last one.
    print(Report(c, error).dump());
    if (!error.empty()) {
      failure_ = "line " + std::to_string(c.line) + " (" + c.text + "): " + error;
      return false;
    }
  }
  return true;
}

}  // namespace tov::frontend
