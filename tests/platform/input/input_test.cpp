// Key states per frame, taps, axes, and the safe link opener.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/open_url.h"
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
