#pragma once
// The autopilot on the screens between levels, as a new player goes through them: agree to
// the consent dialog, press play on the menu, pick the next level in the level selection, and
// in the showroom buy the next bus when the cash allows (else take the best bus owned) and
// press play. It only taps what a tap reaches and only reads what is on screen.
#include <functional>
#include <string>
#include <vector>

#include "app/autopilot/screen_reader.h"

namespace sky::autopilot {

class ScreenNavigator {
 public:
  enum class Screen { Other, Consent, Menu, LevelGrid, Showroom };
  using Say = std::function<void(const std::string&)>;

  ScreenNavigator(ScreenReader& screen, Say say) : screen_(screen), say_(std::move(say)) {}

  // One look at the screen (refreshed by the caller) and at most one tap. Returns which of the
  // screens between levels is up (Other: none of them).
  Screen act();
  // Whether the last act() tapped something.
  bool tapped() const { return tapped_; }

  // The level picked in the level selection (0 before the first pick), and how many level
  // buttons the grid has.
  int pickedLevel() const { return picked_; }
  // The level to pick on the next visit to the grid while a tap reaches it (0: the highest
  // one offered, as a player going on does).
  void pickNext(int level) { wanted_ = level; }
  int levelCount() const { return levelCount_; }
  // The level the grid offers next: the highest one a tap reaches (0: none).
  static int nextLevelOffered(const std::vector<ScreenReader::LevelButton>& grid);

  int cashSpent() const { return cashSpent_; }
  int busesBought() const { return busesBought_; }

 private:
  // What the survey of the showroom learnt of one bus.
  struct Bus {
    std::string name;
    bool owned = false;
    int price = 0;
  };
  enum class Shop { Survey, Browse, Bought, Played };

  Screen identify();
  void onLevelGrid();
  void onShowroom();
  void enterShowroom();
  // Picks the bus to play (and whether to buy it) from what the survey saw.
  void decide();
  bool tap(const std::string& text);
  int cashShown() const;

  ScreenReader& screen_;
  Say say_;
  Screen last_ = Screen::Other;
  bool tapped_ = false;
  int picked_ = 0;
  int wanted_ = 0;
  int levelCount_ = 0;

  Shop shop_ = Shop::Survey;
  std::vector<Bus> buses_;
  int shown_ = 0;       // index of the bus on show, counted from the first one seen
  int target_ = 0;
  bool buy_ = false;
  int cashBefore_ = 0;
  int shopLooks_ = 0;   // looks spent in this showroom visit
  int cashSpent_ = 0;
  int busesBought_ = 0;
};

}  // namespace sky::autopilot
