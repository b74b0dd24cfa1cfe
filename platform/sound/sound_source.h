#pragma once
// SoundSource: plays a clip on its object. One clip at a time through play()/stop(), plus any
// number of fire-and-forget playOneShot()s on top. Playback follows unscaled time, as audio
// does not stop when TimeScale is 0: a clip that does not loop stops being isPlaying() once
// its length (divided by the pitch) has passed.
#include <memory>

#include "platform/core/component.h"
#include "platform/sound/sound_back_end.h"
#include "platform/sound/sound_clip.h"
#include "platform/sound/sound_mixer.h"

namespace sky {

template <class T>
class TypeBuilder;

class SoundSource : public Component {
 public:
  std::shared_ptr<SoundClip> clip() const { return clip_; }
  // Another clip stops the one playing (play() starts the new one).
  void setClip(std::shared_ptr<SoundClip> c);
  float volume() const { return volume_; }
  void setVolume(float v);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void setPitch(float p);   // clamped to 0..3
  bool loop() const { return loop_; }
  void setLoop(bool on);
  bool playOnCreate() const { return playOnCreate_; }
  void setPlayOnCreate(bool on) { playOnCreate_ = on; }
  // Which of the mixer's gains this source plays under (effects unless set).
  SoundGroup group() const { return group_; }
  void setGroup(SoundGroup g);

  // Starts the clip from its beginning (again, if it was playing). Needs an enabled source on
  // an active object and a clip; otherwise nothing happens.
  void play();
  void stop();
  // Plays clip once on top of whatever this source plays, at volume x volumeScale and this
  // source's pitch. stop() does not cut it.
  void playOneShot(std::shared_ptr<SoundClip> c, float volumeScale = 1.0f);
  bool isPlaying() const;
  // Seconds into the clip of the current play (wrapped for a loop); 0 when stopped.
  double playbackTime() const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<SoundSource>& t);

 private:
  SoundMixer* mixer() const;
  double now() const;
  bool canPlay() const;
  double rawPosition() const;
  void rebase();  // folds the time played so far into position_ before pitch or loop change
  VoiceParams params() const { return VoiceParams{volume_, pitch_, loop_}; }

  std::shared_ptr<SoundClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnCreate_ = true;
  SoundGroup group_ = SoundGroup::Effects;

  bool playing_ = false;
  double position_ = 0.0;  // clip seconds at markTime_
  double markTime_ = 0.0;  // unscaled engine time
  VoiceId voice_ = 0;
};

}  // namespace sky
