#pragma once
// CashPop: the reward a player sees where it was earned: "+500" in glowing segment digits
// over a burst of sparkles, turned to face the camera, rising and shrinking away within its
// lifetime, then gone. Boarding goes on while the game is paused, so it runs on unscaled time.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

template <class T>
class TypeBuilder;
class Scene;

class CashPop : public Component {
 public:
  float lifetime = 0.5f;   // seconds (docs/ART.md: nothing moves longer than half a second)
  float riseSpeed = 3.0f;  // metres per second

  // Creates a pop showing "+amount" at `at`.
  static SceneObject* spawn(Scene& scene, const Vec3& at, int amount);
  // The segments lit for a character: bits a..g of a seven-segment digit; '+' lights the middle
  // bar and a vertical one; anything else nothing.
  static unsigned segmentsOf(char c);

  void onFrame() override;
  float age() const { return age_; }

  static void reflect(TypeBuilder<CashPop>& t);

 private:
  float age_ = 0.0f;
};

}  // namespace sky
