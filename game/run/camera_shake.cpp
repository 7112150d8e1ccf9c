/*
 * Controls the run camera in three separate ways. Following, HighCamera, ZoomCamera and SlowCamera
 * set the rig's blend time and fire an animator trigger, while FixedUpdate moves the follow
 * target. Shake sets a timer that Update uses to jolt the transforms in cams and then settle them.
 * ZoomIn and ZoomOut run as coroutines that move this object's own transform and change the
 * orthographic size of the cameras collected by Start.
 */
#include "game/run/camera_shake.h"

#include <charconv>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/tween/tween.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_controller.h"
#include "game/run/player_controller.h"

namespace tov {
namespace {

// Closer than this to its rest, a settling camera is at rest.
constexpr float kRestSnap = 1e-6f;

// to_chars writes the shortest text that reads back as the same float: 0.5625 gives "0.5625",
// where to_string gives "0.562500".
std::string ShortFloat(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

}  // namespace

// ---------------------------------------------------------------- aspect

const std::vector<CameraShake::AspectRow>& CameraShake::AspectTable() {
  // Rows must stay in ascending order of maxAspect, because ChooseAspect takes the first one that
  // fits.
  static const std::vector<AspectRow> rows = {
      {0.451f, "9:20", 6.4f}, {0.474f, "9:19", 6.2f}, {0.5f, "9:18", 5.7f}, {0.563f, "9:16", 5.0f}};
  return rows;
}

// The aspect is width over height: 1080 by 1920 is 0.5625, which passes the 0.5 row and fits
// 0.563, giving size 5.0. Anything wider than 0.563 gets the 3:4 row with size 6.0.
CameraShake::AspectRow CameraShake::ChooseAspect(float aspect) {
  for (const AspectRow& row : AspectTable())
    if (aspect <= row.maxAspect) return row;
  return {0.0f, "3:4", 6.0f};
}

// ---------------------------------------------------------------- lifecycle

void CameraShake::Awake() {
  Instance.Reset(this);
  const Camera* main = Camera::main();
  const float aspect = main ? main->aspect() : Screen::aspect();
  MyDebug::Log([&] { return "aspect " + ShortFloat(aspect); }, gameObject());
  const AspectRow row = ChooseAspect(aspect);
  MyDebug::Log(row.label, gameObject());
  defaultSize = row.size;
}

void CameraShake::Start() {
  cameras.clear();
  restPositions_.clear();
  for (const TransformRef& c : cams) {
    Transform* t = c.get();
    // Empty entries are stored too, so that an index means the same camera in cams, cameras and
    // restPositions_.
    cameras.emplace_back(t ? t->gameObject()->GetComponent<Camera>() : nullptr);
    restPositions_.push_back(t ? t->localPosition() : glm::vec3(0.0f));
  }
  if (!restPositions_.empty()) defaultPos = restPositions_.front();
}

void CameraShake::Update() {
  // Zero still counts as running, so Shake(power, 0) jolts the cameras for at least one frame.
  if (shakeTimer >= 0.0f) {
    const glm::vec3 r = Random::Global().InsideUnitSphere() * shakePower;
    // The z part is dropped, so the jolt stays in the world xy plane. Offsets add up from frame to
    // frame until the settling below takes them back.
    const glm::vec3 offset(r.x, r.y, 0.0f);
    for (const TransformRef& c : cams)
      if (Transform* t = c.get()) t->SetPosition(t->position() + offset);
    shakeTimer -= gameObject()->world().deltaTime();
  }
  if (shakeTimer >= 0.0f) return;
  // Settle by halves, every camera towards its own rest (cams[0]'s is defaultPos).
  for (size_t i = 0; i < cams.size(); ++i) {
    Transform* t = cams[i].get();
    if (!t) continue;
    // Entries added to cams after Start have no recorded rest and use defaultPos.
    const glm::vec3 rest =
        i == 0 ? defaultPos : (i < restPositions_.size() ? restPositions_[i] : defaultPos);
    const glm::vec3 p = t->localPosition();
    if (p == rest) continue;
    const glm::vec3 half = glm::mix(p, rest, 0.5f);
    // Halving alone would approach the rest without a clean end, as in 0.8, 0.4, 0.2; the snap
    // makes p equal to rest, so later frames skip this camera.
    t->SetLocalPosition(glm::length(half - rest) < kRestSnap ? rest : half);
  }
}

void CameraShake::FixedUpdate() {
  GameController* game = GameController::Instance.get();
  if (!game || !game->isPlaying || !isMoving) return;
  Transform* target = followCenterTrans.get();
  PlayerController* crowd = PlayerController::Instance.get();
  PlayerCharacter* main = crowd ? crowd->mainChar.get() : nullptr;
  if (!target || !main) return;
  const glm::vec3 p = main->transform()->position();
  // x is held at 0, so the target follows the main character forwards and in height but not
  // sideways.
  target->SetPosition({0.0f, p.y, p.z});
}

// ---------------------------------------------------------------- rig states

void CameraShake::SetBlend(float blend) {
  blendTime = blend;
  CameraRig* rig = stateRig.get();
  // Without a stateRig, the rig on the state animator's own object is used.
  if (!rig)
    if (Animator* animator = stateAnimator.get()) rig = animator->GetComponent<CameraRig>();
  if (rig) rig->defaultBlend = blend;
}

void CameraShake::ChangeState(float blend, const char* state) {
  // The blend goes in before the trigger, because the rig reads defaultBlend when the state change
  // reaches it.
  SetBlend(blend);
  if (Animator* animator = stateAnimator.get()) animator->SetTrigger(state);
}

void CameraShake::Following() {
  isMoving = true;
  if (Transform* target = followCenterTrans.get()) target->SetPosition(glm::vec3(0.0f));
  if (VirtualCamera* follow = followCamera.get()) follow->cameraDistance = 10.5f;
  ChangeState(1.0f, "Play");
}

void CameraShake::CancelFollow() {
  isMoving = false;
  if (Transform* target = followCenterTrans.get()) target->SetPosition(glm::vec3(0.0f));
}

void CameraShake::HighCamera(float t) {
  ChangeState(t, "End");
}

void CameraShake::ZoomCamera(float t, float delay) {
  StartCoroutine(ZoomLater(t, delay), "ZoomCamera");
}

Routine CameraShake::ZoomLater(float t, float delay) {
  // The blend time is set after the wait, so a state change made during the delay keeps its own.
  co_await Wait(delay);
  ChangeState(t, "End2");
}

void CameraShake::SlowCamera(float t) {
  ChangeState(t, "End3");
}

void CameraShake::Cineview() {
  const PlayerController* crowd = PlayerController::Instance.get();
  const float rows = crowd ? static_cast<float>(crowd->lists.size()) : 0.0f;
  // For 13 entries: 12 / 0.12 = 100, plus 10 is 110, times 0.5 and 0.02 gives 1.1 seconds. Each
  // further entry adds about 0.083, and an empty crowd still gives a positive 0.017.
  const float blend = ((rows - 1.0f) / 0.12f + 10.0f) * 0.5f * 0.02f;
  SetBlend(blend);
  StartCoroutine(CineviewWait(blend), "Cineview");
}

Routine CameraShake::CineviewWait(float seconds) {
  co_await Wait(seconds);
}

void CameraShake::RotCam(float time) {
  Transform* target = followCenterTrans.get();
  if (!target) return;
  const glm::vec3 e = target->eulerAngles();
  // The 90 degrees are an absolute y angle, not a turn added to the present one; x and z keep
  // their values.
  Tweens::Rotate(target, glm::vec3(e.x, 90.0f, e.z), time);
}

void CameraShake::Delay() {
  // Holds a point in world time, not a countdown.
  timer = static_cast<float>(gameObject()->world().time()) + delayTime;
}

// ---------------------------------------------------------------- shake

void CameraShake::Shake(float power, float seconds) {
  // A new shake replaces the power and remaining time of the one under way instead of adding to
  // them.
  shakePower = power;
  shakeTimer = seconds;
}

// ---------------------------------------------------------------- zoom

float CameraShake::FirstSize() const {
  // The first camera stands for all of them when a zoom checks its size.
  const Camera* c = cameras.empty() ? nullptr : cameras.front().get();
  return c ? c->orthographicSize : defaultSize;
}

void CameraShake::SetSizes(float size) {
  for (const Ref<Camera>& c : cameras)
    if (Camera* cam = c.get()) cam->orthographicSize = size;
}

void CameraShake::ZoomIn(glm::vec3 pos, float size) {
  // One zoom at a time: the two routines would pull against each other.
  StopCoroutine("ZoomOut");
  StopCoroutine("ZoomIn");
  StartCoroutine(ZoomInRoutine(pos, size), "ZoomIn");
}

void CameraShake::ZoomOut() {
  StopCoroutine("ZoomIn");
  StopCoroutine("ZoomOut");
  StartCoroutine(ZoomOutRoutine(), "ZoomOut");
}

Routine CameraShake::ZoomInRoutine(glm::vec3 pos, float size) {
  const bool hasCamera = !cameras.empty() && cameras.front();
  // Records the size at the start of the zoom, which ZoomOut and Restore later return to.
  if (hasCamera) defaultSize = cameras.front()->orthographicSize;
  Transform* self = transform();
  while (true) {
    // Without a camera the size counts as reached; otherwise the loop would never end.
    const bool sized = !hasCamera || !cameras.front() || FirstSize() <= size;
    if (sized && glm::distance(self->position(), pos) <= 0.03f) {
      self->SetPosition(pos);
      co_return;
    }
    // Keeps 85% of the remaining distance per frame: from 1 unit away it takes 22 frames to come
    // within 0.03. The size instead changes by time, at 1.5 units per second.
    self->SetPosition(glm::mix(pos, self->position(), 0.85f));
    if (!sized) {
      const float step = 1.5f * gameObject()->world().deltaTime();
      for (const Ref<Camera>& c : cameras)
        if (Camera* cam = c.get()) cam->orthographicSize -= step;
    }
    co_await NextFrame();
  }
}

Routine CameraShake::ZoomOutRoutine() {
  Transform* self = transform();
  while (true) {
    const bool hasCamera = !cameras.empty() && cameras.front();
    const bool sized = !hasCamera || FirstSize() >= defaultSize;
    if (sized && glm::length(self->position()) <= 0.03f) {
      self->SetPosition(glm::vec3(0.0f));
      // Removes the overshoot of the last size step and gives every camera the same size.
      SetSizes(defaultSize);
      co_return;
    }
    // Keeps 90% of the distance per frame, a slower approach than ZoomIn: 34 frames from 1 unit
    // away.
    self->SetPosition(glm::mix(glm::vec3(0.0f), self->position(), 0.9f));
    if (!sized) {
      const float step = 2.0f * gameObject()->world().deltaTime();
      for (const Ref<Camera>& c : cameras)
        if (Camera* cam = c.get()) cam->orthographicSize += step;
    }
    co_await NextFrame();
  }
}

void CameraShake::Restore() {
  // Comes first so that no zoom moves the camera again after the reset. It also cancels a delayed
  // ZoomCamera, but not a shake, which runs in Update.
  StopAllCoroutines();
  transform()->SetPosition(glm::vec3(0.0f));
  SetSizes(defaultSize);
}

TOV_REGISTER_COMPONENT(CameraShake)

}  // namespace tov
