#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/run/player_character.h"

namespace tov {

class EnemyPoint;

// The crowd: the ordered list of living members moved forward as one body,
// steered sideways by drags, laid out in a grid, grown and shrunk by gates,
// switched between running, fighting and boss fighting, and the hand-over of
// the win and the loss to the level.
class PlayerController : public Component {
 public:
  static inline Ref<PlayerController> Instance;

  std::vector<Ref<PlayerCharacter>> listCharacters;  // living members in order
  TransformRef listTrans;  // container of the members; grid positions are local to it
  Ref<Rigidbody> rb;       // the crowd body
  Ref<PlayerCharacter> mainChar;
  Ref<Collider> finishCollider;
  bool _isMoving = false;
  bool _isAttacking = false;
  bool isBossing = false;
  bool isEnd = false;
  float zSpeed = 0.0f;
  float xVel = 0.0f;
  float centerX = 0.0f;
  float prevX = 0.0f;
  bool isClick = false;
  float timerDelayChecking = 0.0f;
  std::vector<Ref<Character>> listWaitingEnemies;
  Ref<EnemyPoint> currentEnemyPoint;
  float distancePerCharacter = 0.25f;
  int col = 0;
  int row = 0;
  std::vector<int> lists;  // rows of the finish tower, top first

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void StartGame();
  void AddCharacterStart(int playerNum);
  // Brings the crowd to the home screen's chosen size.
  void SetUp(int currentPlayer);
  void OnActionGate(int newCount, bool isMovingToCenter);
  void OnAttack(EnemyPoint* e, bool isBoss);
  void OnEndAttack(bool isWin);
  void SetNewMainChar();
  void SetMainCharLastList();
  int GetCenterCharacter();
  void MoveChars();
  void StopMove();
  void WaitingEnemy();
  void AddCharacter();
  void MoveToCenterWin(float time);
  void SortingCharacter();
  // Columns of the crowd's grid for `members`: the square root, two fewer
  // from 9 on (0 for an empty crowd).
  static int ColumnsFor(int members);
  void OnWinGame();
  void OnLoseGame();
  void ShowArray();

  void Move(float x);
  void SpawnOnStart(int num);
  void SpawnOnTriggerGate(int num);

  // Removes a member from the list (its death does this).
  void RemoveCharacter(PlayerCharacter* c);
  // Removes an enemy from the waiting list (its death does this).
  void RemoveWaitingEnemy(Character* c);
  // The living waiting enemies and their positions, in list order.
  void TakeTargetSnapshot(TargetSnapshot& out) const;

  static void Reflect(TypeBuilder<PlayerController>& t);

 private:
  PlayerCharacter* SpawnOne();
  Routine ShowMainLater(Ref<GameObject> shown);
  Routine BossRoutine();
  Routine DoHigh();

  TargetSnapshot snapshot_;
};

}  // namespace tov
