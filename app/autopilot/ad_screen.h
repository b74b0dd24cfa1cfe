#pragma once
// Full-screen ads as the autopilot meets them: it sees that one covers the game and presses
// its close button, as a person would.
#include <memory>

namespace sky {
class Engine;
}

namespace sky::autopilot {

class AdScreen {
 public:
  virtual ~AdScreen() = default;
  virtual bool overlayShown() const = 0;
  // Presses the close button of the top overlay.
  virtual void closeTop() = 0;
};

// The ad screen of the running game (nothing is ever shown when it has no ads).
std::unique_ptr<AdScreen> adScreenOf(Engine& engine);

}  // namespace sky::autopilot
