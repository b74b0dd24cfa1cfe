// The window's focus events reach the engine: focus lost and minimised take it away, focus
// gained and restored give it back, and Input shows the loss in the next frame.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/window/focus_events.h"
#include "platform/window/gl_window.h"
#include "platform/window/window_front_end.h"
#include "tests/platform/render/gl_fixture.h"
#include "tests/platform/window/window_fixture.h"

namespace sky::render {
namespace {

TEST(WindowFocus, EventsMapToTheFocus) {
  EXPECT_EQ(window::focusAfterWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false);
  EXPECT_EQ(window::focusAfterWindowEvent(SDL_WINDOWEVENT_MINIMIZED), false);
  EXPECT_EQ(window::focusAfterWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true);
  EXPECT_EQ(window::focusAfterWindowEvent(SDL_WINDOWEVENT_RESTORED), true);
  // An empty optional equals neither true nor false, so a size or move event has to report no
  // change of focus at all, not merely "still focused".
  EXPECT_EQ(window::focusAfterWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), std::nullopt);
  EXPECT_EQ(window::focusAfterWindowEvent(SDL_WINDOWEVENT_MOVED), std::nullopt);
}

TEST(WindowFocus, SdlWindowEventsReachTheEngine) {
  const auto run = testing::runInChild([](std::string&) -> std::string {
    testing::WindowScene w;
    std::string error;
    auto fe = window::WindowFrontEnd::open(w.engine, testing::hiddenOptions(320, 180), error);
    if (!fe) return error;
    int flushes = 0;
    // Counts the engine's loss callbacks: one after the first loss, and still one when focus
    // returns, since the minimise below must bring it to exactly two.
    w.engine.onFocusLost = [&] { ++flushes; };
    // Pumping comes first so that an event pushed before the call is already applied when the
    // engine runs, and Input can show it in that same frame.
    auto frame = [&] {
      fe->pump(w.engine);
      w.engine.runFrame(fe->step());
      fe->present(w.engine);
    };
    auto send = [&](SDL_WindowEventID id) {
      // SDL copies the event into its queue, so this local may go out of scope before the next
      // pump reads it.
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = static_cast<Uint8>(id);
      e.window.windowID = fe->glWindow().windowId();
      SDL_PushEvent(&e);
    };
    frame();
    if (!w.engine.focused()) return "no focus at the start";
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    if (w.engine.focused() || !w.input->focusLost() || flushes != 1) return "focus lost did not arrive";
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    frame();
    if (!w.engine.focused() || w.input->focusLost()) return "focus gained did not arrive";
    // Focus was regained above, so minimising is a fresh loss and not a repeat of the first.
    send(SDL_WINDOWEVENT_MINIMIZED);
    frame();
    if (w.engine.focused() || !w.input->focusLost() || flushes != 2) return "minimised is no loss";
    send(SDL_WINDOWEVENT_RESTORED);
    frame();
    if (!w.engine.focused()) return "restored gave no focus back";
    return "";
  });
  EXPECT_TRUE(run.ok) << run.error;
}

}  // namespace
}  // namespace sky::render
