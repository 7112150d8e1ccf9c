/*
 * Runs tweens: timed changes of positions, scales, rotations, colours or plain values. Add stores
 * a record, and AfterUpdate advances the stored ones, in rounds so that tweens added by a callback
 * can still run in the same frame. Run begins the tweens whose delay is over, then Tick turns the
 * clock into progress and Apply writes it to the targets. When two tweens meet on one target, the
 * one that begins takes the shared parts from the other. Ended records are only marked at first
 * and are erased at the end of AfterUpdate, so pointers to records hold throughout a run.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace tov {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  RegisterEngineSystem({Tween::kOrder, [] { return std::make_unique<Tween>(); }});
  return true;
}();

// Chains of zero-length tweens started from OnComplete run within the same
// frame, up to this many rounds; longer chains carry on next frame.
constexpr int kMaxRoundsPerFrame = 16;

// Properties in one family write to the same part of a target, so tweens can conflict only within
// a family; None is left out of takeovers.
enum class Family { Position, Scale, Rotation, Colour, None };

Family FamilyOf(Tween::Property p) {
  switch (p) {
    case Tween::Property::Position:
    case Tween::Property::LocalPosition:
      return Family::Position;
    case Tween::Property::Scale:
      return Family::Scale;
    case Tween::Property::Rotation:
    case Tween::Property::LocalRotation:
    case Tween::Property::RotateBy:
      return Family::Rotation;
    case Tween::Property::Colour:
      return Family::Colour;
    case Tween::Property::Value:
      return Family::None;
  }
  return Family::None;
}

glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
  return a + (b - a) * t;
}

// A record without channels, such as a colour tween that found no targets, must not count as
// replaced.
bool AllMasked(const Tween::Record& r) {
  if (r.channels.empty()) return false;
  for (const auto& c : r.channels)
    if (c.mask != 0) return false;
  return true;
}

}  // namespace

Tween::Tween() = default;
Tween::~Tween() = default;

double Tween::Now(bool unscaled) const {
  if (!world_) return 0.0;
  return unscaled ? world_->unscaledTime() : world_->time();
}

// During a run new records wait in pending_, so the list being walked does not grow. Delay and
// progress are measured from createdAt on the record's own clock.
TweenHandle Tween::Add(World& world, Record record) {
  world_ = &world;
  record.id = nextId_++;
  record.createdAt = Now(record.unscaled);
  const uint64_t id = record.id;
  (running_ ? pending_ : records_).push_back(std::move(record));
  return TweenHandle(this, life_, id);
}

Tween::Record* Tween::Find(uint64_t id) {
  // Handles are mostly used right after the tween is made: search from the back.
  for (auto* list : {&pending_, &records_})
    for (size_t k = list->size(); k-- > 0;)
      if ((*list)[k].id == id) return (*list)[k].finished ? nullptr : &(*list)[k];
  return nullptr;
}

// Moves the creation time to the other clock so that progress does not jump: created at 10 with
// the old clock at 12 means 2 elapsed, and with the new clock at 50 createdAt becomes 48.
void Tween::SetUnscaled(Record& r, bool unscaled) {
  if (r.unscaled == unscaled) return;
  const double elapsed = Now(r.unscaled) - r.createdAt;
  r.unscaled = unscaled;
  r.createdAt = Now(unscaled) - elapsed;
}

int Tween::ActiveCount() const {
  int n = 0;
  for (auto* list : {&records_, &pending_})
    for (const auto& r : *list) n += r.finished ? 0 : 1;
  return n;
}

// Marks the matches finished without calling OnComplete and returns how many there were. The
// records stay in place, so a run in progress keeps its pointers.
int Tween::CancelWhere(const std::function<bool(Record&)>& pred) {
  int n = 0;
  for (auto* list : {&records_, &pending_})
    for (size_t k = 0; k < list->size(); ++k)
      if (Record& r = (*list)[k]; !r.finished && pred(r)) {
        r.finished = true;
        ++n;
      }
  return n;
}

bool Tween::AnyWhere(const std::function<bool(const Record&)>& pred) const {
  for (auto* list : {&records_, &pending_})
    for (const auto& r : *list)
      if (!r.finished && pred(r)) return true;
  return false;
}

// Drops channels whose target died; false when the record has nothing left.
bool Tween::KeepAlive(Record& r) {
  // Once the owner is gone the whole tween ends, whatever its targets do.
  if (r.ownerLife && !r.ownerLife->alive) return false;
  if (!r.started && r.colourRootLife && !r.colourRootLife->alive) return false;
  if (r.destination && r.destinationLife && !r.destinationLife->alive) {
    r.destination = nullptr;  // heads for the last position it saw
    r.destinationLife.reset();
  }
  // Having no channels is no reason to end: a colour tween gathers its channels in Begin, and one
  // that finds none still runs out its time and calls OnComplete.
  if (r.channels.empty()) return true;
  bool any = false;
  for (auto& c : r.channels) {
    if (c.life && !c.life->alive) {
      // The key is cleared below as well, because a new object could get the same address and be
      // mistaken for this target.
      c.mask = 0;
      c.transform = nullptr;
      c.colour = nullptr;
      c.key = nullptr;
    }
    any = any || c.mask != 0;
  }
  return any;
}

// The order is fixed: collect the colour targets, take shared parts from running tweens, then read
// the start values. Reading comes last because a tween that ends during the takeover still moves
// its target.
void Tween::Begin(Record& r) {
  r.started = true;
  if (r.property == Property::Colour && r.colourRoot) {
    // The tree is walked when the tween begins, not when it is made, so objects added during the
    // delay are included.
    std::vector<GameObject*> stack{r.colourRoot};
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      for (auto& c : go->components()) {
        if (!c->IsAlive()) continue;
        if (auto* target = dynamic_cast<IColourTarget*>(c.get())) {
          Channel ch;
          ch.key = target;
          ch.object = go;
          ch.life = c->LifeHandle();
          ch.colour = target;
          ch.mask = r.colourMask;
          r.channels.push_back(ch);
        }
      }
      const auto& kids = go->transform()->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    r.colourRoot = nullptr;
    r.colourRootLife.reset();
  }
  // Take over from the tweens already running on the same targets.
  if (FamilyOf(r.property) != Family::None) {
    if (runningIndex_) {
      // Collected first, each record once, and taken over afterwards: TakeOver can run an
      // OnComplete, and Begin itself adds to the lists being read here.
      std::vector<Record*> candidates;
      for (const auto& nc : r.channels)
        if (auto it = runningIndex_->find(nc.key); it != runningIndex_->end())
          for (Record* o : it->second)
            if (std::find(candidates.begin(), candidates.end(), o) == candidates.end())
              candidates.push_back(o);
      for (Record* o : candidates) TakeOver(r, *o);
      // From here on r counts as running, so a tween that begins later in the same run can take
      // over from it.
      for (const auto& nc : r.channels) (*runningIndex_)[nc.key].push_back(&r);
    } else {
      for (auto* list : {&records_, &pending_})
        for (size_t k = 0; k < list->size(); ++k) TakeOver(r, (*list)[k]);
    }
  }
  for (auto& c : r.channels) {
    switch (r.property) {
      case Property::Position:
        c.from = glm::vec4(c.transform->position(), 0);
        break;
      case Property::LocalPosition:
        c.from = glm::vec4(c.transform->localPosition(), 0);
        break;
      case Property::Scale:
        c.from = glm::vec4(c.transform->localScale(), 0);
        break;
      case Property::Rotation:
        c.fromRotation = c.transform->rotation();
        break;
      case Property::LocalRotation:
      case Property::RotateBy:
        c.fromRotation = c.transform->localRotation();
        break;
      case Property::Colour:
        c.from = c.colour->TweenColour();
        break;
      case Property::Value:
        break;
    }
  }
}

// One that ends this very frame finishes first (a grow-then-shrink pulse
// reaches its peak); others give up the parts r drives.
void Tween::TakeOver(Record& r, Record& o) {
  if (&o == &r || !o.started || o.finished || FamilyOf(o.property) != FamilyOf(r.property)) return;
  bool shared = false;
  for (const auto& oc : o.channels)
    for (const auto& nc : r.channels) shared = shared || (oc.key && oc.key == nc.key && oc.mask);
  if (!shared) return;
  if (DueToEnd(o)) {
    Finish(o, true);  // o is not touched again: its OnComplete may add tweens
    return;
  }
  // For the same property just the shared bits go: an o that moves x, y and z (mask 7) loses x to
  // an r with mask 1 and carries on with mask 6.
  for (auto& oc : o.channels)
    for (const auto& nc : r.channels) {
      if (!oc.key || oc.key != nc.key) continue;
      if (o.property != r.property)
        oc.mask = 0;  // world against local, or another kind of rotation
      else
        oc.mask = static_cast<uint8_t>(oc.mask & ~nc.mask);
    }
  if (AllMasked(o)) o.finished = true;  // replaced: no OnComplete
}

bool Tween::DueToEnd(const Record& r) const {
  if (r.loops < 0) return false;
  if (r.duration <= 0.0f) return true;
  return Now(r.unscaled) - r.createdAt - r.delay >= static_cast<double>(r.duration) * r.loops;
}

void Tween::Apply(Record& r, float e) {
  if (r.property == Property::Value) {
    if (!r.setter) return;
    try {
      r.setter(Mix(r.valueFrom, r.to, e));
    } catch (const std::exception& ex) {
      Log::Error(std::string("Tween value setter threw: ") + ex.what());
      r.finished = true;
    }
    return;
  }
  // Read anew on each call, so the tween follows a moving destination, and r.to still holds the
  // last position once the destination dies.
  if (r.destination) r.to = glm::vec4(r.destination->position(), 0);
  for (auto& c : r.channels) {
    if (c.mask == 0) continue;
    const glm::vec4 v = Mix(c.from, r.to, e);
    // Starts from the current value and replaces just the masked axes, leaving the rest to other
    // tweens: with mask 2, y is set while x and z stay.
    auto blend = [&](glm::vec3 cur) {
      for (int a = 0; a < 3; ++a)
        if (c.mask & (1u << a)) cur[a] = v[a];
      return cur;
    };
    switch (r.property) {
      case Property::Position:
        c.transform->SetPosition(blend(c.transform->position()));
        break;
      case Property::LocalPosition:
        c.transform->SetLocalPosition(blend(c.transform->localPosition()));
        break;
      case Property::Scale:
        c.transform->SetLocalScale(blend(c.transform->localScale()));
        break;
      case Property::Rotation:
        c.transform->SetRotation(glm::slerp(c.fromRotation, r.toRotation, e));
        break;
      case Property::LocalRotation:
        c.transform->SetLocalRotation(glm::slerp(c.fromRotation, r.toRotation, e));
        break;
      case Property::RotateBy:
        // Scales the angles instead of blending two rotations: a turn of 360 degrees stands at 180
        // halfway, while a slerp between its equal ends would not move. Multiplying on the right
        // turns about the target's own axes.
        c.transform->SetLocalRotation(c.fromRotation * QuatFromEulerDegrees(glm::vec3(r.to) * e));
        break;
      case Property::Colour: {
        glm::vec4 cur = c.colour->TweenColour();
        for (int a = 0; a < 4; ++a)
          if (c.mask & (1u << a)) cur[a] = v[a];
        c.colour->SetTweenColour(cur);
        break;
      }
      case Property::Value:
        break;
    }
  }
}

void Tween::CallComplete(Record& r) {
  // Marked before the callback runs, so that Find no longer returns this record. The callback is
  // also moved out of it first and so is called at most once.
  r.finished = true;
  if (!r.onComplete) return;
  auto fn = std::move(r.onComplete);
  r.onComplete = nullptr;
  try {
    fn();
  } catch (const std::exception& ex) {
    Log::Error(std::string("Tween OnComplete threw: ") + ex.what());
  }
}

// Without complete this is a plain cancel. With it, the tween jumps to its end value and calls
// OnComplete, unless its owner or all its targets are gone.
void Tween::Finish(Record& r, bool complete) {
  if (r.finished) return;
  if (!complete) {
    r.finished = true;
    return;
  }
  if (!KeepAlive(r)) {
    r.finished = true;
    return;
  }
  if (!r.started) Begin(r);
  // Begin can run another tween's OnComplete, and that may have ended r.
  if (r.finished) return;
  // End of the last loop, or of the current loop for endless ones.
  int lastLoop = r.loops - 1;
  if (r.loops < 0) {
    const double elapsed = Now(r.unscaled) - r.createdAt - r.delay;
    lastLoop = r.duration > 0 && elapsed > 0 ? static_cast<int>(elapsed / r.duration) : 0;
  }
  // Loops count from 0 and the odd ones run back: a yoyo of 2 loops ends with loop 1 at the start
  // value, one of 3 loops with loop 2 at the goal.
  const bool backwards = r.loopType == LoopType::Yoyo && (lastLoop % 2) == 1;
  Apply(r, backwards ? 0.0f : 1.0f);
  CallComplete(r);
}

void Tween::Tick(Record& r) {
  if (!KeepAlive(r)) {
    r.finished = true;
    return;
  }
  const double elapsed = Now(r.unscaled) - r.createdAt - r.delay;
  if (elapsed < 0) return;
  if (!r.started) {
    Begin(r);
    if (r.finished || !KeepAlive(r)) {
      r.finished = true;
      return;
    }
  }
  if (r.duration <= 0.0f) {
    Finish(r, true);
    return;
  }
  if (r.loops > 0 && elapsed >= static_cast<double>(r.duration) * r.loops) {
    Finish(r, true);
    return;
  }
  // With duration 2 and elapsed 2.5, loopPos is 1.25: loop 1, a quarter of the way in. A yoyo
  // turns t into 0.75, and flipping it before the curve makes the way back retrace the way out.
  const double loopPos = elapsed / r.duration;
  const double loopIndex = std::floor(loopPos);
  float t = static_cast<float>(loopPos - loopIndex);
  if (r.loopType == LoopType::Yoyo && std::fmod(loopIndex, 2.0) == 1.0) t = 1.0f - t;
  Apply(r, EvaluateEase(r.ease, t));
}

void Tween::Run(std::deque<Record>& list, size_t first) {
  // Tweens whose delay ended start first, so the ones they replace do not
  // move those parts again this frame and start values are this frame's.
  std::vector<Record*> starting;
  for (size_t i = first; i < list.size(); ++i) {
    Record& r = list[i];
    if (!r.finished && !r.started && Now(r.unscaled) - r.createdAt - r.delay >= 0)
      starting.push_back(&r);
  }
  if (!starting.empty()) {
    // Running tweens by target, so many starts in one frame stay linear.
    std::unordered_map<const void*, std::vector<Record*>> index;
    for (auto* l : {&records_, &pending_})
      for (size_t k = 0; k < l->size(); ++k)
        if (Record& o = (*l)[k]; o.started && !o.finished && FamilyOf(o.property) != Family::None)
          for (const auto& c : o.channels)
            if (c.key && c.mask) index[c.key].push_back(&o);
    // The index is a local, so this pointer must be cleared before the block ends.
    runningIndex_ = &index;
    for (Record* r : starting) {
      // The OnComplete of a tween replaced earlier in this loop may have ended this one.
      if (r->finished) continue;
      if (KeepAlive(*r))
        Begin(*r);
      else
        r->finished = true;
    }
    runningIndex_ = nullptr;
  }
  for (size_t i = first; i < list.size(); ++i)
    if (!list[i].finished) Tick(list[i]);
}

void Tween::AfterUpdate(World& world) {
  world_ = &world;
  running_ = true;
  size_t first = 0;
  // In a chain of 20 zero-length tweens, each added by the one before, 16 run in this frame and
  // the 17th waits in records_ for the next.
  for (int round = 0; round < kMaxRoundsPerFrame; ++round) {
    Run(records_, first);
    if (pending_.empty()) break;
    // The next round begins at the records just added, so earlier ones are not ticked twice in a
    // frame.
    first = records_.size();
    for (auto& p : pending_) records_.push_back(std::move(p));
    pending_.clear();
  }
  running_ = false;
  for (auto& p : pending_) records_.push_back(std::move(p));
  pending_.clear();
  std::erase_if(records_, [](const Record& r) { return r.finished; });
}

}  // namespace tov
