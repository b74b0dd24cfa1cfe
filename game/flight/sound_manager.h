#pragma once
// The one sound player of a scene: interface and event sounds on source2, the radio on
// source1, stepping through the radio clips one press at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class SoundSource;
class SoundClip;

class SoundManager : public Component {
 public:
  Ref<SoundSource> source1;  // radio only
  Ref<SoundSource> source2;  // every other sound
  std::shared_ptr<SoundClip> buttonclick;
  std::shared_ptr<SoundClip> HornSoundclip;
  std::shared_ptr<SoundClip> hurrahSound;
  std::shared_ptr<SoundClip> signalClip;
  std::shared_ptr<SoundClip> crashclip;
  std::vector<std::shared_ptr<SoundClip>> radiosounds;

  void ButtonClickSound();
  void HornSound();
  void HornSoundoff();
  void signalBlinkSounds();
  void RadioSounds();
  void ChildHurrah();
  void CrashSound();

  int32_t radioCount() const { return count; }

  // The radio plays under the mixer's music gain, everything else under the effects gain.
  void onCreate() override;

  static void reflect(TypeBuilder<SoundManager>& t);

 private:
  void playOnce(const std::shared_ptr<SoundClip>& clip);
  int32_t count = 0;  // index of the next radio clip
};

}  // namespace sky
