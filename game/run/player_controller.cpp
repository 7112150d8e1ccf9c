/*
 * Keeps the crowd as one ordered member list and moves it as a single physics body. Update turns
 * drags into a pending sideways step, which FixedUpdate spends together with the forward speed.
 * Gates and the starting size change the list through SpawnOne and member deaths, and spawning in
 * bulk ends with SortingCharacter laying out the grid again. OnAttack fills the waiting enemies
 * that Update hands to the members as a snapshot, and OnEndAttack returns to running or finishes
 * the level. On a win, ShowArray must compute the tower rows before DoHigh stacks the members.
 */
#include "game/run/player_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "game/economy/skin_state.h"
#include "game/feedback/sound_manager.h"
#include "game/feedback/vibration.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/level_map.h"
#include "game/run/camera_shake.h"
#include "game/run/character_pooling.h"
#include "game/run/enemy_point.h"
#include "game/run/run_context.h"
#include "game/run/stair_controller.h"

namespace tov {
namespace {

// Can be null, so each caller tests the result before playing anything.
SoundManager* Sound() {
  return SoundManager::Instance.get();
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void PlayerController::Awake() {
  // Published before the member check, so the crowd can be found even when its list is empty.
  Instance.Reset(this);
  if (listCharacters.empty() || !listCharacters.front()) {
    Log::Error("the crowd lists no members; the level data must place at least one",
               gameObject()->name);
    return;
  }
  // The front member becomes the main one, whatever the reflected mainChar field held before.
  mainChar = listCharacters.front();
  // The crowd wears the skin selected in the shop.
  for (const Ref<PlayerCharacter>& c : listCharacters)
    if (c) SkinState::Dress(*c->gameObject());
  GameObject* shown = mainChar->gameObject();
  shown->SetActive(false);
  StartCoroutine(ShowMainLater(Ref<GameObject>(shown)), "ShowMain");
}

// The Ref is taken by value, so the coroutine frame keeps its own copy across the wait. The object
// is looked up again afterwards because it may be gone by then.
Routine PlayerController::ShowMainLater(Ref<GameObject> shown) {
  co_await Wait(0.2f);
  if (GameObject* go = shown.get()) go->SetActive(true);
}

// The lambdas capture a raw this and are registered under it as the key, so OnDisable must remove
// them with the same key before the object goes away.
void PlayerController::OnEnable() {
  TangloLevelMap::OnWinGame.Add(this, [this] { OnWinGame(); });
  TangloLevelMap::OnLoseGame.Add(this, [this] { OnLoseGame(); });
}

void PlayerController::OnDisable() {
  TangloLevelMap::OnWinGame.Remove(this);
  TangloLevelMap::OnLoseGame.Remove(this);
}

void PlayerController::Start() {
  if (CameraShake* camera = CameraShake::Instance.get()) camera->Following();
}

// ---------------------------------------------------------------- every frame

void PlayerController::Update() {
  if (listCharacters.empty()) return;
  if (_isAttacking) {
    // OnAttack zeroes the countdown, so the first check comes at the next Update. With a
    // delayChecking of 0.2 and frames of 0.05 s, later checks follow about four frames apart.
    if (timerDelayChecking <= 0) {
      // One snapshot serves the whole crowd, so enemy positions are gathered once per check and
      // not once per member.
      TakeTargetSnapshot(snapshot_);
      // The size is read again on each pass, which keeps the index in bounds if a call shortens
      // the list.
      for (size_t i = 0; i < listCharacters.size(); ++i)
        if (PlayerCharacter* c = listCharacters[i].get()) c->Checking(snapshot_);
      timerDelayChecking = Tuning().delayChecking;
    }
    timerDelayChecking -= Time::deltaTime();
  }
  GameController* game = GameController::Instance.get();
  if ((game && game->isLevelDone) || isBossing || Input::touchCount() == 0) return;
  const Touch touch = Input::GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began:
      isClick = true;
      prevX = touch.position.x;
      break;
    case TouchPhase::Moved:
      // Only the distance since the previous touch event is passed on. prevX advances even while
      // isClick is false, so skipped movement does not pile up into one large step.
      if (isClick) Move(touch.position.x - prevX);
      prevX = touch.position.x;
      break;
    case TouchPhase::Ended:
      isClick = false;
      break;
    case TouchPhase::Stationary:
    case TouchPhase::Canceled:
      break;
  }
}

void PlayerController::Move(float x) {
  // Drags within minOffset are ignored. Larger ones are limited by the outermost member on the
  // side of travel, not by the body's centre, so a wide crowd stops earlier than a narrow one.
  const GameInfo& info = Tuning();
  const float d = info.movementPerSwipe * x;
  float b = 0.0f;
  if (d < -info.minOffset) {
    PlayerCharacter* leftmost = nullptr;
    float lx = 0.0f;
    for (auto& ref : listCharacters) {
      PlayerCharacter* c = ref.get();
      if (!c) continue;
      const float cx = c->transform()->position().x;
      if (!leftmost || cx < lx) {
        leftmost = c;
        lx = cx;
      }
    }
    if (!leftmost) return;
    // With maxRangeX 2, the leftmost member at -1.7 and d at -0.5, the larger of -0.5 and -0.3
    // wins, so the crowd moves 0.3 and that member stops at -2.
    b = std::max(d, -info.maxRangeX - lx);
  } else if (d > info.minOffset) {
    PlayerCharacter* rightmost = nullptr;
    float rx = 0.0f;
    for (auto& ref : listCharacters) {
      PlayerCharacter* c = ref.get();
      if (!c) continue;
      const float cx = c->transform()->position().x;
      if (!rightmost || cx > rx) {
        rightmost = c;
        rx = cx;
      }
    }
    if (!rightmost) return;
    b = std::min(d, info.maxRangeX - rx);
  } else {
    return;
  }
  xVel = b;
  centerX += b;
}

void PlayerController::FixedUpdate() {
  if (isBossing || !_isMoving) return;
  Rigidbody* body = rb.get();
  if (!body) return;
  const glm::vec3 p = body->position();
  // No delta time is applied, so xVel and zSpeed are distances per physics step. Clearing xVel
  // afterwards makes a drag count once.
  body->MovePosition({p.x + xVel, p.y, p.z + zSpeed});
  xVel = 0.0f;
}

// ---------------------------------------------------------------- run states

void PlayerController::StartGame() {
  _isMoving = true;
  if (GameController* game = GameController::Instance.get()) game->isStart = true;
  if (SoundManager* s = Sound()) s->PlayMusic(SFX::theme, 0.5f);
  zSpeed = Tuning().runSpeed;
  MoveChars();
}

// Starts a fight without touching _isMoving: in a normal fight the crowd keeps advancing at
// runShootSpeed, while isBossing makes FixedUpdate hold it in place and Update ignore touches.
void PlayerController::OnAttack(EnemyPoint* e, bool isBoss) {
  if (!e) return;
  zSpeed = Tuning().runShootSpeed;
  // Enemies are appended, so those still waiting from an earlier point remain targets.
  for (auto& enemy : e->listEnemy)
    if (enemy) listWaitingEnemies.push_back(enemy);
  _isAttacking = true;
  timerDelayChecking = 0.0f;
  currentEnemyPoint.Reset(e);
  // The flag is sticky: once an end point has been met, a later point cannot clear it, and
  // OnEndAttack will finish the level.
  if (!isEnd) isEnd = e->isEnd;
  isBossing = isBoss;
  if (isBoss) StartCoroutine(BossRoutine(), "BossRoutine");
}

// Slides the body to the centre while the members aim, then holds the boss state until the waiting
// list is empty. The slide has no competition from FixedUpdate, which returns early while
// isBossing is set.
Routine PlayerController::BossRoutine() {
  Rigidbody* body = rb.get();
  Tweens::MoveLocalX(body ? body->transform() : transform(), 0.0f, 0.3f);
  for (size_t i = 0; i < listCharacters.size(); ++i)
    if (PlayerCharacter* c = listCharacters[i].get()) c->IdleAim();
  // Slightly longer than the 0.3 slide, so the crowd is centred before the run can resume, even if
  // the list is already empty.
  co_await Wait(0.32f);
  co_await WaitUntil([this] { return listWaitingEnemies.empty(); });
  isBossing = false;
  _isMoving = true;
  MoveChars();
}

void PlayerController::OnEndAttack(bool isWin) {
  (void)isWin;
  _isAttacking = false;
  currentEnemyPoint.Reset();
  // Touches are skipped during a boss fight, which leaves prevX stale. Restarting from the current
  // pointer keeps the next drag from jumping.
  prevX = Input::mousePosition().x;
  zSpeed = Tuning().runSpeed;
  if (!listCharacters.empty()) {
    _isMoving = true;
    for (size_t i = 0; i < listCharacters.size(); ++i)
      if (PlayerCharacter* c = listCharacters[i].get()) c->OnEndAttack();
  }
  if (isEnd) FinishLevelMap();
}

void PlayerController::OnWinGame() {
  // Must come first, because DoHigh reads the row sizes that this call puts into lists.
  ShowArray();
  StartCoroutine(DoHigh(), "DoHigh");
}

void PlayerController::OnLoseGame() {
  _isMoving = false;
}

// ---------------------------------------------------------------- members

void PlayerController::RemoveCharacter(PlayerCharacter* c) {
  auto it = std::find_if(listCharacters.begin(), listCharacters.end(),
                         [c](const Ref<PlayerCharacter>& r) { return r.get() == c; });
  // A member that is no longer listed is ignored, so removal can be repeated, as OnActionGate does
  // after Dead.
  if (it != listCharacters.end()) listCharacters.erase(it);
}

void PlayerController::RemoveWaitingEnemy(Character* c) {
  auto it = std::find_if(listWaitingEnemies.begin(), listWaitingEnemies.end(),
                         [c](const Ref<Character>& r) { return r.get() == c; });
  if (it != listWaitingEnemies.end()) listWaitingEnemies.erase(it);
}

// Fills two parallel lists: index i in both refers to the same enemy, and empty references are
// left out of both. The pointers are raw, so the snapshot should be refilled before each use and
// not kept. Index comes last, once both lists are complete.
void PlayerController::TakeTargetSnapshot(TargetSnapshot& out) const {
  out.enemies.clear();
  out.positions.clear();
  for (auto& ref : listWaitingEnemies)
    if (Character* e = ref.get()) {
      out.enemies.push_back(e);
      out.positions.push_back(e->transform()->position());
    }
  out.Index(Tuning().minRangeToAttack);
}

// Takes a member from the pool, prepares it and appends it at the container's origin. It neither
// starts an animation nor updates the grid, so callers do that, and they must accept null when the
// pool is absent or returns nothing.
PlayerCharacter* PlayerController::SpawnOne() {
  CharacterPooling* pool = CharacterPooling::Instance();
  if (!pool) {
    Log::Error("no CharacterPooling in the level: cannot add members", gameObject()->name);
    return nullptr;
  }
  PlayerCharacter* c = pool->GetCharacter();
  if (!c) return nullptr;
  SkinState::Dress(*c->gameObject());
  if (!c->isInit) {
    c->trans = c->transform();
    c->isInit = true;
  }
  // Runs before the newcomer is listed, so the front is an existing member whose animation serves
  // as the source. In an empty crowd the step is skipped.
  if (!listCharacters.empty() && listCharacters.front())
    c->SetProperties(listCharacters.front()->anim.get());
  c->transform()->SetParent(listTrans.get(), false);
  c->gameObject()->SetActive(true);
  listCharacters.emplace_back(c);
  c->transform()->SetLocalPosition(glm::vec3(0.0f));
  return c;
}

// A zero or negative num spawns nothing but still lays out the grid.
void PlayerController::SpawnOnStart(int num) {
  for (int i = 0; i < num; ++i) SpawnOne();
  SortingCharacter();
}

void PlayerController::SpawnOnTriggerGate(int num) {
  if (num <= 0) return;
  for (int i = 0; i < num; ++i)
    if (PlayerCharacter* c = SpawnOne()) c->Move();
  SortingCharacter();
}

// Can only grow the crowd: asking for 5 with 8 members passes -3, which spawns nobody.
void PlayerController::AddCharacterStart(int playerNum) {
  SpawnOnStart(playerNum - static_cast<int>(listCharacters.size()));
}

void PlayerController::SetUp(int currentPlayer) {
  const int n = static_cast<int>(listCharacters.size());
  if (n > currentPlayer) {
    // Works on a copy because each death takes its member out of listCharacters. With 7 members
    // and a target of 4, indices 6, 5 and 4 die in that order; a negative target is treated as 0.
    std::vector<Ref<PlayerCharacter>> doomed(listCharacters.begin() + std::max(currentPlayer, 0),
                                             listCharacters.end());
    std::reverse(doomed.begin(), doomed.end());
    for (auto& c : doomed)
      if (c) c->Dead();
  } else {
    SpawnOnStart(currentPlayer - n);
  }
}

void PlayerController::AddCharacter() {
  PlayerCharacter* c = SpawnOne();
  if (!c) return;
  // Replaces the container origin set by SpawnOne with the main member's world position. The grid
  // is not laid out again here.
  if (PlayerCharacter* main = mainChar.get())
    c->transform()->SetPosition(main->transform()->position());
  c->Move();
}

void PlayerController::MoveChars() {
  for (size_t i = 0; i < listCharacters.size(); ++i)
    if (PlayerCharacter* c = listCharacters[i].get()) c->Move();
}

void PlayerController::StopMove() {
  for (size_t i = 0; i < listCharacters.size(); ++i)
    if (PlayerCharacter* c = listCharacters[i].get()) c->Idle();
}

void PlayerController::WaitingEnemy() {
  StopMove();
}

void PlayerController::MoveToCenterWin(float time) {
  Rigidbody* body = rb.get();
  Tweens::MoveLocalX(body ? body->transform() : transform(), 0.0f, time);
}

// The threshold applies to the root, not to the member count: 80 members give 8 columns, while 81
// give 9 and drop to 7. A single member gives 1, so a non-empty crowd has at least one column.
int PlayerController::ColumnsFor(int members) {
  int columns = members > 0 ? static_cast<int>(std::sqrt(static_cast<double>(members))) : 0;
  if (columns >= 9) columns -= 2;
  return columns;
}

void PlayerController::SortingCharacter() {
  const int n = static_cast<int>(listCharacters.size());
  const float d = distancePerCharacter;
  col = ColumnsFor(n);
  row = 0;
  // Zero columns means an empty crowd, and the check also guards the divisions by col.
  if (col > 0) {
    for (int index = 0; index < n; ++index) {
      const int i = index % col;
      const int r = index / col;
      // Odd rows shift by 0.2 and rows lie half as far apart as columns. With 10 members, 3
      // columns and a spacing of 0.25, index 4 is column 1 of row 1: x = -0.375 + 0.2 + 0.25 =
      // 0.075 and z = -0.125.
      const glm::vec3 target(-(static_cast<float>(col) * d) / 2.0f +
                                 static_cast<float>(r % 2) * 0.2f + static_cast<float>(i) * d,
                             0.0f, -(static_cast<float>(r) * d) / 2.0f);
      if (PlayerCharacter* c = listCharacters[static_cast<size_t>(index)].get()) {
        c->currentPos = target;
        Tweens::MoveLocal(c->transform(), target, 0.3f);
      }
    }
    // Rounds up so a partial row counts: 10 members in 3 columns give 12 / 3 = 4 rows.
    row = (n + col - 1) / col;
  }
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::sortSfx, 1.0f, 0.0f);
}

// ---------------------------------------------------------------- gates

void PlayerController::OnActionGate(int newCount, bool isMovingToCenter) {
  (void)isMovingToCenter;
  const int n = static_cast<int>(listCharacters.size());
  if (newCount > 0) {
    if (newCount < n) {
      std::vector<Ref<PlayerCharacter>> doomed;
      // The victims are copied from the back before anyone dies, since deaths change the list.
      // Going from 10 to 6 takes indices 9 down to 6 and keeps the front members.
      for (int i = n - 1; i >= newCount; --i)
        doomed.push_back(listCharacters[static_cast<size_t>(i)]);
      for (auto& c : doomed)
        if (c) c->Dead(DeathCause::gate);
      for (auto& c : doomed) RemoveCharacter(c.get());
    } else if (newCount > n) {
      SpawnOnTriggerGate(newCount - n);
    }
    Vibration::Vibrate(10);
  } else {
    // A count of zero or less kills the whole crowd, from the back to the front.
    std::vector<Ref<PlayerCharacter>> doomed(listCharacters.rbegin(), listCharacters.rend());
    for (auto& c : doomed)
      if (c) c->Dead(DeathCause::gate);
    Vibration::Vibrate(10);
  }
}

// ---------------------------------------------------------------- main member

void PlayerController::SetNewMainChar() {
  if (listCharacters.empty()) return;
  // The seeds assume members stay within 10 units of x = 0; positions outside would not register
  // on both sides.
  float lowest = 10.0f, highest = -10.0f;
  for (auto& ref : listCharacters) {
    PlayerCharacter* c = ref.get();
    if (!c) continue;
    const float x = c->transform()->position().x;
    if (x <= lowest) lowest = x;
    if (x >= highest) highest = x;
  }
  // Recomputed from real positions, replacing the value Move has been summing up. Members spanning
  // -1 to 0.5 give -0.25. It must precede GetCenterCharacter, which measures from it.
  centerX = (lowest + highest) / 2.0f;
  mainChar = listCharacters[static_cast<size_t>(GetCenterCharacter())];
}

int PlayerController::GetCenterCharacter() {
  // This is a squared distance, so members 10 or more units away are not considered and index 0 is
  // the fallback. On a tie the earlier member wins.
  float best = 100.0f;
  int index = 0;
  for (size_t i = 0; i < listCharacters.size(); ++i) {
    PlayerCharacter* c = listCharacters[i].get();
    if (!c) continue;
    const float dx = c->transform()->position().x - centerX;
    if (dx * dx < best) {
      best = dx * dx;
      index = static_cast<int>(i);
    }
  }
  return index;
}

void PlayerController::SetMainCharLastList() {
  if (!listCharacters.empty()) mainChar = listCharacters.back();
}

// ---------------------------------------------------------------- finish tower

void PlayerController::ShowArray() {
  const int n = static_cast<int>(listCharacters.size());
  MyDebug::Log([&] { return "------------------------------Count: " + std::to_string(n); },
               gameObject());
  // Finds the largest k whose full triangle 1 + 2 + ... + k fits into n. For 12 members k is 4,
  // using 10, and r is 2, so the sorted rows become 1, 2, 2, 3, 4.
  int k = 0;
  while ((k + 1) * (k + 2) / 2 <= n) ++k;
  const int r = n - k * (k + 1) / 2;
  lists.clear();
  for (int i = 1; i <= k; ++i) {
    lists.push_back(i);
    MyDebug::Log([&] { return "i: " + std::to_string(i); }, gameObject());
  }
  MyDebug::Log([&] { return "Count::: " + std::to_string(r); }, gameObject());
  if (r > 0) {
    lists.push_back(r);
    // The remainder is at most k, so after sorting it sits among rows of similar width and the
    // widest row stays last, at the bottom.
    std::sort(lists.begin(), lists.end());
  }
}

// Builds the tower from the top down: each new row takes the next members in list order, and the
// rows already placed are lifted to make room above it.
Routine PlayerController::DoHigh() {
  const int rows = static_cast<int>(lists.size());
  const float d = distancePerCharacter;
  const double started = World::Current().time();
  // Allows 0.22 per row, matching the wait below, plus one extra row and 1.0: five rows give 2.32.
  if (StairController* stairs = StairController::Instance.get())
    stairs->SetUp(static_cast<float>(rows + 1) * 0.22f + 1.0f, zSpeed, transform()->position().z);
  SetMainCharLastList();
  if (CameraShake* camera = CameraShake::Instance.get()) camera->HighCamera(1.6f);
  Rigidbody* body = rb.get();
  size_t sum = 0;
  for (int i = 0; i < rows; ++i) {
    const int c = lists[static_cast<size_t>(i)];
    // Centres the row: 3 members start at -1 and stand at -1, 0 and 1 spacings, 2 members at -0.5
    // and 0.5. Subtracting bodyX cancels the crowd's sideways offset.
    const float a = static_cast<float>(1 - c) / 2.0f;
    const float bodyX = (body ? body->transform() : transform())->position().x;
    const bool last = i == rows - 1;
    for (int j = 0; j < c; ++j) {
      const size_t index = sum + static_cast<size_t>(j);
      // The list may have shrunk during an earlier wait, so the row sizes cannot be relied on as
      // bounds.
      if (index >= listCharacters.size()) break;
      PlayerCharacter* m = listCharacters[index].get();
      if (!m) continue;
      m->Idle();
      const float y = m->transform()->position().y + (last ? 0.0f : 1.0f);
      Tweens::MoveLocal(m->transform(), {(a + static_cast<float>(j)) * d - bodyX, y, 0.0f},
                        last ? 0.2f : 0.3f);
    }
    if (last) break;
    for (size_t k = 0; k < sum && k < listCharacters.size(); ++k) {
      PlayerCharacter* m = listCharacters[k].get();
      if (!m) continue;
      m->Idle();
      Tweens::MoveLocalY(m->transform(), m->transform()->localPosition().y + 1.0f, 0.2f);
    }
    // Advanced only after the lift, so the row just placed is not raised twice. With rows 1, 2, 2
    // the third row starts at index 3.
    sum += static_cast<size_t>(c);
    co_await Wait(0.22f);
  }
  if (CameraShake* camera = CameraShake::Instance.get()) camera->ZoomCamera(1.2f, 0.0f);
  MyDebug::Log([&] { return "TimeEnd: " + std::to_string(World::Current().time() - started); },
               gameObject());
}

// ---------------------------------------------------------------- data

void PlayerController::Reflect(TypeBuilder<PlayerController>& t) {
  // The quoted names are independent of the C++ identifiers, so renaming a member leaves its
  // registered name as it was.
  t.Field("listCharacters", &PlayerController::listCharacters)
      .Field("listTrans", &PlayerController::listTrans)
      .Field("rb", &PlayerController::rb)
      .Field("mainChar", &PlayerController::mainChar)
      .Field("finishCollider", &PlayerController::finishCollider)
      .Field("distancePerCharacter", &PlayerController::distancePerCharacter)
      .Method("StartGame", &PlayerController::StartGame)
      .Method("StopMove", &PlayerController::StopMove)
      .Method("WaitingEnemy", &PlayerController::WaitingEnemy)
      .Method("MoveChars", &PlayerController::MoveChars)
      .Method("AddCharacter", &PlayerController::AddCharacter)
      .Method("SortingCharacter", &PlayerController::SortingCharacter)
      .Method("SetNewMainChar", &PlayerController::SetNewMainChar)
      .Method("SetMainCharLastList", &PlayerController::SetMainCharLastList)
      .Method("OnWinGame", &PlayerController::OnWinGame)
      .Method("OnLoseGame", &PlayerController::OnLoseGame)
      .Method("ShowArray", &PlayerController::ShowArray);
}

TOV_REGISTER_COMPONENT(PlayerController)

}  // namespace tov
