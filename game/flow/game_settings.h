#pragma once
// The player's settings: music and effects volume, mute, graphics quality and the height-hold
// flight assist. Each is kept in the preference store under its own key, so it lasts across
// starts; an absent key reads as the setting's default (full volumes, sound on, high quality,
// assist off). Also the progress reset that the settings screen offers.
#include <cstdint>
#include <string_view>

namespace sky {

class ScriptApi;
class PreferenceStore;

namespace SettingKeys {
inline constexpr std::string_view MusicVolume = "settingmusicvolume";      // percent, 0..100
inline constexpr std::string_view EffectsVolume = "settingeffectsvolume";  // percent, 0..100
inline constexpr std::string_view Mute = "settingmute";                    // 1 = all sound off
inline constexpr std::string_view Quality = "settingquality";              // 0 low, 1 high
inline constexpr std::string_view FlightAssist = "settingflightassist";    // 1 = hold height
}  // namespace SettingKeys

enum class GraphicsQuality : int32_t { Low = 0, High = 1 };

struct GameSettings {
  int32_t musicVolume = 100;  // percent
  int32_t effectsVolume = 100;
  bool mute = false;
  GraphicsQuality quality = GraphicsQuality::High;
  bool flightAssist = false;

  // Stored values held to their ranges; absent keys give the defaults above.
  static GameSettings read(const PreferenceStore& store);
  void write(PreferenceStore& store) const;
  bool operator==(const GameSettings&) const = default;
};

// Puts the sound settings on the engine's sound mixer (its music and effects gains and its
// mute switch); the sources' own volumes stay as they are.
void applySoundSettings(ScriptApi& game, const GameSettings& s);
// Reads the settings from the engine's store and applies what takes effect at once.
void applyStoredSettings(ScriptApi& game);

// The stored graphics quality, for the front end that picks how the renderer draws; `unset`
// when the player never chose (a phone's browser starts low).
GraphicsQuality graphicsQuality(const PreferenceStore& store, GraphicsQuality unset = GraphicsQuality::High);
// Whether the bus holds its height when the lift is released.
bool flightAssistOn(const PreferenceStore& store);

// Puts the progress back to a first start: level 1 the only one open, no level chosen, no cash,
// bus 0 chosen and the only one owned, no best times. The ad consent and the settings stay.
// Keys are written (with the values that read as a first start), never removed.
void resetProgress(PreferenceStore& store);

}  // namespace sky
