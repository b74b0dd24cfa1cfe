// The camera rig: view cycling over a bus's five view points, the follow rig's easing and
// heading, the celebration turn, and the alternative chase camera.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flight/camera_controller.h"
#include "game/flight/follow_target_camera.h"
#include "game/flight/smooth_follow1.h"
#include "platform/core/engine.h"

using namespace sky;

namespace {

// A bus with its view points, a follow rig and the controller that switches between them, all in
// one scene. The bus and the rig both start at the origin, which the easing test counts on.
struct CameraScene {
  CameraScene() : engine(config()) {
    bus = engine.scene().create("Bus");
    campos = engine.scene().create("campos", bus);
    // The views differ in x alone, 0 to 4, and an index in views is the number that currentView
    // reports.
    for (int i = 0; i < 5; ++i) {
      SceneObject* v = engine.scene().create("view", campos);
      v->setLocalPosition(Vec3{static_cast<float>(i), 2.0f, -8.0f});
      views[i] = v;
    }
    views[1]->setActive(false);  // the view with its own camera starts hidden
    rigObj = engine.scene().create("CameraRig");
    rig = rigObj->addComponent<FollowTargetCamera>();
    controller = engine.scene().create("CameraController")->addComponent<CameraController>();
    // The rig must be linked before SetDefaultCam, which aims it at view 0 of the given bus.
    controller->smooth = refTo(rig);
    controller->SetDefaultCam(bus);
  }
  static EngineConfig config() {
    EngineConfig c;
    // At 0.02 s a frame with one fixed step in it, the tests can turn frame counts into exact
    // times: 50 frames are one second.
    c.frameDt = 0.02f;
    c.fixedDt = 0.02f;
    return c;
  }
  Engine engine;
  SceneObject* bus = nullptr;
  SceneObject* campos = nullptr;
  SceneObject* views[5] = {};
  SceneObject* rigObj = nullptr;
  FollowTargetCamera* rig = nullptr;
  CameraController* controller = nullptr;
};

}  // namespace

// View 1 shows through its own camera, so the rig is switched off for that view alone and must
// come back on the press to view 2. The fifth press wraps from 4 to 0.
TEST(CameraController, FivePressesCycleBackAndOnlyViewOneHidesTheRig) {
  CameraScene s;
  EXPECT_EQ(s.rig->Target.get(), s.views[0]);
  const int expected[] = {1, 2, 3, 4, 0};
  for (int want : expected) {
    s.controller->CamBtnClick();
    EXPECT_EQ(s.controller->currentView(), want);
    EXPECT_EQ(s.rig->Target.get(), s.views[want]);
    EXPECT_EQ(s.rigObj->active(), want != 1) << want;
    EXPECT_EQ(s.views[1]->active(), want == 1) << want;
  }
}

// SetDefaultCam changes just the rig's target, even while the rig is inactive. The view number and
// what is shown stay, so the next press goes from 1 to 2 and not from 0 to 1.
TEST(CameraController, DefaultCamRetargetsTheHiddenRigAndKeepsTheView) {
  CameraScene s;
  s.controller->CamBtnClick();  // view 1: the rig is hidden
  s.controller->SetDefaultCam(s.bus);
  EXPECT_EQ(s.rig->Target.get(), s.views[0]);
  EXPECT_FALSE(s.rigObj->active());
  EXPECT_TRUE(s.views[1]->active());
  EXPECT_EQ(s.controller->currentView(), 1);
  s.controller->CamBtnClick();
  EXPECT_EQ(s.controller->currentView(), 2);
  EXPECT_TRUE(s.rigObj->active());
}

// The rig is moved to view 4 so that it does not follow view 0, the one being turned. The turn
// advances with the frames: 50 x 0.02 s at 35 degrees a second gives the 35 degrees checked here.
TEST(CameraController, CelebrationFollowsViewFourWhileViewZeroTurns) {
  CameraScene s;
  const Vec3 before = s.views[0]->position();
  s.controller->RotateCam(s.bus);
  EXPECT_EQ(s.rig->Target.get(), s.views[4]);
  s.engine.runFrames(50);  // one second of game time
  EXPECT_TRUE(s.controller->rotating());
  EXPECT_NEAR(s.views[0]->eulerAngles().y, 35.0f, 0.01f);
  const Vec3 after = s.views[0]->position();
  EXPECT_NEAR(math::length(after - before), 0.0f, 1e-5f);  // turns in place
  // Standing still while the game is paused.
  s.engine.time().setTimeScale(0.0f);
  // These frames would add 0.2 s x 35 = 7 degrees if the turn ignored the time scale.
  s.engine.runFrames(10);
  EXPECT_NEAR(s.views[0]->eulerAngles().y, 35.0f, 0.01f);
}

TEST(CameraController, PressLookScalesTheButton) {
  CameraScene s;
  SceneObject* button = s.engine.scene().create("CamButton");
  s.controller->cambtnpressed(button);
  EXPECT_EQ(button->localScale(), Vec3(0.8f));
  s.controller->cambtnUnpressed(button);
  EXPECT_EQ(button->localScale(), Vec3(1.0f));
}

TEST(FollowTargetCamera, SettlesOnTheViewPointLevelWithItsHeading) {
  CameraScene s;
  s.bus->setLocalEulerAngles(Vec3{0.0f, 90.0f, 0.0f});
  s.views[0]->setLocalEulerAngles(Vec3{25.0f, 0.0f, 10.0f});  // pitched and rolled
  // Each step leaves nine tenths of the gap in position, so the starting distance of about 8.2 is
  // far below the tolerance after 300 steps.
  s.engine.runFrames(300);
  EXPECT_NEAR(math::length(s.rigObj->position() - s.views[0]->position()), 0.0f, 1e-3f);
  const Vec3 f = s.rigObj->forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-3f);  // the bus faces +x
  EXPECT_NEAR(f.y, 0.0f, 1e-3f);
  const Vec3 up = s.rigObj->up();
  EXPECT_NEAR(up.y, 1.0f, 1e-3f);  // level: no pitch or roll taken over
}

TEST(FollowTargetCamera, EasesByForceTimesStep) {
  CameraScene s;
  // The gap is 10 along x, so the first step covers 1; a second one would cover a tenth of the
  // remaining 9.
  s.views[0]->setLocalPosition(Vec3{10.0f, 0.0f, 0.0f});
  s.engine.runFrames(1);
  // 5 x 0.02 = a tenth of the way per step.
  EXPECT_NEAR(s.rigObj->position().x, 1.0f, 1e-5f);
}

// levelHeading drops the y part and scales x and z to length one. A direction with next to nothing
// left in x and z has no usable heading, and world forward stands in for it.
TEST(FollowTargetCamera, VerticalViewPointGivesWorldForwardHeading) {
  EXPECT_EQ(FollowTargetCamera::levelHeading(Vec3{0.0f, 1.0f, 0.0f}), math::kForward);
  EXPECT_EQ(FollowTargetCamera::levelHeading(Vec3{0.0f, -1.0f, 0.0f}), math::kForward);
  // The level part (3, 4) has length 5, which gives 3 / 5 = 0.6 and 4 / 5 = 0.8.
  const Vec3 h = FollowTargetCamera::levelHeading(Vec3{3.0f, 5.0f, 4.0f});
  EXPECT_NEAR(h.x, 0.6f, 1e-6f);
  EXPECT_NEAR(h.z, 0.8f, 1e-6f);
  // Rounding residue of a turned view point is not a heading.
  EXPECT_EQ(FollowTargetCamera::levelHeading(Vec3{0.0f, -1.0f, -1.19e-7f}), math::kForward);
  // A level part of 0.01 still counts as a heading while the 1.19e-7 above does not, so the
  // cut-off has to stay between the two.
  const Vec3 tiny = FollowTargetCamera::levelHeading(Vec3{0.0f, 0.9999f, -0.01f});
  EXPECT_NEAR(tiny.z, -1.0f, 1e-6f);  // nearly vertical but not quite: its own heading
  // Through the rig: a view point looking straight down turns a sideways rig to world forward.
  CameraScene s;
  // Starting the rig towards +x makes the final +z a real turn, not just the heading it had from
  // the beginning.
  s.rigObj->setRotation(math::lookRotation(Vec3{1.0f, 0.0f, 0.0f}));
  s.views[0]->setRotation(math::lookRotation(Vec3{0.0f, -1.0f, 0.0f}));
  ASSERT_NEAR(s.views[0]->forward().y, -1.0f, 1e-6f);  // x and z keep a rounding residue
  s.engine.runFrames(300);
  const Vec3 f = s.rigObj->forward();
  EXPECT_NEAR(f.z, 1.0f, 1e-3f);
  EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y));
}

// The camera settles 5 above the target and 15 behind it: y = 10 + 5 and z = 0 - 15, as the
// unturned target faces +z. From there the way to the target is (0, -5, 15), so the forward z
// comes to about 0.95.
TEST(SmoothFollow1, KeepsDistanceAndHeightBehindTheTarget) {
  Engine engine;
  SceneObject* target = engine.scene().create("Target");
  target->setLocalPosition(Vec3{0.0f, 10.0f, 0.0f});
  SceneObject* cam = engine.scene().create("Cam");
  auto* follow = cam->addComponent<SmoothFollow1>();
  follow->target = refTo(target);
  follow->cameraSwitchView = {refTo(target)};
  engine.runFrames(600);
  const Vec3 p = cam->position();
  EXPECT_NEAR(p.y, 15.0f, 1e-3f);
  EXPECT_NEAR(p.z, -15.0f, 1e-3f);
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  const Vec3 toTarget = target->position() - p;
  const Vec3 f = cam->forward();
  EXPECT_NEAR(f.z, toTarget.z / math::length(toTarget), 1e-4f);  // looks at the target
}

// A press advances through the list before picking, so the first one leads from a to b, and the
// end of the list wraps to its start. The switch happens in the next frame, which also clears
// cameraSwitch; hence one frame after each press.
TEST(SmoothFollow1, PressesStepThroughTheSwitchList) {
  Engine engine;
  SceneObject* a = engine.scene().create("A");
  SceneObject* b = engine.scene().create("B");
  auto* follow = engine.scene().create("Cam")->addComponent<SmoothFollow1>();
  follow->target = refTo(a);
  follow->cameraSwitchView = {refTo(a), refTo(b)};
  SceneObject* expected[] = {b, a, b, a};
  for (SceneObject* want : expected) {
    follow->CamBtn();
    engine.runFrames(1);
    EXPECT_FALSE(follow->cameraSwitch);
    EXPECT_EQ(follow->target.get(), want);
  }
}

TEST(SmoothFollow1, DoesNothingWithoutATarget) {
  Engine engine;
  SceneObject* cam = engine.scene().create("Cam");
  cam->setLocalPosition(Vec3{1.0f, 2.0f, 3.0f});
  auto* follow = cam->addComponent<SmoothFollow1>();
  follow->CamBtn();
  engine.runFrames(5);
  EXPECT_EQ(cam->position(), Vec3(1.0f, 2.0f, 3.0f));
  // With no target the frames leave the press pending instead of clearing the flag, and the camera
  // stays where it was placed.
  EXPECT_TRUE(follow->cameraSwitch);
}
