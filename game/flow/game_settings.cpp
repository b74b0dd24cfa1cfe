/*
 * Moves the player's settings between the preference store and the sound mixer, and resets
 * progress. Reading goes through helpers that give a default for an absent key and bring stored
 * numbers into range, so a damaged or hand-edited value cannot reach the mixer through read.
 * Writing clamps the volumes again, because the struct's fields can be set to anything. The reset
 * works on the save keys and leaves the setting keys alone.
 */
#include "game/flow/game_settings.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "game/flow/best_times.h"
#include "game/flow/save_keys.h"
#include "platform/script_api.h"
#include "platform/sound/sound_mixer.h"
#include "platform/store/preference_store.h"

namespace sky {

namespace {
// A stored 250 reads as 100 and -5 as 0; the fallback is returned as given, without clamping.
int32_t readPercent(const PreferenceStore& store, std::string_view key, int32_t absent) {
  if (!store.hasKey(key)) return absent;
  return std::clamp(store.getInt(key), 0, 100);
}
bool readSwitch(const PreferenceStore& store, std::string_view key, bool absent) {
  if (!store.hasKey(key)) return absent;
  return store.getInt(key) != 0;
}
// "vehicle" + decimal digits + "lock": the number, or -1 for any other key.
int32_t lockedBusIndex(const std::string& key) {
  const std::string_view k(key);
  const std::string_view head = SaveKeys::Vehicle, tail = "lock";
  // The length test demands at least one character between head and tail, which also keeps the
  // subtraction below from wrapping around.
  if (k.size() <= head.size() + tail.size() || !k.starts_with(head) || !k.ends_with(tail)) {
    return -1;
  }
  const std::string_view digits = k.substr(head.size(), k.size() - head.size() - tail.size());
  // Nine digits reach at most 999999999, which fits int32_t, so the sum below cannot overflow.
  if (digits.size() > 9) return -1;
  int32_t n = 0;
  for (const char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    // For "vehicle12lock" n goes 0, 1, 12.
    n = n * 10 + (c - '0');
  }
  return n;
}
}  // namespace

// Starts from the struct's own defaults and passes each one as the fallback, so they are defined
// in one place.
GameSettings GameSettings::read(const PreferenceStore& store) {
  GameSettings s;
  s.musicVolume = readPercent(store, SettingKeys::MusicVolume, s.musicVolume);
  s.effectsVolume = readPercent(store, SettingKeys::EffectsVolume, s.effectsVolume);
  s.mute = readSwitch(store, SettingKeys::Mute, s.mute);
  s.quality = graphicsQuality(store);
  s.flightAssist = readSwitch(store, SettingKeys::FlightAssist, s.flightAssist);
  return s;
}

void GameSettings::write(PreferenceStore& store) const {
  store.setInt(SettingKeys::MusicVolume, std::clamp(musicVolume, 0, 100));
  store.setInt(SettingKeys::EffectsVolume, std::clamp(effectsVolume, 0, 100));
  store.setInt(SettingKeys::Mute, mute ? 1 : 0);
  store.setInt(SettingKeys::Quality, quality == GraphicsQuality::Low ? 0 : 1);
  store.setInt(SettingKeys::FlightAssist, flightAssist ? 1 : 0);
}

void applySoundSettings(ScriptApi& game, const GameSettings& s) {
  SoundMixer& mixer = game.sound();
  // Percent to a gain from 0 to 1: 70 becomes 0.7. Values are not clamped here, so a caller that
  // fills the struct itself must keep them within 0 to 100.
  mixer.setGain(SoundGroup::Music, static_cast<float>(s.musicVolume) / 100.0f);
  mixer.setGain(SoundGroup::Effects, static_cast<float>(s.effectsVolume) / 100.0f);
  mixer.setMuted(s.mute);
}

void applyStoredSettings(ScriptApi& game) {
  applySoundSettings(game, GameSettings::read(game.store()));
}

GraphicsQuality graphicsQuality(const PreferenceStore& store, GraphicsQuality unset) {
  // Absence is settled here with the caller's choice, so the fallback passed to readSwitch below
  // never comes into play. Any stored value but 0 means High.
  if (!store.hasKey(SettingKeys::Quality)) return unset;
  return readSwitch(store, SettingKeys::Quality, true) ? GraphicsQuality::High
                                                        : GraphicsQuality::Low;
}

bool flightAssistOn(const PreferenceStore& store) {
  return readSwitch(store, SettingKeys::FlightAssist, false);
}

void resetProgress(PreferenceStore& store) {
  store.setInt(SaveKeys::UnlockLevelNo, 1);
  store.setInt(SaveKeys::LevelNo, 0);
  store.setInt(SaveKeys::Cash, 0);
  store.setInt(SaveKeys::Vehicle, 0);
  // Bus 0 is owned from the first time the showroom opens; every other bought bus is locked
  // again. Keys of buses never bought are absent and already read as locked.
  std::vector<std::string> locks;
  // Keys are gathered first and written afterwards, so the store is not changed while its entries
  // are being walked.
  for (const auto& [key, value] : store.all()) {
    // Above zero leaves out both bus 0 and the -1 of unrelated keys.
    if (lockedBusIndex(key) > 0) locks.push_back(key);
  }
  for (const std::string& key : locks) store.setInt(key, 0);
  // Written even if the key was absent, so bus 0 is owned before the showroom has been opened.
  store.setInt(SaveKeys::vehicleLock(0), 1);
  for (int32_t level = 1; level <= BestTimes::kLevels; ++level) {
    const std::string key = BestTimes::key(level);
    // Levels without a stored time get no key.
    if (store.hasKey(key)) store.setInt(key, 0);  // zero reads as no best
  }
}

}  // namespace sky
