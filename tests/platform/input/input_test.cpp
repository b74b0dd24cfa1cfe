// Key states per frame, taps, axes, and the safe link opener.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/open_url.h"
#include "platform/input/axis_reader.h"
#include "platform/input/input.h"

using namespace sky;

TEST(Input, HeldDownAndUpFollowFrames) {
  Engine e;
  auto input = std::make_shared<Input>();
  e.addService(input);
  input->pressKey(Key::W);
  e.runFrame();
  EXPECT_TRUE(input->getKey(Key::W));
  EXPECT_TRUE(input->getKeyDown(Key::W));
  e.runFrame();
  EXPECT_TRUE(input->getKey(Key::W));
  EXPECT_FALSE(input->getKeyDown(Key::W));
  input->releaseKey(Key::W);
  e.runFrame();
  EXPECT_FALSE(input->getKey(Key::W));
  EXPECT_TRUE(input->getKeyUp(Key::W));
}

TEST(Input, TapIsHeldForExactlyOneFrame) {
  Engine e;
  auto input = std::make_shared<Input>();
  e.addService(input);
  input->tapKey(Key::Escape);
  e.runFrame();
  EXPECT_TRUE(input->backDown());
  EXPECT_TRUE(input->getKey(Key::Escape));
  e.runFrame();
  EXPECT_FALSE(input->getKey(Key::Escape));
  EXPECT_TRUE(input->getKeyUp(Key::Escape));
}

TEST(Input, AxesClampAndKeyNamesParse) {
  Input input;
  input.setAxis("Vertical", 3.0f);
  EXPECT_EQ(input.axis("Vertical"), 1.0f);
  EXPECT_EQ(input.axis("Nothing"), 0.0f);
  Key k{};
  EXPECT_TRUE(parseKey("rightshift", k));
  EXPECT_EQ(k, Key::RightShift);
  EXPECT_TRUE(parseKey("back", k));
  EXPECT_EQ(k, Key::Escape);
  EXPECT_FALSE(parseKey("F13", k));
}

TEST(OpenUrl, OnlyAllowedSchemesAndNoControlCharacters) {
  Engine e;  // headless: links are recorded, not launched
  EXPECT_TRUE(e.openUrl("https://example.org/a?b=c;d"));
  EXPECT_FALSE(e.openUrl("file:///etc/passwd"));
  EXPECT_FALSE(e.openUrl("javascript:alert(1)"));
  EXPECT_FALSE(e.openUrl("https://x\n--forged"));
  EXPECT_FALSE(e.openUrl(""));
  EXPECT_TRUE(e.openUrl("market://details?id=x", {"market"}));
  EXPECT_EQ(e.openedUrls().size(), 2u);
  EXPECT_TRUE(e.log().contains("open url refused: file:///etc/passwd"));
  EXPECT_EQ(urlScheme("HTTPS://a"), "https");
}

// The reader keeps where the value lives: it must follow later writes, an axis set only after
// the first read, and another Input in the place of the first.
TEST(Input, AxisReaderFollowsWritesLateAxesAndAnotherInput) {
  auto input = std::make_unique<Input>();
  AxisReader vertical("Vertical");
  EXPECT_EQ(vertical.read(*input), 0.0f);  // not set yet
  input->setAxis("Horizontal", 0.5f);
  EXPECT_EQ(vertical.read(*input), 0.0f);  // another axis came, still not this one
  input->setAxis("Vertical", 0.25f);
  EXPECT_EQ(vertical.read(*input), 0.25f);
  input->setAxis("Vertical", -2.0f);  // clamped as axis() reads it
  EXPECT_EQ(vertical.read(*input), input->axis("Vertical"));
  EXPECT_EQ(vertical.read(*input), -1.0f);

  Input other;
  other.setAxis("Vertical", 0.75f);
  EXPECT_EQ(vertical.read(other), 0.75f);
  EXPECT_EQ(vertical.read(*input), -1.0f);

  // A new Input may be built where the old one was: nothing of the old one is read.
  input.reset();
  input = std::make_unique<Input>();
  EXPECT_EQ(vertical.read(*input), 0.0f);
}
