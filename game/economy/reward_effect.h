#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform_ref.h"
#include "engine/ui/image.h"

namespace tov {

// The reward fly-in: small icons that burst from a point on screen and fly
// to a counter. Purely visual; whoever grants the reward credits the wallet.
// One fly-in at a time: a request while one runs is dropped.
class RewardEffect : public Component {
 public:
  static inline Ref<RewardEffect> Instance;

  TransformRef holderCoin;       // parent of the pooled icons
  Ref<GameObject> iconTemplate;  // copied under holderCoin when the pool runs short
  std::vector<TransformRef> targets;
  std::vector<Ref<Image>> listImg;
  std::vector<TransformRef> listCoinTransform;
  std::vector<std::string> sprites;
  // World units per unit of the flight's offsets (the burst radius, the
  // control point's drop). 1 for a world-space canvas; under a pixel canvas
  // the screens set it to the pixels one unit should cover.
  float worldUnit = 1.0f;
  bool isActive = false;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SetUp(int amount, Transform* from, bool quick, int target, float delay, int sprite,
             bool isOldFly);
  // Stops every flight and hides every pooled icon.
  void Clean();
  // Pooled icon i, growing the pool from the template as needed; nullptr
  // when the pool cannot grow (no template or no holder).
  Transform* Get(int i);

  static glm::vec3 CalculatePoint(float t, const glm::vec3& a, const glm::vec3& b,
                                  const glm::vec3& o);

  // Builds the fly-in's tree under `parent`: a full-size holder for the
  // pooled icons and an inactive icon template with its picture as first
  // child. The screens fill in the targets and sprites.
  static RewardEffect* Build(Transform* parent, int initialPool = 10);

  static void Reflect(TypeBuilder<RewardEffect>& t);

 private:
  struct Flight {
    int amount = 0;
    TransformRef from, to;
    glm::vec3 fromPos{0}, toPos{0};  // used when the object is gone by then
    bool quick = false;
    float delay = 0;
    int sprite = 0;
    glm::vec3 Start() const { return from ? from->position() : fromPos; }
    glm::vec3 End() const { return to ? to->position() : toPos; }
  };

  Routine DoGenerate(Flight f);
  Routine DoPopUp(TransformRef icon, glm::vec3 start, glm::vec3 destination);
  Routine DoGenerate2(Flight f);
  void DoPopup2(Transform* icon, const glm::vec3& start);
  Routine DoPopup3(TransformRef icon, glm::vec3 destination);
  // The Bezier run from origin to destination, accelerating, on real time.
  Routine Fly(TransformRef icon, glm::vec3 origin, glm::vec3 destination, float speed);
  Routine Shrink(TransformRef icon, glm::vec3 destination);
  glm::vec3 ControlPoint(const glm::vec3& origin, const glm::vec3& destination) const;
  void SetPicture(int i, int sprite);
};

}  // namespace tov
