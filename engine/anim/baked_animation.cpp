/*
 * Plays numbered clips on a component by moving a clock forward and calling the clip's events as
 * the clock passes them. OnEnable adds the component to BakedAnimationSystem, whose AfterUpdate
 * calls Advance with the world's time step, and OnDisable takes it out. Clip lists are immutable
 * and shared by pointer, so giving one model new clips leaves the others alone. The field codec at
 * the end reads and writes such a list as JSON.
 */
#include "engine/anim/baked_animation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_events.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {

// The initializer exists for its side effect, registering the system's order and factory during
// static initialization; the value itself is not read.
[[maybe_unused]] const bool kSystemRegistered = [] {
  RegisterEngineSystem(
      {BakedAnimationSystem::kOrder, [] { return std::make_unique<BakedAnimationSystem>(); }});
  return true;
}();

// clips() returns a reference, so a model without a list needs an empty one that outlives the
// call.
const std::vector<BakedClip> kNoClips;

std::string Context(const Component* c) {
  return c->gameObject() ? c->gameObject()->name : std::string();
}

}  // namespace

TOV_REGISTER_COMPONENT(BakedAnimation)

void BakedAnimation::Reflect(TypeBuilder<BakedAnimation>& t) {
  t.Field("clips", &BakedAnimation::clips_)
      .Field("boundsCenter", &BakedAnimation::boundsCenter)
      .Field("boundsRadius", &BakedAnimation::boundsRadius)
      .Field("defaultClip", &BakedAnimation::defaultClip);
}

// Copies share the original's clip list, as instanced models of one kind do.
BakedAnimation::BakedAnimation(const BakedAnimation& other)
    : Component(other),
      boundsCenter(other.boundsCenter),
      boundsRadius(other.boundsRadius),
      defaultClip(other.defaultClip),
      clips_(other.clips_) {}

// Puts a new list in place and does not touch the old one, which other models may share. clip_
// must stay inside the list: with clip 3 playing and 3 new clips, 3 >= 3 stops it. A number that
// still fits plays on at its current time.
void BakedAnimation::SetClips(std::vector<BakedClip> clips) {
  clips_ = std::make_shared<const std::vector<BakedClip>>(std::move(clips));
  if (clip_ >= clipCount()) Stop();
}

const std::vector<BakedClip>& BakedAnimation::clips() const {
  return clips_ ? *clips_ : kNoClips;
}

int BakedAnimation::clipCount() const {
  return static_cast<int>(clips().size());
}

void BakedAnimation::SetPrototype(const BakedAnimation* other) {
  if (!other) {
    Log::Error("BakedAnimation.SetPrototype: the prototype is null", Context(this));
    return;
  }
  clips_ = other->clips_;
  if (clip_ >= clipCount()) Stop();
}

// Compares pointers, not contents. Two models without any list do not count as sharing.
bool BakedAnimation::SharesClipsWith(const BakedAnimation* other) const {
  return other && clips_ && clips_ == other->clips_;
}

// A one-shot clip that has ended is no longer playing, so it falls through to Restart. While a
// clip plays, a negative or non-finite speed becomes 0 without the warning Restart gives.
void BakedAnimation::Play(int clip, float speed) {
  if (clip == clip_ && isPlaying()) {
    speed_ = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
    return;
  }
  Restart(clip, speed, 0.0f);
}

void BakedAnimation::Restart(int clip, float speed, float startSeconds) {
  if (clip < 0 || clip >= clipCount()) {
    Log::Error("BakedAnimation.Play: clip " + std::to_string(clip) + " is not in the clip list (" +
                   std::to_string(clipCount()) + " clips)",
               Context(this));
    return;
  }
  if (!std::isfinite(speed) || speed < 0) {
    Log::Warning("BakedAnimation.Play: speed " + std::to_string(speed) + " is invalid; using 0",
                 Context(this));
    speed = 0;
  }
  clip_ = clip;
  speed_ = speed;
  time_ = std::isfinite(startSeconds) ? std::max(0.0f, startSeconds) : 0.0f;
  // Tells the next Advance that the clip has just started; CollectEvents receives it as fromEntry.
  entered_ = true;
}

void BakedAnimation::Stop() {
  clip_ = -1;
  time_ = 0;
  entered_ = false;
}

float BakedAnimation::clipTime() const {
  if (clip_ < 0) return 0.0f;
  const BakedClip& c = clips()[static_cast<size_t>(clip_)];
  // Also keeps fmod from dividing by zero, which would give NaN. With length 1 and time_ 2.5, a
  // looping clip returns 0.5 and a one-shot clip 1.
  if (c.length <= 0) return 0.0f;
  return c.loop ? std::fmod(time_, c.length) : std::min(time_, c.length);
}

bool BakedAnimation::isPlaying() const {
  if (clip_ < 0) return false;
  const BakedClip& c = clips()[static_cast<size_t>(clip_)];
  return c.loop || time_ < c.length;
}

void BakedAnimation::Advance(float dt) {
  if (clip_ < 0) return;
  const int clip = clip_;
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  const float prev = time_;
  const bool fromEntry = entered_;
  // Clock and entry flag are updated before any event runs, so an event that calls Restart or Stop
  // does not have its changes overwritten here.
  time_ += dt * speed_;
  entered_ = false;
  if ((*clips_)[static_cast<size_t>(clip)].events.empty()) return;
  // An event may replace the list: hold it while the events run. (Only
  // then: a crowd advances thousands of animations a step, and the copy of
  // a shared pointer is two atomic operations.)
  BakedClipList list = clips_;
  const BakedClip& c = (*list)[static_cast<size_t>(clip)];
  // Indices into the held list: no copies of the functions' names.
  EventHits due;
  CollectEvents(c.events, c.length, c.loop, prev, time_, fromEntry, due);
  for (size_t i = 0; i < due.size(); ++i) {
    CallAnimationEvent(gameObject(), c.events[due[i]].function, c.name);
    // An event may change the list or clip, or disable the component; the remaining due events are
    // then dropped. Because list keeps the old clips alive, a new list cannot appear at the same
    // address and pass as the old one.
    if (clips_ != list || clip_ != clip || !isActiveAndEnabled()) return;
  }
}

bool BakedAnimation::AttachToBone(GameObject* model, std::string_view boneName) {
  if (!model) {
    Log::Error("BakedAnimation.AttachToBone: the model is null", Context(this));
    return false;
  }
  Transform* bone = transform()->FindDeep(boneName);
  if (!bone) {
    Log::Error("BakedAnimation.AttachToBone: no bone named '" + std::string(boneName) + "'",
               Context(this));
    return false;
  }
  // Parenting a model to itself or to its own descendant would make a cycle in the hierarchy. This
  // also refuses attaching the object to one of its own bones.
  if (bone == model->transform() || bone->IsChildOf(model->transform())) {
    Log::Error("BakedAnimation.AttachToBone: '" + model->name + "' cannot be attached below itself",
               Context(this));
    return false;
  }
  model->transform()->SetParent(bone, false);
  return true;
}

bool BakedAnimation::AttachToBone(BakedAnimation* model, std::string_view boneName) {
  return AttachToBone(model ? model->gameObject() : nullptr, boneName);
}

bool BakedAnimation::IsVisible(const ICameraView* camera) const {
  if (!camera || !isActiveAndEnabled()) return false;
  const glm::vec3 centre = transform()->TransformPoint(boundsCenter);
  // A mirrored object has a negative scale, hence the absolute value: scale (-2, 1, 1) doubles the
  // radius.
  const glm::vec3 s = glm::abs(transform()->lossyScale());
  return camera->IsVisible(centre, boundsRadius * std::max({s.x, s.y, s.z}));
}

void BakedAnimation::OnEnable() {
  // OnDisable keeps clip_ and time_, so a clip that was running resumes on the next enable. The
  // default starts only when no clip is set, which includes after Stop.
  if (clip_ < 0 && defaultClip >= 0) Play(defaultClip, 1.0f);
  if (auto* sys = gameObject()->world().GetSystem<BakedAnimationSystem>()) sys->Add(this);
}

void BakedAnimation::OnDisable() {
  if (auto* sys = gameObject()->world().GetSystem<BakedAnimationSystem>()) sys->Remove(this);
}

void BakedAnimationSystem::AfterUpdate(World& world) {
  // Read once before any event runs, so every animation in this pass advances by the same step.
  const float dt = world.deltaTime();
  items_.ForEach(
      [&](BakedAnimation* a) { world.SafeCall(a, "BakedAnimation", [&] { a->Advance(dt); }); });
}

// ---------------------------------------------------------------- field codec

std::string FieldCodec<BakedClipList>::Read(BakedClipList& v, const nlohmann::json& j,
                                            FieldReadContext&) {
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  if (!j.is_array()) return "expected an array of clips, got " + j.dump();
  std::vector<BakedClip> clips;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& o = j[i];
    const std::string where = "clip " + std::to_string(i);
    if (!o.is_object()) return where + ": expected an object";
    BakedClip c;
    if (auto it = o.find("name"); it != o.end()) {
      if (!it->is_string()) return where + ": \"name\" must be a string";
      c.name = it->get<std::string>();
    }
    if (auto it = o.find("length"); it != o.end()) {
      // The test is written as !(x >= 0) so that NaN fails as well. is_number comes first because
      // get<double> throws on other types such as strings.
      if (!it->is_number() || !(it->get<double>() >= 0) ||
          !codec_detail::ReadNumber(c.length, *it).empty())
        return where + ": \"length\" must be a non-negative number, got " + it->dump();
    }
    if (auto it = o.find("loop"); it != o.end()) {
      if (!it->is_boolean()) return where + ": \"loop\" must be true or false";
      c.loop = it->get<bool>();
    }
    if (auto it = o.find("events"); it != o.end()) {
      if (!it->is_array()) return where + ": \"events\" must be an array";
      for (const auto& e : *it) {
        // contains must come before the [] access, since [] on a const json object requires the
        // key to exist.
        if (!e.is_object() || !e.contains("function") || !e["function"].is_string())
          return where + ": every event needs a \"function\" name";
        AnimationEvent ev;
        ev.function = e["function"].get<std::string>();
        if (auto t = e.find("time"); t != e.end()) {
          if (!t->is_number() || !(t->get<double>() >= 0) ||
              !codec_detail::ReadNumber(ev.time, *t).empty())
            return where + ": event '" + ev.function + "' has an invalid time " + t->dump();
        }
        c.events.push_back(std::move(ev));
      }
    }
    clips.push_back(std::move(c));
  }
  // v is replaced only once every clip has been read, so an error leaves the previous list in
  // place.
  v = std::make_shared<const std::vector<BakedClip>>(std::move(clips));
  return {};
}

// No list is written as null and an empty list as [], and Read keeps the two apart.
nlohmann::json FieldCodec<BakedClipList>::Write(const BakedClipList& v) {
  if (!v) return nullptr;
  nlohmann::json a = nlohmann::json::array();
  for (const auto& c : *v) {
    nlohmann::json ev = nlohmann::json::array();
    for (const auto& e : c.events) ev.push_back({{"time", e.time}, {"function", e.function}});
    a.push_back({{"name", c.name}, {"length", c.length}, {"loop", c.loop}, {"events", ev}});
  }
  return a;
}

}  // namespace tov
