#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/foundation/game_event.h"
#include "game/levelflow/hint_type.h"

namespace tov {

// One level's map: the root of a level resource. The map never plays on its
// stored objects: the root's first child is kept as an inactive template and
// every set-up makes a fresh play copy of it ("map0", "map1", ...). The map is
// also the one place where a run is declared won (Finish) or lost (Lose).
//
// Layout of every level resource: the root carries the map component; its
// first child is the template; the template's first child is named "Dynamic"
// (the dynamic part) and its second child holds the static part.
class LevelMap : public Component {
 public:
  int level = -1;
  int idMap = 0;
  Ref<GameObject> content;          // the current play copy of the template
  Ref<GameObject> tempMap;          // the template, kept inactive
  Ref<GameObject> cloneMap;         // spare inactive copy of content (MakeClone)
  Ref<GameObject> dynamicObj;       // the template's "Dynamic" child, kept inactive
  Ref<GameObject> dynamicContent;   // first child of the play copy
  Ref<GameObject> staticContent;    // second child of the play copy
  Ref<GameObject> cloneDynamicObj;  // spare inactive copy of dynamicContent (MakeClone)
  bool isAttached = false;
  Ref<LevelMap> next;
  Ref<AudioSource> ambienceSource;
  std::string hintStr;
  std::string finishStr;  // handed to the win screen when the level is won
  bool isWater = false;
  bool canPlaySFX = true;
  int t = 0;  // play copies made so far; names the copies
  bool isInit = false;
  bool isFinished = false;  // the run on this map has been won or lost

  virtual void OnDrag(IHintCheckPoint* p) { (void)p; }
  virtual void ShowHint() {}
  virtual void Init();
  virtual void Check();
  virtual void Finish();
  virtual void Lose();
  virtual void SetUp(int level);
  virtual void Show();

  void Attach(GameObject* ignored);
  void MakeClone();
  void Active();
  void Deactive();
  void ResetPlaySFX() { canPlaySFX = true; }

  static void Reflect(TypeBuilder<LevelMap>& t);

 protected:
  // Takes the root's first child as the template and its "Dynamic" child as
  // the dynamic part, both inactive. False when the root has no child.
  bool TakeTemplate();
};

class TangloLevelMap : public LevelMap {
 public:
  // Raised once when a run on any map is won / lost, and when a map with
  // HintType Other shows its hint. Shared by all maps.
  static inline GameEvent OnLoseGame;
  static inline GameEvent OnWinGame;
  static inline GameEvent OnShowHint;

  HintType hintType = HintType::NoHint;
  std::string hintSprite;  // the hint picture of HintType Image
  bool cleaning = false;

  void ShowHint() override;
  void Init() override;
  void Check() override;
  void Finish() override;
  void Lose() override;
  void SetUp(int level) override;
  void Show() override;

  void Clean();
  void OnClean() { cleaning = true; }

  // What is wrong with a level resource's layout (empty when nothing is):
  // a TangloLevelMap on the root, a template as its first child, and the
  // template's "Dynamic" first child and static second child.
  static std::vector<std::string> CheckLayout(const GameObject& root);

  static void Reflect(TypeBuilder<TangloLevelMap>& t);

 private:
  Routine LoseRoutine();
};

}  // namespace tov
