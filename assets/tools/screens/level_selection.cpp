// The level selection: fifteen level buttons in a 5 x 3 grid and, laid over them in the same
// places, the fifteen lock overlays with a padlock (hidden; the script shows those above the
// highest unlocked level). An overlay takes the presses of the button below it and opens the
// lock dialog by its own binding; the dialog's message is typed in the first time it opens.
#include <string>

#include "best_times.h"
#include "screens.h"

namespace screens {

namespace {
// Builds the scene as a JSON tree in which script fields and button bindings refer to objects by
// name or slash-separated path. The buttons and overlays share one cell layout inside two equal
// panels, and the lock dialog sits on a canvas with a higher sort order. Renaming an object means
// updating each path that leads to it. These two strings name the script's object and component
// type for the bindings below.
const char* kScript = "LevelSelection";
const char* kType = "LevelSelectionScript";
constexpr int kLevels = 15;
constexpr int kColumns = 5;
const char* kLockMessage = "Finish the level before this one to unlock it.";

Rect cell(int i) {
  const int col = i % kColumns;
  const int row = i / kColumns;
  return Rect{0.5, 0.5, (col - 2) * 190.0, (1 - row) * 150.0, 150, 120};
}
constexpr double kGridY = -50;  // the grid's centre below the screen's: clear of the title
}  // namespace

J levelSelectionScene() {
  J objects = J::array();
  objects.push_back(soundManager());

  J script = object(kScript);
  add(script, component(kType, {{"levelsLock", "LevelCanvas/LevelsLock"},
                                {"sound", "SoundManager"},
                                {"lockDialog", "DialogCanvas/LockDialog"}}));
  objects.push_back(std::move(script));
  objects.push_back(bestTimesView("LevelCanvas/Grid"));

  J ui = canvas("LevelCanvas", 0);
  child(ui, panel("Background", kFill, "#5aa9e6"));
  child(ui, text("Title", Rect{0.5, 1.0, 0, underBanner(80), 700, 80}, "Select a level", 56));
  Binds back;
  back.press.push_back(callSelf(kScript, kType, "BackClicked"));
  back.release.push_back(callSelf(kScript, kType, "ButtonReleased"));
  child(ui, button("BackButton", Rect{0.0, 1.0, 110, underBanner(80), 160, 80}, "#e88e6d", "Back",
                   30,
                   std::move(back)));

  J grid = panel("Grid", Rect{0.5, 0.5, 0, kGridY, 1000, 460});
  J locks = panel("LevelsLock", Rect{0.5, 0.5, 0, kGridY, 1000, 460});
  for (int i = 0; i < kLevels; ++i) {
    const std::string n = std::to_string(i + 1);
    Binds level;
    level.press.push_back(callSelf(kScript, kType, "Start"));
    level.release.push_back(callSelf(kScript, kType, "ButtonReleased"));
    level.click.push_back(callInt(kScript, kType, "LevelSelect", i + 1));
    J levelButton = button("Level" + n, cell(i), "#2f7de1", n, 48, std::move(level));
    child(levelButton, bestTimeLabel());
    child(grid, std::move(levelButton));

    Binds lock;
    lock.click.push_back(call(kScript, kType, "LockClicked"));
    lock.click.push_back(setActive("DialogCanvas/LockDialog", true));
    lock.click.push_back(J{{"target", "DialogCanvas/LockDialog/Panel/Message"},
                           {"component", "TextTyping"},
                           {"method", "StartTyping"},
                           {"arg", {{"string", kLockMessage}}}});
    // Opaque, so the number below does not show through; a padlock in its place.
    J overlay = button("Lock" + n, cell(i), "#2a3344", "", 0, std::move(lock));
    child(overlay, lockIcon("Icon", Rect{0.5, 0.5, 0, 0, 52, 70}, "#f2c200", "#2a3344"));
    hide(overlay);
    child(locks, std::move(overlay));
  }
  child(ui, std::move(grid));
  child(ui, std::move(locks));
  objects.push_back(std::move(ui));

  J dialogs = canvas("DialogCanvas", 10);
  J lockDialog = dialog("LockDialog", 640, 340, "");
  J& message = dialogPanel(lockDialog)["children"][0];
  add(message, component("TextTyping", {{"text", "DialogCanvas/LockDialog/Panel/Message"},
                                        {"textSpeed", 0.03}}));
  Binds ok;
  ok.press.push_back(callSelf(kScript, kType, "LockDialogeOkBtn"));
  ok.release.push_back(callSelf(kScript, kType, "ButtonReleased"));
  child(dialogPanel(lockDialog), button("OkButton", Rect{0.5, 0.5, 0, -100, 200, 80}, "#3fb15e",
                                        "OK", 30, std::move(ok)));
  child(dialogs, std::move(lockDialog));
  objects.push_back(std::move(dialogs));
  return scene(std::move(objects));
}

}  // namespace screens
