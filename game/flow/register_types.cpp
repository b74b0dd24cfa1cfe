/*
 * Connects the names used in scene data with the C++ types, fields and methods behind them.
 * registerFlowTypes enters each type in the registry under its name, and the reflect functions
 * list what data may set or bind on it; vehicleSelection's own is defined beside its class. The
 * strings are the contract with the scene files: renaming a member is free as long as its string
 * stays, while changing a string breaks the data that uses it.
 */
#include "game/flow/register_types.h"

#include "game/flight/sound_manager.h"
#include "game/flow/constants.h"
#include "game/flow/game_complete_script.h"
#include "game/flow/level_best_time.h"
#include "game/flow/level_best_times_view.h"
#include "game/flow/level_selection_script.h"
#include "game/flow/loading_script.h"
#include "game/flow/main_menu_scipt.h"
#include "game/flow/settings_screen.h"
#include "game/flow/text_typing.h"
#include "game/flow/timeer_script.h"
#include "game/flow/vehicle_selection.h"
#include "platform/data/field_codecs.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/vehicle/vehicle_input.h"

// What scene data may name in this folder, and how each type's fields and bindable methods
// are read from it: the one source here that compiles JSON, so the scripts compile none.
namespace sky {

void registerFlowTypes(TypeRegistry& registry) {
  registry.add<Constants>("Constants");
  // The wheeled-vehicle input reads the tilt steering choice from the game flags.
  VehicleInput::setTiltFlag(&Constants::tiltcontrol);
  registry.add<MainMenuScipt>("MainMenuScipt");
  registry.add<SettingsScreen>("SettingsScreen");
  registry.add<loadingScript>("loadingScript");
  registry.add<LevelSelectionScript>("LevelSelectionScript");
  registry.add<LevelBestTimesView>("LevelBestTimesView");
  registry.add<LevelBestTime>("LevelBestTime");
  // add returns the type's info, and the price check wraps the field readers held in it, so this
  // has to happen before a scene is read through them.
  vehicleSelection::checkPricesOnLoad(registry.add<vehicleSelection>("vehicleSelection"));
  registry.add<GameCompleteScript>("GameCompleteScript");
  registry.add<TimeerScript>("TimeerScript");
  registry.add<TextTyping>("TextTyping");
}

// The four outcome methods can be bound by name from scene data. LevelFail is also called
// directly, by TimeerScript once its countdown has run out, so a change to it affects both routes.
void GameCompleteScript::reflect(TypeBuilder<GameCompleteScript>& t) {
  t.field("LevelCompDialog", &GameCompleteScript::LevelCompDialog)
      .field("LevelFailDialog", &GameCompleteScript::LevelFailDialog)
      .field("CrashedDialoge", &GameCompleteScript::CrashedDialoge)
      .field("TimeUpDialog", &GameCompleteScript::TimeUpDialog)
      .field("done", &GameCompleteScript::done)
      .method("LevelComplete", &GameCompleteScript::LevelComplete)
      .method("LevelFail", &GameCompleteScript::LevelFail)
      .method("TimeUp", &GameCompleteScript::TimeUp)
      .method("Crashed", &GameCompleteScript::Crashed);
}

// Just the two references come from data; the level number, the elapsed time and the recorded flag
// are run-time state and stay private.
void LevelBestTime::reflect(TypeBuilder<LevelBestTime>& t) {
  t.field("gamecond", &LevelBestTime::gamecond).field("newBest", &LevelBestTime::newBest);
}

void LevelBestTimesView::reflect(TypeBuilder<LevelBestTimesView>& t) {
  t.field("levelButtons", &LevelBestTimesView::levelButtons);
}

// LevelSelect takes a level number, while the other handlers take the pressed object or nothing,
// so its binding in the data has to carry that number. applyLocks is left out because the first
// frame runs it.
void LevelSelectionScript::reflect(TypeBuilder<LevelSelectionScript>& t) {
  t.field("levelsLock", &LevelSelectionScript::levelsLock)
      .field("sound", &LevelSelectionScript::sound)
      .field("lockDialog", &LevelSelectionScript::lockDialog)
      .method("LevelSelect", &LevelSelectionScript::LevelSelect)
      .method("LockClicked", &LevelSelectionScript::LockClicked)
      .method("LockDialogeOkBtn", &LevelSelectionScript::LockDialogeOkBtn)
      .method("Start", &LevelSelectionScript::Start)
      .method("BackClicked", &LevelSelectionScript::BackClicked)
      .method("ButtonReleased", &LevelSelectionScript::ButtonReleased);
}

// The bar is all that data supplies; the filling routine starts itself on the first frame and
// needs no binding.
void loadingScript::reflect(TypeBuilder<loadingScript>& t) {
  t.field("loadingbar", &loadingScript::loadingbar);
}

// The handlers that take a SceneObject expect the pressed button, which PlayClicked, ExitBtnNo and
// ExitBtnYes shrink; buttonUnPress has to be bound to the release of the same button, or it stays
// at 0.8.
void MainMenuScipt::reflect(TypeBuilder<MainMenuScipt>& t) {
  t.field("sound", &MainMenuScipt::sound)
      .field("ExitDialoge", &MainMenuScipt::ExitDialoge)
      .field("loading", &MainMenuScipt::loading)
      .field("settings", &MainMenuScipt::settings)
      .method("PlayClicked", &MainMenuScipt::PlayClicked)
      .method("MoreApps", &MainMenuScipt::MoreApps)
      .method("feedBack", &MainMenuScipt::feedBack)
      .method("PrivacyPolicy", &MainMenuScipt::PrivacyPolicy)
      .method("ExitBtn", &MainMenuScipt::ExitBtn)
      .method("ExitBtnNo", &MainMenuScipt::ExitBtnNo)
      .method("ExitBtnYes", &MainMenuScipt::ExitBtnYes)
      .method("buttonUnPress", &MainMenuScipt::buttonUnPress);
}

// MusicChanged and EffectsChanged take no value: they read the slider through musicSlider and
// effectsSlider. Each must therefore be bound to the slider its field refers to, or moving one
// slider would store the other's position.
void SettingsScreen::reflect(TypeBuilder<SettingsScreen>& t) {
  t.field("sound", &SettingsScreen::sound)
      .field("SettingsDialoge", &SettingsScreen::SettingsDialoge)
      .field("ResetDialoge", &SettingsScreen::ResetDialoge)
      .field("musicSlider", &SettingsScreen::musicSlider)
      .field("effectsSlider", &SettingsScreen::effectsSlider)
      .field("muteText", &SettingsScreen::muteText)
      .field("qualityText", &SettingsScreen::qualityText)
      .field("assistText", &SettingsScreen::assistText)
      .method("SettingsClicked", &SettingsScreen::SettingsClicked)
      .method("SettingsBack", &SettingsScreen::SettingsBack)
      .method("MusicChanged", &SettingsScreen::MusicChanged)
      .method("EffectsChanged", &SettingsScreen::EffectsChanged)
      .method("MuteClicked", &SettingsScreen::MuteClicked)
      .method("QualityClicked", &SettingsScreen::QualityClicked)
      .method("AssistClicked", &SettingsScreen::AssistClicked)
      .method("ResetClicked", &SettingsScreen::ResetClicked)
      .method("ResetYes", &SettingsScreen::ResetYes)
      .method("ResetNo", &SettingsScreen::ResetNo)
      .method("buttonUnPress", &SettingsScreen::buttonUnPress);
}

// count is the index of the next character to type, so a value set in data makes the first string
// start part-way in. line is overwritten by each StartTyping call.
void TextTyping::reflect(TypeBuilder<TextTyping>& t) {
  t.field("text", &TextTyping::text)
      .field("textSpeed", &TextTyping::textSpeed)
      .field("count", &TextTyping::count)
      .field("line", &TextTyping::line)
      .method("StartTyping", &TextTyping::StartTyping);
}

// min and sec are set again on the first frame, to 9 and 59, so the length of the countdown is
// decided there and not by the values in data.
void TimeerScript::reflect(TypeBuilder<TimeerScript>& t) {
  t.field("min", &TimeerScript::min)
      .field("sec", &TimeerScript::sec)
      .field("time", &TimeerScript::time)
      .field("gamecond", &TimeerScript::gamecond)
      .field("controls", &TimeerScript::controls);
}

}  // namespace sky
