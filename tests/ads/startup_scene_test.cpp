// The shipped start-up scene and "Adsmanager" template: consent dialog on a fresh save, a tap
// on agree, the main menu about 3 s later; the test panel's scene; the template alone.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "ads/register_types.h"
#include "game/register_game_types.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/register_platform_types.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"

namespace sky {
namespace {

// Builds a whole engine on the shipped assets for each test and looks at it through the scene
// tree, the UI layer and the preference store. SetUp loads no scene, so each test picks its own
// starting point: the start-up scene at index 0, or the scenes after it. Taps go through the UI
// layer at an object's centre on screen, and engine time then moves by frames or seconds before
// the result is read.
class StartupScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager is reached through a static Instance, so state left by an earlier test in the
    // same process would otherwise reach this one.
    AdsManager::resetProcessState();
    // The registry is global and SetUp runs more than once in a process, so registering the same
    // types again has to be harmless.
    registerPlatformTypes(TypeRegistry::global());
    registerAdsTypes(TypeRegistry::global());
    // The build list holds the real level scene, made of game scripts.
    registerGameTypes(TypeRegistry::global());
    AssemblyConfig cfg;
    cfg.physics = false;
    cfg.sound = false;
    cfg.assetsDir = std::string(SKYBUS_SOURCE_DIR) + "/assets";
    AssembledEngine built = assembleEngine(cfg);
    ASSERT_TRUE(built.ok()) << built.error;
    engine = std::move(built.engine);
    input = built.input;
    ui = built.ui;
    store = built.store;
    sandbox = built.sandbox;
  }
  void TearDown() override {
    AdsManager::resetProcessState();
    sandbox = nullptr;
    engine.reset();
  }
  // Returns (0, 0) after recording a failure when the object is absent or has no screen rectangle,
  // so the caller goes on without touching a null pointer. ASSERT can't be used here because the
  // function returns a value.
  Vec2 centreOf(const char* path) {
    SceneObject* o = engine->scene().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    if (o == nullptr) return {0, 0};
    auto r = ui->screenRect(*o);
    EXPECT_TRUE(r.has_value()) << path;
    return r ? r->center() : Vec2{0, 0};
  }

  // Owns the assembled game; the raw pointers below come from the same assembly and are of use
  // only while it lives.
  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  UiLayer* ui = nullptr;
  PreferenceStore* store = nullptr;
  AdSandbox* sandbox = nullptr;
};

TEST_F(StartupScene, FreshSaveWaitsForConsentThenAgreeLeadsToTheMenu) {
  ASSERT_TRUE(engine->loadNow(0)) << engine->lastError();
  // Five seconds is longer than the three that follow an answer, so still being on scene 0 shows
  // that the dialog holds the start-up back.
  engine->runSeconds(5.0);
  EXPECT_EQ(engine->currentSceneIndex(), 0);
  SceneObject* dialog = engine->scene().findPath("ConsentCanvas/GDPRDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->active());
  // -1 means not answered yet, 1 agreed and 0 declined.
  EXPECT_EQ(store->getInt("GDPRPolicy"), -1);

  SceneObject* hit = ui->tapAt(centreOf("ConsentCanvas/GDPRDialog/Panel/AgreeButton"));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name(), "AgreeButton");
  EXPECT_EQ(store->getInt("GDPRPolicy"), 1);
  EXPECT_FALSE(dialog->active());
  // The two waits bracket the delay: at about 2.9 s the start-up scene is still there, at about
  // 3.1 s the menu is.
  engine->runSeconds(2.9);
  EXPECT_EQ(engine->currentSceneIndex(), 0);
  engine->runSeconds(0.2);
  EXPECT_EQ(engine->currentSceneIndex(), 1);
  ASSERT_NE(AdsManager::Instance.get(), nullptr);
  // The manager's object, with its child, is found in the menu scene too.
  EXPECT_NE(engine->scene().findPath("Adsmanager/ApplovinCustomEvents"), nullptr);
}

TEST_F(StartupScene, DeclineStoresZero) {
  ASSERT_TRUE(engine->loadNow(0)) << engine->lastError();
  engine->runFrame();
  ui->tapAt(centreOf("ConsentCanvas/GDPRDialog/Panel/DeclineButton"));
  EXPECT_EQ(store->getInt("GDPRPolicy"), 0);
}

// The consent dialog's three buttons at a desktop's, a phone's and a 4:3 screen: each inside
// the panel, none over another, all below a top banner's strip; each takes its own tap.
TEST_F(StartupScene, ConsentButtonsSitInThePanelApartAndBelowTheBannerStrip) {
  struct Size {
    int w, h;
  };
  const char* panelPath = "ConsentCanvas/GDPRDialog/Panel";
  const std::vector<std::string> buttons = {"AgreeButton", "DeclineButton", "PrivacyButton"};
  // Width to height is about 1.78, 2.22 and 1.33, so the layout is tried both wider and narrower
  // than 16:9.
  for (const Size size : {Size{1280, 720}, Size{1920, 864}, Size{1024, 768}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    // Each size gets a new engine and an unanswered dialog. The check on opened addresses below
    // expects exactly one entry, which a reused engine would break on the second round.
    TearDown();
    SetUp();
    ui->setScreenSize(size.w, size.h);
    ASSERT_TRUE(engine->loadNow(0)) << engine->lastError();
    engine->runFrame();
    // The strip a top banner takes at this size, as the overlay draws it.
    const int strip = sandbox->overlays().addBanner("fb", "top", 50.0f);
    sandbox->overlays().setBannerVisible(strip, true);
    // The overlay puts the banner into the scene as an object named after its network, so it can
    // be measured in the same way as the buttons.
    const SceneObject* banner = engine->scene().findPath("AdOverlay/Banner_fb");
    ASSERT_NE(banner, nullptr);
    const auto bannerRect = ui->screenRect(*banner);
    ASSERT_TRUE(bannerRect.has_value());
    const auto panel = ui->screenRect(*engine->scene().findPath(panelPath));
    ASSERT_TRUE(panel.has_value());
    std::vector<ScreenRect> rects;
    for (const auto& name : buttons) {
      const SceneObject* b = engine->scene().findPath(std::string(panelPath) + "/" + name);
      ASSERT_NE(b, nullptr) << name;
      const auto r = ui->screenRect(*b);
      ASSERT_TRUE(r.has_value()) << name;
      EXPECT_GE(r->x, panel->x) << name;
      EXPECT_GE(r->y, panel->y) << name;
      EXPECT_LE(r->x + r->w, panel->x + panel->w) << name;
      EXPECT_LE(r->y + r->h, panel->y + panel->h) << name;
      // Screen y grows downwards, so a button is clear of the strip when its top edge is at or
      // past the strip's bottom edge.
      EXPECT_GE(r->y, bannerRect->y + bannerRect->h) << name;
      // Each button is compared with those before it, which covers all three pairs: 0 + 1 + 2.
      for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(r->overlaps(rects[i])) << name << " " << buttons[i];
      }
      rects.push_back(*r);
    }
    sandbox->overlays().removeBanner(strip);
    // Index 2 is PrivacyButton, as the rectangles follow the order of the names above.
    ui->tapAt(rects[2].center());
    EXPECT_EQ(engine->openedUrls(),
              (std::vector<std::string>{"https://example.com/skybus/privacy-policy"}));
    EXPECT_EQ(store->getInt("GDPRPolicy"), -1);  // the dialog still waits for an answer
    EXPECT_TRUE(engine->scene().findPath("ConsentCanvas/GDPRDialog")->active());
  }
}

TEST_F(StartupScene, TemplateAloneHasNoSplashOrDialogAndEveryPanelSceneLoads) {
  // The loop below ends on this scene, which the panel tap at the end of the test needs.
  ASSERT_EQ(engine->buildList().back(), "adtest.json");
  // Starts at 1 so that the start-up scene is never loaded and the manager can't have come from
  // it.
  for (int i = 1; i < engine->sceneCount(); ++i) {
    EXPECT_TRUE(engine->loadNow(i)) << engine->buildList()[static_cast<size_t>(i)] << ": "
                                    << engine->lastError();
  }
  engine->runFrame();
  AdsManager* m = AdsManager::instance();  // from the template
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->splashScreen);
  EXPECT_FALSE(m->GDPRDialoge);
  EXPECT_EQ(m->Zelvo_Android_Banner_PlacementId, "Banner");
  EXPECT_FALSE(m->TestAdsEnable);
  EXPECT_EQ(m->consentState(), -1);
  const int before = engine->currentSceneIndex();
  // Longer than the start-up scene's three seconds, so a splash timer running here would have
  // changed the scene.
  engine->runSeconds(4.0);
  EXPECT_EQ(engine->currentSceneIndex(), before);
  // The panel's buttons reach the manager.
  ui->tapAt(centreOf("AdTestPanel/OnFacebookToggle"));
  EXPECT_FALSE(m->Enable_FaceBookAdNetwork);
}

}  // namespace
}  // namespace sky
