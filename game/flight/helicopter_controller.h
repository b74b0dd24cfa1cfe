#pragma once
// The bus's flight model. The key mapper's KeyPressed drives the input step (engine force,
// control deflections, direct yaw); the controller's own physics step then applies lift,
// movement and tilt to the rigid body. All forces are multiplied by the body's mass, so the
// tunables are accelerations.
#include <vector>

#include "game/flight/control_panel.h"
#include "game/flight/heli_rotor_controller.h"
#include "game/flight/pressed_key_code.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"
#include "platform/input/axis_reader.h"

namespace sky {

class RigidBody;
class SoundSource;

class HelicopterController : public Component {
 public:
  // How far the engine force moves in one physics step (the autopilot plans with them too).
  static constexpr float kLiftStep = 0.1f;       // with the lever up
  static constexpr float kLowerStep = 0.2f;      // with the lever down
  static constexpr float kSpeedDownStep = 0.12f; // on the speed-down key

  Ref<SoundSource> HelicopterSound;
  Ref<sky::ControlPanel> ControlPanel;
  Ref<RigidBody> HelicopterModel;
  Ref<HeliRotorController> MainRotorController;
  Ref<HeliRotorController> SubRotorController;
  float TurnForce = 3.0f;
  float ForwardForce = 10.0f;
  float ForwardTiltForce = 20.0f;
  float TurnTiltForce = 30.0f;
  float EffectiveHeight = 100.0f;
  float turnTiltForcePercent = 1.5f;
  float turnForcePercent = 1.3f;
  Ref<SceneObject> NosParticles;
  bool IsOnGround = true;
  bool LiftUp = false;
  bool LiftDown = false;

  // The engine force; writing it also sets both rotors' speeds and the engine sound's pitch.
  float EngineForce() const { return _engineForce; }
  void EngineForce(float v);

  // One physics step of control input: obj holds the keys pressed in this step.
  void OnKeyPressed(const std::vector<PressedKeyCode>& obj);

  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onContactBegin(const Collision& col) override;
  void onContactEnd(const Collision& col) override;

  // The height hold (a player setting, off unless turned on): while on, airborne and with no
  // lift input, the vertical speed is damped to keep the height the bus had when the lift was
  // released. Read from the saved settings before the first frame.
  void setHeightHold(bool on);
  bool heightHold() const { return holdHeight_; }

  // Read-outs of the working state (tools and tests).
  Vec2 deflection() const { return hMove; }
  Vec2 tilt() const { return hTilt; }
  float turn() const { return hTurn; }

  static void reflect(TypeBuilder<HelicopterController>& t);

 private:
  void LiftProcess();
  void MoveProcess();
  void TiltProcess();
  void HoldHeight();
  float mass() const;

  float _engineForce = 0.0f;
  Vec2 hMove{0.0f};  // x lateral, y forward deflection, each -1..1
  Vec2 hTilt{0.0f};  // roll (x) and pitch (y) in degrees
  float hTurn = 0.0f;
  float lastYaw_ = 0.0f;  // the last finite yaw read back from the body

  bool holdHeight_ = false;
  bool liftInput_ = false;   // a lift flag or lift key in the last input step
  bool holding_ = false;     // a height is being held
  float holdY_ = 0.0f;       // the height held
  float heldVy_ = 0.0f;      // the vertical speed the hold left after its last step

  // The on-screen stick's axes, read in every input step.
  AxisReader vertical_{"Vertical"};
  AxisReader horizontal_{"Horizontal"};
  AxisReader yaw_{"Horizontal1"};
};

}  // namespace sky
