/*
 * Plays one lasting clip per source and works out its position from the clock, without asking the
 * back end. play() sets the base, position_ at markTime_, rebase() moves it, and isPlaying() and
 * playbackTime() read from it. playing_ stays true after a clip has run out, until stop();
 * isPlaying() adds the test against the length.
 */
#include "platform/sound/sound_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/data/field_codecs.h"
#include "platform/sound/sound_mixer.h"

namespace sky {

namespace {
constexpr float kMaxPitch = 3.0f;
float clampOr(float v, float lo, float hi, float nanValue) {
  if (std::isnan(v)) return nanValue;
  return std::clamp(v, lo, hi);
}
}  // namespace

SoundMixer* SoundSource::mixer() const {
  if (object().scene() == nullptr) return nullptr;
  return engine().service<SoundMixer>();
}

double SoundSource::now() const {
  // Outside a scene the elapsed time reads as 0, so the position stands still.
  return object().scene() != nullptr ? engine().time().unscaledTime() : markTime_;
}

bool SoundSource::canPlay() const {
  // Enabled and on an active object; onEnable plays before the source counts as live.
  return enabled() && object().scene() != nullptr && object().activeInTree();
}

void SoundSource::setClip(std::shared_ptr<SoundClip> c) {
  if (c == clip_) return;
  // Tests playing_, not isPlaying(), so a clip that has run out also gets its voice dropped from
  // the mixer.
  if (playing_) stop();
  clip_ = std::move(c);
}

void SoundSource::setVolume(float v) {
  const float nv = clampOr(v, 0.0f, 1.0f, 0.0f);
  if (nv == volume_) return;
  volume_ = nv;
  if (isPlaying()) {
    if (SoundMixer* m = mixer()) m->update(voice_, params());
  }
}

void SoundSource::setPitch(float p) {
  const float np = clampOr(p, 0.0f, kMaxPitch, 1.0f);
  if (np == pitch_) return;
  // Must come before the new pitch, as rawPosition() applies pitch_ to all the time since
  // markTime_. Two seconds at pitch 1 and one at pitch 2 give 2 + 2 = 4; without this they would
  // give 6.
  rebase();
  pitch_ = np;
  if (isPlaying()) {
    if (SoundMixer* m = mixer()) m->update(voice_, params());
  }
}

void SoundSource::setLoop(bool on) {
  if (on == loop_) return;
  // Runs while loop_ is still on, so the position wraps: 7 seconds into a 3-second clip becomes 1,
  // and 2 seconds remain.
  rebase();
  loop_ = on;
  if (isPlaying()) {
    if (SoundMixer* m = mixer()) m->update(voice_, params());
  }
}

void SoundSource::setGroup(SoundGroup g) {
  if (g == group_) return;
  group_ = g;
  if (playing_) {
    if (SoundMixer* m = mixer()) m->setGroup(voice_, g);
  }
}

double SoundSource::rawPosition() const {
  return position_ + (now() - markTime_) * static_cast<double>(pitch_);
}

void SoundSource::rebase() {
  if (!playing_) return;
  double pos = rawPosition();
  const double len = clip_ ? clip_->duration() : 0.0;
  if (loop_ && len > 0.0) pos = std::fmod(pos, len);
  position_ = pos;
  markTime_ = now();
}

void SoundSource::play() {
  if (!clip_ || !canPlay()) return;
  // The restart gets a new id, so the old voice must be stopped while its id is still known.
  if (playing_) stop();
  playing_ = true;
  position_ = 0.0;
  markTime_ = now();
  if (SoundMixer* m = mixer()) voice_ = m->play(clip_, params(), object().path(), false, group_);
}

void SoundSource::stop() {
  if (!playing_) return;
  playing_ = false;
  position_ = 0.0;
  if (SoundMixer* m = mixer()) m->stop(voice_);
  voice_ = 0;
}

void SoundSource::playOneShot(std::shared_ptr<SoundClip> c, float volumeScale) {
  if (!c || !canPlay()) return;
  VoiceParams p = params();
  // A volume of 0.5 at scale 3 gives 1.5 and is clamped to 1.
  p.volume = clampOr(volume_ * volumeScale, 0.0f, 1.0f, 0.0f);
  p.loop = false;
  if (SoundMixer* m = mixer()) m->play(std::move(c), p, object().path(), true, group_);
}

bool SoundSource::isPlaying() const {
  if (!playing_ || !clip_) return false;
  // A clip without length never counts as playing, which also keeps a zero divisor from fmod in
  // playbackTime().
  if (loop_) return clip_->duration() > 0.0;
  return rawPosition() < clip_->duration();
}

double SoundSource::playbackTime() const {
  if (!isPlaying()) return 0.0;
  const double pos = rawPosition();
  return loop_ ? std::fmod(pos, clip_->duration()) : pos;
}

void SoundSource::onEnable() {
  if (playOnCreate_ && clip_) play();
}

void SoundSource::onDisable() { stop(); }

void SoundSource::reflect(TypeBuilder<SoundSource>& t) {
  // Values set by name pass through the setters, so they are clamped as in code.
  t.property("clip", &SoundSource::clip, &SoundSource::setClip)
      .property("volume", &SoundSource::volume, &SoundSource::setVolume)
      .property("pitch", &SoundSource::pitch, &SoundSource::setPitch)
      .property("loop", &SoundSource::loop, &SoundSource::setLoop)
      .property("playOnCreate", &SoundSource::playOnCreate, &SoundSource::setPlayOnCreate)
      .method("Play", &SoundSource::play)
      .method("Stop", &SoundSource::stop);
}

}  // namespace sky
