// skybus in the browser: the desktop game's engine, scenes, scripts, ads sandbox and window
// front end, with the browser's animation frames driving the loop instead of a while loop.
// The page (web/page/) mounts the save folder on IndexedDB, picks the arguments and resumes
// the audio on the first touch.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/driver.h"
#include "app/game_setup.h"
#include "game/flow/game_settings.h"
#include "platform/input/input.h"
#include "platform/store/preference_store.h"
#include "platform/window/window_front_end.h"
#include "web/src/save_watch.h"

using namespace sky;

namespace {

struct WebGame {
  app::Game game;
  std::unique_ptr<window::WindowFrontEnd> window;
  std::unique_ptr<web::SaveWatch> saveWatch;
  std::unique_ptr<app::Driver> driver;
  std::string reply;
  bool stopped = false;
};

// Lives until the page goes: the browser calls frame() long after main returned.
WebGame* g_web = nullptr;

void syncSave() {
  // Copies the in-memory save folder to IndexedDB; the page queues calls that overlap.
  EM_ASM({ if (Module.skybusSyncSave) Module.skybusSyncSave(); });
}

void frame() {
  WebGame& w = *g_web;
  Engine& e = *w.game.engine;
  if (w.stopped) return;
  // The front end's frame: its events, the player's quality setting, the engine, the picture.
  if (e.quitRequested() || !w.window->frame(e)) {
    w.stopped = true;
    w.game.store->flush();
    syncSave();
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.skybusStopped) Module.skybusStopped(); });
    return;
  }
  // The store flushes at the end of every frame that wrote; that frame's file goes to disk.
  if (w.saveWatch->changed()) syncSave();
}

}  // namespace

// The browser's back gesture: the game's back key for one frame, as Escape is on a keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void skybus_web_back() {
  if (g_web == nullptr || g_web->game.input == nullptr) return;
  g_web->game.input->tapKey(Key::Escape);
}

// The page was hidden (switching apps, a call, the screen going off) or came back. The
// browser sends no animation frames to a hidden page, so the frame that pauses the level runs
// here and now, and the save goes to IndexedDB whether or not that frame wrote.
extern "C" EMSCRIPTEN_KEEPALIVE void skybus_web_focus(int focused) {
  if (g_web == nullptr || g_web->window == nullptr || g_web->stopped) return;
  g_web->game.engine->setFocus(focused != 0);
  if (focused != 0) return;
  frame();
  syncSave();
}

// The browser tests ask where things are on screen, then touch them as a person would. Only
// the driver's questions are served here (its command table says which those are); what acts
// (tap, load, pref KEY VALUE) is refused, so the page cannot be played from script through
// this door.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skybus_web_ask(const char* line) {
  if (g_web == nullptr || g_web->driver == nullptr || line == nullptr) return "{\"ok\":false}";
  g_web->reply = g_web->driver->ask(line).dump();
  return g_web->reply.c_str();
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options o;
  o.lowQuality = true;  // a phone's browser: no shadow map unless --quality high asks for it
  std::string error;
  if (!app::parseOptions(args, o, error)) {
    std::fprintf(stderr, "skybus: %s\n", error.c_str());
    return 2;
  }
  g_web = new WebGame();
  if (!app::buildGame(o, app::findAssets(o, argv[0]), g_web->game, error)) {
    std::fprintf(stderr, "skybus: %s\n", error.c_str());
    return 1;
  }
  window::WindowOptions wo;
  wo.width = o.windowWidth;
  wo.height = o.windowHeight;
  wo.vsync = true;
  wo.lowQuality = o.lowQuality;  // the browser paces frames to the display anyway
  // Without --quality the settings screen's choice holds; a player who never chose plays low.
  if (!o.qualityGiven) {
    wo.lowQualityNow = [store = g_web->game.store] {
      return graphicsQuality(*store, GraphicsQuality::Low) == GraphicsQuality::Low;
    };
  }
  g_web->window = window::WindowFrontEnd::open(*g_web->game.engine, wo, error);
  if (!g_web->window) {
    std::fprintf(stderr, "skybus: %s\n", error.c_str());
    return 1;
  }
  g_web->saveWatch = std::make_unique<web::SaveWatch>(g_web->game.store->file());
  g_web->driver = std::make_unique<app::Driver>(*g_web->game.engine);
  EM_ASM({ if (Module.skybusStarted) Module.skybusStarted(); });
  // 0: on the browser's animation frames; true: main does not return, so nothing here is
  // torn down while frames still run.
  emscripten_set_main_loop(frame, 0, true);
  return 0;
}
