/*
 * Flies a handful of pooled icons from a source to a chosen target. SetUp checks the request,
 * copies it into a Flight and starts one of two coroutines: DoGenerate sends icons off one after
 * another, while DoGenerate2 first scatters them all and then sends them home. Both use Get for
 * icons, Fly for the curved path and Shrink for the landing. isActive refuses a new request while
 * icons are still being launched, not until the last has landed. Coroutines hold icons by
 * reference and look them up again after each wait, since an icon may be destroyed meanwhile.
 */
#include "game/economy/reward_effect.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "game/economy/economy_ui.h"
#include "game/foundation/my_debug.h"

namespace tov {
namespace {

std::string Vec(const glm::vec3& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return text;
}

glm::vec3 DiscPoint(float radius) {
  // The offset lies in the XY plane, so scattered icons keep their source's depth.
  glm::vec2 p = Random::Global().InsideUnitCircle() * radius;
  return {p.x, p.y, 0.0f};
}

}  // namespace

// The first component to start becomes Instance; later ones leave it alone. The two lists are
// rebuilt from the holder's children in the same order, because an icon and its image share an
// index.
void RewardEffect::Start() {
  if (!Instance) Instance.Reset(this);
  listCoinTransform.clear();
  listImg.clear();
  if (Transform* holder = holderCoin.get()) {
    for (int i = 0; i < holder->childCount(); ++i) {
      Transform* icon = holder->GetChild(i);
      listCoinTransform.emplace_back(icon);
      listImg.emplace_back(icon->gameObject()->GetComponentInChildren<Image>(true));
    }
  }
}

void RewardEffect::OnDisable() {
  // The flights stop with the object; a fly-in cut short must not block the
  // next one for good.
  Clean();
  isActive = false;
}

void RewardEffect::OnDestroy() {
  // Clears Instance only if it is this one, so destroying a second effect does not unhook the
  // first.
  if (Instance.get() == this) Instance.Reset();
}

void RewardEffect::SetUp(int amount, Transform* from, bool quick, int target, float delay,
                         int sprite, bool isOldFly) {
  // A request made while another is launching is dropped, not queued.
  if (isActive) return;
  if (!gameObject()->activeInHierarchy()) return;
  if (target < 0 || target >= static_cast<int>(targets.size()) ||
      !targets[static_cast<size_t>(target)]) {
    Log::Warning("reward fly-in: no target " + std::to_string(target) + " (" +
                 std::to_string(targets.size()) + " targets); nothing flies");
    return;
  }
  isActive = true;
  // Must come before StartCoroutine, since Clean stops all coroutines. Icons of the previous
  // fly-in still in the air are hidden here and reused.
  Clean();
  Flight f;
  f.amount = amount;
  f.from = from;
  // The position is taken now, before the delay; without a source the icons start from the world
  // origin.
  f.fromPos = from ? from->position() : glm::vec3(0.0f);
  f.to = targets[static_cast<size_t>(target)];
  f.toPos = f.to->position();
  f.quick = quick;
  f.delay = delay;
  f.sprite = sprite;
  if (isOldFly)
    StartCoroutine(DoGenerate(f), "DoGenerate");
  else
    StartCoroutine(DoGenerate2(f), "DoGenerate2");
}

void RewardEffect::Clean() {
  StopAllCoroutines();
  for (auto& ref : listCoinTransform)
    if (Transform* icon = ref.get()) {
      // The spread in DoPopup2 runs as tweens, which stopping the coroutines does not cover.
      Tweens::Cancel(icon);
      icon->gameObject()->SetActive(false);
    }
}

// Grows the pool until index `i` exists, adding to both lists together so their indexes stay
// matched. Returns null for a negative index, when the template or holder is gone, or when the
// pooled icon was destroyed; callers then skip that icon.
Transform* RewardEffect::Get(int i) {
  if (i < 0) return nullptr;
  while (static_cast<int>(listCoinTransform.size()) <= i) {
    GameObject* original = iconTemplate.get();
    Transform* holder = holderCoin.get();
    if (!original || !holder) return nullptr;
    GameObject* copy = Instantiate(original, holder);
    copy->SetActive(false);
    listCoinTransform.emplace_back(copy->transform());
    listImg.emplace_back(copy->GetComponentInChildren<Image>(true));
  }
  return listCoinTransform[static_cast<size_t>(i)].get();
}

// Quadratic Bezier curve from `a` to `o`, pulled towards `b` without passing through it. At t =
// 0.5 the weights are 0.25, 0.5 and 0.25.
glm::vec3 RewardEffect::CalculatePoint(float t, const glm::vec3& a, const glm::vec3& b,
                                       const glm::vec3& o) {
  float u = 1.0f - t;
  return u * u * a + 2.0f * u * t * b + t * t * o;
}

void RewardEffect::SetPicture(int i, int sprite) {
  // An index outside `sprites` leaves the icon's present picture, so a pooled icon may still show
  // the one from an earlier flight.
  if (sprite < 0 || sprite >= static_cast<int>(sprites.size())) return;
  if (i < 0 || i >= static_cast<int>(listImg.size())) return;
  if (Image* image = listImg[static_cast<size_t>(i)].get())
    image->sprite = sprites[static_cast<size_t>(sprite)];
}

// Picks a random bend for each icon, so icons with the same ends take different paths. The upper y
// bound sits one worldUnit below the destination.
glm::vec3 RewardEffect::ControlPoint(const glm::vec3& origin, const glm::vec3& destination) const {
  Random& r = Random::Global();
  return {r.Range(origin.x, destination.x), r.Range(origin.y, destination.y - worldUnit), 0.0f};
}

Routine RewardEffect::Fly(TransformRef icon, glm::vec3 origin, glm::vec3 destination, float speed) {
  glm::vec3 control = ControlPoint(origin, destination);
  float t = 0.0f;
  while (t < 1.0f) {
    Transform* tr = icon.get();
    if (!tr) co_return;
    tr->SetPosition(CalculatePoint(t, origin, control, destination));
    // Unscaled time keeps the flight moving when the game's time scale is 0.
    float dt = Time::unscaledDeltaTime();
    // Speed is in curve lengths per second and grows as the icon flies. At speed 2 with 0.1 s
    // frames, t gains 0.2, then 0.21.
    t += dt * speed;
    speed += dt;
    co_await NextFrame();
  }
}

Routine RewardEffect::Shrink(TransformRef icon, glm::vec3 destination) {
  // Fly ends once t reaches 1 without drawing that last point, so the icon is put exactly on the
  // target here.
  if (Transform* tr = icon.get()) tr->SetPosition(destination);
  while (Transform* tr = icon.get()) {
    if (tr->localScale().x <= 0.0f) break;
    // The step is per frame, not per second, so the shrink takes less time at a higher frame rate.
    tr->SetLocalScale(MoveTowards(tr->localScale(), glm::vec3(0.0f), 0.5f));
    co_await NextFrame();
  }
  if (Transform* tr = icon.get()) tr->gameObject()->SetActive(false);
}

Routine RewardEffect::DoGenerate(Flight f) {
  co_await WaitRealtime(f.delay);
  // Must precede the division by `amount` below.
  if (f.amount <= 0) {
    isActive = false;
    co_return;
  }
  // The launches share a fixed total time: 10 icons leave 0.09 s apart, or 0.03 s when quick.
  const float interval = (f.quick ? 0.3f : 0.9f) / static_cast<float>(f.amount);
  const glm::vec3 start = f.Start(), end = f.End();
  Log::Info("COIN: " + Vec(start) + " " + Vec(end));
  for (int i = 0; i < f.amount; ++i) {
    if (Transform* icon = Get(i)) {
      SetPicture(i, f.sprite);
      StartCoroutine(DoPopUp(TransformRef(icon), start, end), "DoPopUp");
    }
    co_await WaitRealtime(interval);
  }
  // The last icons are still flying at this point; a new SetUp may now begin and would hide them.
  isActive = false;
}

Routine RewardEffect::DoPopUp(TransformRef icon, glm::vec3 start, glm::vec3 destination) {
  Transform* tr = icon.get();
  if (!tr) co_return;
  tr->gameObject()->SetActive(true);
  // The scattered point is also the start of the curve, so the icon does not jump when the flight
  // begins.
  const glm::vec3 origin = start + DiscPoint(0.1f * worldUnit);
  tr->SetPosition(origin);
  tr->SetLocalScale(glm::vec3(0.0f));
  while (Transform* grow = icon.get()) {
    if (grow->localScale().x >= 1.0f) break;
    grow->SetLocalScale(MoveTowards(grow->localScale(), glm::vec3(1.0f), 0.14f));
    co_await NextFrame();
  }
  if (Transform* grown = icon.get()) grown->SetLocalScale(glm::vec3(1.0f));
  co_await WaitRealtime(0.02f);
  co_await Fly(icon, origin, destination, Random::Global().Range(1.7f, 2.0f));
  co_await Shrink(icon, destination);
}

// Runs in two passes over the same pool indexes: the first scatters the icons, the second sends
// each one off from where it came to rest. An amount of 0 skips both loops and just releases
// isActive.
Routine RewardEffect::DoGenerate2(Flight f) {
  co_await WaitRealtime(f.delay);
  const glm::vec3 start = f.Start();
  MyDebug::Log([&] { return "COIN: " + Vec(start) + " " + Vec(f.End()); });
  for (int i = 0; i < f.amount; ++i) {
    if (Transform* icon = Get(i)) {
      SetPicture(i, f.sprite);
      DoPopup2(icon, start);
    }
    co_await Wait(Random::Global().Range(0.0f, 0.02f));
  }
  // Longer than the 0.3 s spread tweens, so the last icon has time to settle before the second
  // pass.
  co_await Wait(0.4f);
  // The end point is asked for after the spread, not at the start as in DoGenerate.
  const glm::vec3 end = f.End();
  for (int i = 0; i < f.amount; ++i) {
    if (Transform* icon = Get(i)) StartCoroutine(DoPopup3(TransformRef(icon), end), "DoPopup3");
    co_await Wait(Random::Global().Range(0.0f, 0.02f));
  }
  isActive = false;
}

void RewardEffect::DoPopup2(Transform* icon, const glm::vec3& start) {
  icon->gameObject()->SetActive(true);
  icon->SetPosition(start);
  icon->SetLocalScale(glm::vec3(0.0f));
  Tweens::Move(icon, start + DiscPoint(2.0f * worldUnit), 0.3f);
  Tweens::Scale(icon, glm::vec3(1.0f), 0.3f);
}

Routine RewardEffect::DoPopup3(TransformRef icon, glm::vec3 destination) {
  Transform* tr = icon.get();
  if (!tr) co_return;
  Tweens::Cancel(tr);  // the spread is over; the flight owns the icon now
  const glm::vec3 origin = tr->position();
  co_await Fly(icon, origin, destination, Random::Global().Range(3.7f, 4.0f));
  co_await Shrink(icon, destination);
  // Shrink leaves the scale at zero; the hidden icon goes back to the pool at full size.
  if (Transform* done = icon.get()) done->SetLocalScale(glm::vec3(1.0f));
}

// Makes the holder, a hidden template and `initialPool` copies. The template sits beside the
// holder, not in it, so Start does not take it for a pooled icon. `targets` and `sprites` stay
// empty: until the caller fills `targets`, SetUp logs a warning and flies nothing.
RewardEffect* RewardEffect::Build(Transform* parent, int initialPool) {
  RectTransform* root = MakeUiNode(parent, "RewardEffect", {0, 0});
  root->StretchToParent();
  RectTransform* holder = MakeUiNode(root->transform(), "HolderCoin", {0, 0});
  holder->StretchToParent();
  RectTransform* icon = MakeUiNode(root->transform(), "CoinIcon", {84, 84});
  MakeUiIcon(icon->transform(), "Picture", "coin", {84, 84});
  icon->gameObject()->SetActive(false);
  for (int i = 0; i < initialPool; ++i) Instantiate(icon->gameObject(), holder->transform());
  auto* effect = root->gameObject()->AddComponent<RewardEffect>();
  effect->holderCoin = holder->transform();
  effect->iconTemplate = icon->gameObject();
  return effect;
}

void RewardEffect::Reflect(TypeBuilder<RewardEffect>& t) {
  // Lists the configured fields; the pool lists and isActive are left out because Start and SetUp
  // establish them at run time.
  t.Field("holderCoin", &RewardEffect::holderCoin)
      .Field("iconTemplate", &RewardEffect::iconTemplate)
      .Field("targets", &RewardEffect::targets)
      .Field("sprites", &RewardEffect::sprites)
      .Field("worldUnit", &RewardEffect::worldUnit);
}

TOV_REGISTER_COMPONENT(RewardEffect)

}  // namespace tov
