#pragma once
// Animation: one named motion of a fixed length (a cash effect, a door). play() starts it from
// the beginning; it plays in game time, so a pause (TimeScale 0) holds it.
#include <string>

#include "platform/core/component.h"

namespace sky {

template <class T>
class TypeBuilder;

class Animation : public Component {
 public:
  std::string clip;          // the motion the renderer shows
  float length = 1.0f;       // seconds
  bool loop = false;
  bool playAutomatically = false;

  void play();
  void stop();
  bool isPlaying() const;
  // Seconds into the motion (wrapped for a loop); 0 when not playing.
  double playTime() const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<Animation>& t);

 private:
  double now() const;
  bool playing_ = false;
  double start_ = 0.0;
};

}  // namespace sky
