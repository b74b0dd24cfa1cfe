#include "app/autopilot/screen_navigator.h"

#include <string>

#include "game/flow/screen_paths.h"

namespace sky::autopilot {

namespace {

// What the screens between levels say and what their buttons read.
constexpr const char* kAgree = "Agree";
constexpr const char* kMenuPlay = "PLAY";
constexpr const char* kGridTitle = "Select a level";
constexpr const char* kShowroomTitle = "Choose your bus";
constexpr const char* kNext = ">";
constexpr const char* kPrev = "<";
constexpr const char* kBuy = "Buy";
constexpr const char* kPlay = "Play";
constexpr const char* kOk = "OK";
constexpr const char* kLocked = "LOCKED";
const std::string kPriceLabel{ScreenPaths::ShowroomPrice};
const std::string kCashLabel{ScreenPaths::ShowroomCash};

constexpr size_t kMostBuses = 64;  // a ring longer than this is not a showroom we know

}  // namespace

int ScreenNavigator::nextLevelOffered(const std::vector<ScreenReader::LevelButton>& grid) {
  int best = 0;
  for (const auto& b : grid) {
    if (b.reachable && b.number > best) best = b.number;
  }
  return best;
}

ScreenNavigator::Screen ScreenNavigator::identify() {
  // By the texts alone: working out what a tap reaches waits until there is something to tap.
  if (screen_.shows(kShowroomTitle)) return Screen::Showroom;
  if (screen_.shows(kGridTitle)) return Screen::LevelGrid;
  if (screen_.shows(kAgree)) return Screen::Consent;
  if (screen_.shows(kMenuPlay)) return Screen::Menu;
  return Screen::Other;
}

bool ScreenNavigator::tap(const std::string& text) {
  const UiItem* b = screen_.button(text);
  if (b == nullptr || !screen_.tap(*b)) return false;
  tapped_ = true;
  return true;
}

int ScreenNavigator::cashShown() const {
  int cash = 0;
  return ScreenReader::number(screen_.labelAt(kCashLabel), cash) ? cash : 0;
}

ScreenNavigator::Screen ScreenNavigator::act() {
  tapped_ = false;
  const Screen now = identify();
  const bool entered = now != last_;
  last_ = now;
  switch (now) {
    case Screen::Consent:
      if (tap(kAgree)) say_("consent: agreed");
      break;
    case Screen::Menu:
      if (tap(kMenuPlay)) say_("menu: play");
      break;
    case Screen::LevelGrid:
      onLevelGrid();
      break;
    case Screen::Showroom:
      if (entered) enterShowroom();
      onShowroom();
      break;
    case Screen::Other:
      break;
  }
  return now;
}

void ScreenNavigator::onLevelGrid() {
  // A dialog over the grid (the lock message): close it first.
  if (tap(kOk)) return;
  const auto grid = screen_.levelButtons();
  levelCount_ = static_cast<int>(grid.size());
  int next = nextLevelOffered(grid);
  for (const auto& b : grid) {
    if (wanted_ > 0 && b.number == wanted_ && b.reachable) next = wanted_;
  }
  for (const auto& b : grid) {
    if (b.number != next || b.item == nullptr) continue;
    if (screen_.tap(*b.item)) {
      tapped_ = true;
      picked_ = next;
      say_("level selection: level " + std::to_string(next));
    }
    return;
  }
}

void ScreenNavigator::enterShowroom() {
  // The showroom opens on its first bus every time; look the whole ring over again.
  shop_ = Shop::Survey;
  buses_.clear();
  shown_ = 0;
  target_ = 0;
  buy_ = false;
  shopLooks_ = 0;
}

void ScreenNavigator::decide() {
  const int cash = cashShown();
  int bestOwned = -1;
  int nextToBuy = -1;
  for (size_t i = 0; i < buses_.size(); ++i) {
    if (buses_[i].owned) bestOwned = static_cast<int>(i);
    if (!buses_[i].owned && nextToBuy < 0) nextToBuy = static_cast<int>(i);
  }
  if (nextToBuy >= 0 && buses_[static_cast<size_t>(nextToBuy)].price <= cash) {
    target_ = nextToBuy;
    buy_ = true;
  } else {
    target_ = bestOwned >= 0 ? bestOwned : 0;
    buy_ = false;
  }
  shop_ = Shop::Browse;
}

void ScreenNavigator::onShowroom() {
  ++shopLooks_;
  const bool locked = screen_.shows(kLocked);
  switch (shop_) {
    case Shop::Survey: {
      const std::string name = screen_.busOnShow();
      if (!buses_.empty() && name == buses_.front().name) {
        // Round the ring and back at the first bus.
        shown_ = 0;
        decide();
        break;
      }
      if (buses_.size() >= kMostBuses) {
        // No end in sight: play whatever stands there.
        buses_.assign(1, Bus{name, !locked, 0});
        shown_ = target_ = 0;
        buy_ = false;
        shop_ = Shop::Browse;
        break;
      }
      Bus b;
      b.name = name;
      b.owned = !locked;
      if (locked && !ScreenReader::number(screen_.labelAt(kPriceLabel), b.price)) b.price = -1;
      if (b.price < 0) b.price = 1 << 30;  // no price shown: never affordable
      buses_.push_back(b);
      if (tap(kNext)) shown_ = static_cast<int>(buses_.size());
      return;
    }
    case Shop::Browse:
    case Shop::Bought:
    case Shop::Played:
      break;
  }

  if (shop_ == Shop::Played) return;  // the next screen is on its way
  // A message over the showroom (no cash, or the bus is locked): close it and play what is owned.
  if (screen_.button(kOk) != nullptr) {
    tap(kOk);
    if (buy_) {
      buy_ = false;
      shop_ = Shop::Survey;
      buses_.clear();  // look again: what was seen is not what the game says
    }
    return;
  }
  const int n = static_cast<int>(buses_.size());
  if (n == 0) return;
  if (shop_ == Shop::Bought) {
    if (!locked) {
      const int cash = cashShown();
      const int spent = cashBefore_ - cash;
      cashSpent_ += spent;
      ++busesBought_;
      buses_[static_cast<size_t>(target_)].owned = true;
      say_("showroom: bought bus " + std::to_string(target_) + " for " + std::to_string(spent) +
           ", cash " + std::to_string(cash));
      buy_ = false;
      shop_ = Shop::Browse;
    }
    return;
  }
  if (shown_ != target_) {
    // The shorter way round the ring.
    const int ahead = ((target_ - shown_) % n + n) % n;
    const bool forward = ahead <= n - ahead;
    if (tap(forward ? kNext : kPrev)) shown_ = ((shown_ + (forward ? 1 : -1)) % n + n) % n;
    return;
  }
  if (buy_ && locked) {
    cashBefore_ = cashShown();
    if (tap(kBuy)) shop_ = Shop::Bought;
    return;
  }
  if (tap(kPlay)) {
    say_("showroom: play bus " + std::to_string(target_));
    shop_ = Shop::Played;
  }
}

}  // namespace sky::autopilot
