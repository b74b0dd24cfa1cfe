#pragma once
// Full-screen ads as the autopilot meets them: it sees that one covers the game and presses
// its close button, as a person would; a rewarded video it watches to the end first.
#include <memory>

namespace sky {
class Engine;
}

namespace sky::autopilot {

class AdScreen {
 public:
  virtual ~AdScreen() = default;
  // Nothing covers the game when this is 0.
  virtual int overlayShown() const = 0;  // the id of the top overlay, or 0
  virtual bool topIsRewarded() const = 0;
  // Unscaled seconds a rewarded video must stay open to count as watched.
  virtual double videoSeconds() const = 0;
  // Presses the close button of the top overlay.
  virtual void closeTop() = 0;
};

// The ad screen of the running game's ad sandbox (nothing is ever shown without one).
std::unique_ptr<AdScreen> adScreenOf(Engine& engine);

}  // namespace sky::autopilot
