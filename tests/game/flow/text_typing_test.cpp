// The typewriter: one character per interval of game time, appended to what the label shows,
// and a count that carries over to the next string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/text_typing.h"
#include "platform/ui/text_label.h"
#include "tests/game/game_fixture.h"

using namespace sky;

namespace {

struct Typing {
  // Frames of 1/128 s: each 0.1 s wait ends within a frame of when it is due.
  GameFixture f{[] {
    EngineConfig c;
    c.frameDt = 1.0f / 128.0f;
    return c;
  }()};
  TextLabel* label = nullptr;
  TextTyping* typer = nullptr;
  Typing() {
    SceneObject* o = f.engine->scene().create("Message");
    label = o->addComponent<TextLabel>();
    typer = o->addComponent<TextTyping>();
    typer->text = refTo(label);
    typer->textSpeed = 0.1f;
    f.engine->runFrame();
  }
  // The label's text at each of the given game times from now.
  std::vector<std::string> textAt(std::vector<double> times) {
    std::vector<std::string> out;
    const double start = f.engine->time().time();
    for (double t : times) {
      while (f.engine->time().time() < start + t) f.engine->runFrame();
      out.push_back(label->text);
    }
    return out;
  }
};

TEST(TextTyping, TypesOneLetterPerIntervalAndEndsAfterTheFourthWait) {
  Typing t;
  t.typer->StartTyping("abc");
  EXPECT_EQ(t.textAt({0.09, 0.11, 0.21, 0.31}), (std::vector<std::string>{"", "a", "ab", "abc"}));
  EXPECT_EQ(t.typer->count, 3);
  t.textAt({0.15});  // the fourth wait: nothing left, the routine ends
  EXPECT_EQ(t.f.engine->routines().liveCount(), 0u);
}

TEST(TextTyping, ALaterStringContinuesFromTheCountAndAppends) {
  Typing t;
  t.typer->StartTyping("abc");
  t.textAt({0.5});
  t.typer->StartTyping("wxyz");  // the first three are skipped
  EXPECT_EQ(t.textAt({0.11, 0.5}), (std::vector<std::string>{"abcz", "abcz"}));
  EXPECT_EQ(t.typer->count, 4);
  t.typer->StartTyping("no");  // no longer than the count: nothing is typed
  EXPECT_EQ(t.textAt({0.5}), (std::vector<std::string>{"abcz"}));
}

TEST(TextTyping, StandsStillWhileTimeIsFrozen) {
  Typing t;
  t.f.engine->time().setTimeScale(0.0f);
  t.typer->StartTyping("abc");
  t.f.engine->runFrames(120);
  EXPECT_EQ(t.label->text, "");
  t.f.engine->time().setTimeScale(1.0f);
  EXPECT_EQ(t.textAt({0.11}), (std::vector<std::string>{"a"}));
}

}  // namespace
