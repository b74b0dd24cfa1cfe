/*
 * Runs the settings dialog with the preference store as the only copy of the settings. Each change
 * handler reads the current set, alters one value and passes the whole set to store, which writes
 * it, applies the sound settings and refreshes the sliders and captions. Nothing is cached between
 * calls, so a handler cannot overwrite a newer value with an old one.
 */
#include "game/flow/settings_screen.h"

#include <cmath>

#include "game/flight/sound_manager.h"
#include "game/flow/press_look.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

namespace sky {

namespace {
// Clamps before rounding, so the result is 0 to 100 whatever the slider's range: 49.6 gives 50 and
// 130 gives 100. fmin and fmax drop a NaN operand, so a NaN value becomes 100 and never reaches
// lround.
int32_t percentOf(const Slider& s) {
  return static_cast<int32_t>(std::lround(std::fmax(0.0f, std::fmin(100.0f, s.value()))));
}
}  // namespace

GameSettings SettingsScreen::current() const {
  return GameSettings::read(game().store());
}

void SettingsScreen::store(const GameSettings& s) {
  s.write(game().store());
  applySoundSettings(game(), s);
  showState(s);
}

// The sliders are moved without notifying, because a change event bound to MusicChanged or
// EffectsChanged would store the settings and come back here. References that are not set are
// skipped one by one.
void SettingsScreen::showState(const GameSettings& s) {
  if (Slider* m = musicSlider.get()) m->setValueWithoutNotify(static_cast<float>(s.musicVolume));
  if (Slider* e = effectsSlider.get()) {
    e->setValueWithoutNotify(static_cast<float>(s.effectsVolume));
  }
  if (TextLabel* t = muteText.get()) t->text = s.mute ? "Sound: off" : "Sound: on";
  if (TextLabel* t = qualityText.get()) {
    t->text = s.quality == GraphicsQuality::High ? "Graphics: high" : "Graphics: low";
  }
  if (TextLabel* t = assistText.get()) {
    t->text = s.flightAssist ? "Height hold: on" : "Height hold: off";
  }
}

void SettingsScreen::onFirstFrame() { showState(current()); }

bool SettingsScreen::isOpen() const { return screens::shown(SettingsDialoge); }

void SettingsScreen::SettingsClicked(SceneObject* obj) {
  screens::shrink(obj);
  screens::click(sound);
  // Refreshed from the store before the dialog appears, so that it opens with the stored values.
  showState(current());
  screens::show(SettingsDialoge, true);
}

void SettingsScreen::SettingsBack(SceneObject* obj) {
  screens::shrink(obj);
  screens::click(sound);
  // The confirmation is closed too; left active, it would be open again the next time the dialog
  // is shown.
  screens::show(ResetDialoge, false);
  screens::show(SettingsDialoge, false);
}

void SettingsScreen::MusicChanged() {
  const Slider* m = musicSlider.get();
  if (m == nullptr) return;
  GameSettings s = current();
  s.musicVolume = percentOf(*m);
  store(s);
}

void SettingsScreen::EffectsChanged() {
  const Slider* e = effectsSlider.get();
  if (e == nullptr) return;
  GameSettings s = current();
  s.effectsVolume = percentOf(*e);
  store(s);
}

void SettingsScreen::MuteClicked(SceneObject* /*obj*/) {
  GameSettings s = current();
  s.mute = !s.mute;
  store(s);
  screens::click(sound);  // after the switch: unmuting is heard, muting is not
}

void SettingsScreen::QualityClicked(SceneObject* /*obj*/) {
  screens::click(sound);
  GameSettings s = current();
  s.quality = s.quality == GraphicsQuality::High ? GraphicsQuality::Low : GraphicsQuality::High;
  store(s);
}

void SettingsScreen::AssistClicked(SceneObject* /*obj*/) {
  screens::click(sound);
  GameSettings s = current();
  s.flightAssist = !s.flightAssist;
  store(s);
}

void SettingsScreen::ResetClicked(SceneObject* /*obj*/) {
  screens::click(sound);
  screens::show(ResetDialoge, true);
}

void SettingsScreen::ResetYes(SceneObject* obj) {
  screens::shrink(obj);
  screens::click(sound);
  // Acts on the store directly and not through store(), as it is the saved progress that is reset
  // and not one setting.
  resetProgress(game().store());
  screens::show(ResetDialoge, false);
}

void SettingsScreen::ResetNo(SceneObject* obj) {
  screens::shrink(obj);
  screens::click(sound);
  screens::show(ResetDialoge, false);
}

void SettingsScreen::buttonUnPress(SceneObject* obj) { screens::unshrink(obj); }

bool SettingsScreen::backKey() {
  // The confirmation is tested first because both can be open together: the first press closes it
  // and returns, leaving the dialog for the next press.
  if (screens::shown(ResetDialoge)) {
    screens::click(sound);
    screens::show(ResetDialoge, false);
    return true;
  }
  if (screens::shown(SettingsDialoge)) {
    screens::click(sound);
    screens::show(SettingsDialoge, false);
    return true;
  }
  return false;
}

}  // namespace sky
