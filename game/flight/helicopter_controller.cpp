/*
 * Turns keys, the stick and the lift flags into motion of a rigid body in two stages. The input
 * step, run by the panel's KeyPressed, only changes the engine force and the deflections in hMove
 * and adds direct yaw torque. The physics step then reads that state to apply lift, height hold,
 * thrust, turn and tilt. IsOnGround, set by contacts, blocks steering and the height hold but not
 * the engine force.
 */
#include "game/flight/helicopter_controller.h"

#include <cmath>
#include <string>

#include "game/flow/game_settings.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/script_api.h"
#include "platform/sound/sound_source.h"
#include "platform/store/preference_store.h"

namespace sky {

namespace {
constexpr float kBoostAxis = 0.8f;      // forward stick that shows the boost effect

// Height hold: the vertical speed it aims for is kHoldGain per metre off the held height, at
// most kHoldMaxSpeed; the speed eases to it at kHoldDamping per second, and the hold cancels
// what gravity and lift did to the speed in the step before, so the bus settles on the height.
constexpr float kHoldGain = 3.0f;
// Reached at 2 m from the held height, since 3 * 2 = 6; farther off the aim stays at 6 m/s.
constexpr float kHoldMaxSpeed = 6.0f;
constexpr float kHoldDamping = 10.0f;
constexpr float kHoldMaxAccel = 40.0f;  // a contact's jolt is not taken for gravity

// The recentring step: toward 0 at dt per step.
float recentre(float deflection, float dt) {
  if (deflection > 0.0f) return -dt;
  if (deflection < 0.0f) return dt;
  return 0.0f;
}
}  // namespace

// With no body the mass reads 0, so the turn torque worked out in the input step is 0 too.
float HelicopterController::mass() const {
  const RigidBody* body = HelicopterModel.get();
  return body != nullptr ? body->mass() : 0.0f;
}

// Each output has its own limit while the stored force keeps v as given. The main rotor reaches
// its 3000 cap at v = 37.5, the sub rotor at 75, and the pitch stops at 1.2 from v = 48.
void HelicopterController::EngineForce(float v) {
  if (HeliRotorController* main = MainRotorController.get()) main->RotarSpeed(v * 80.0f);
  if (HeliRotorController* sub = SubRotorController.get()) sub->RotarSpeed(v * 40.0f);
  if (SoundSource* s = HelicopterSound.get()) s->setPitch(math::clamp(v / 40.0f, 0.0f, 1.2f));
  _engineForce = v;
}

// Clearing holding_ makes the next hold step take the height of that moment, not one left from an
// earlier hold.
void HelicopterController::setHeightHold(bool on) {
  holdHeight_ = on;
  holding_ = false;
}

void HelicopterController::onFirstFrame() {
  setHeightHold(flightAssistOn(game().store()));
  if (sky::ControlPanel* panel = ControlPanel.get()) {
    panel->KeyPressed.add(this, &HelicopterController::OnKeyPressed);
  }
}

// Works out one step for each deflection in tempX and tempY, starting from recentring. The stick
// overrides that, and a movement key overrides the stick; of two opposite keys the later in obj
// wins. The result is added once at the end, so sources never add up.
void HelicopterController::OnKeyPressed(const std::vector<PressedKeyCode>& obj) {
  const float dt = time().deltaTime();
  float tempY = recentre(hMove.y, dt);
  float tempX = recentre(hMove.x, dt);

  // Gathered afresh in every input step, because HoldHeight lets go while lift is being worked and
  // takes a new height once it stops.
  liftInput_ = LiftUp || LiftDown;
  for (const PressedKeyCode key : obj) {
    liftInput_ = liftInput_ || key == PressedKeyCode::SpeedUpPressed ||
                 key == PressedKeyCode::SpeedDownPressed;
  }

  if (LiftUp) EngineForce(EngineForce() + HelicopterController::kLiftStep);
  if (LiftDown) {
    EngineForce(EngineForce() - HelicopterController::kLowerStep);
    // Lowering 0.1 by 0.2 gives -0.1, which is set back to 0; a negative force would make
    // LiftProcess push the body down.
    if (EngineForce() < 0.0f) EngineForce(0.0f);
  }

  const Input& input = game().input();
  const float vertical = vertical_.read(input);
  const float horizontal = horizontal_.read(input);
  const float yawAxis = yaw_.read(input);

  if (SceneObject* nos = NosParticles.get()) nos->setActive(vertical >= kBoostAxis && !IsOnGround);

  if (vertical > 0.0f && !IsOnGround) {
    tempY = dt;
  } else if (vertical < 0.0f && !IsOnGround) {
    tempY = -dt;
  }
  if (horizontal > 0.0f && !IsOnGround) {
    tempX = dt;
  } else if (horizontal < 0.0f && !IsOnGround) {
    tempX = -dt;
  }

  RigidBody* body = HelicopterModel.get();
  // Forward or back deflection weakens the yaw: with turnForcePercent 1.3 it is 1.3 times the mass
  // at rest and 0.3 times at full deflection. The stick's yaw axis applies twice what a turn key
  // does.
  const float turnTorque = (turnForcePercent - std::fabs(hMove.y)) * mass();
  if (!IsOnGround && body != nullptr) {
    if (yawAxis > 0.0f) {
      body->addRelativeTorque(Vec3{0.0f, 2.0f * turnTorque, 0.0f});
    } else if (yawAxis < 0.0f) {
      body->addRelativeTorque(Vec3{0.0f, -2.0f * turnTorque, 0.0f});
    }
  }

  for (const PressedKeyCode key : obj) {
    switch (key) {
      case PressedKeyCode::SpeedUpPressed:
        EngineForce(EngineForce() + HelicopterController::kLiftStep);
        break;
      case PressedKeyCode::SpeedDownPressed:
        EngineForce(EngineForce() - HelicopterController::kSpeedDownStep);
        if (EngineForce() < 0.0f) EngineForce(0.0f);
        break;
      default:
        break;
    }
    // Placed after the engine keys, so the force can still be raised for take-off while on the
    // ground.
    if (IsOnGround) continue;  // movement and turning need the bus in the air
    switch (key) {
      case PressedKeyCode::ForwardPressed:
        tempY = dt;
        break;
      case PressedKeyCode::BackPressed:
        tempY = -dt;
        break;
      case PressedKeyCode::LeftPressed:
        tempX = -dt;
        break;
      case PressedKeyCode::RightPressed:
        tempX = dt;
        break;
      case PressedKeyCode::TurnLeftPressed:
        if (body != nullptr) body->addRelativeTorque(Vec3{0.0f, -turnTorque, 0.0f});
        break;
      case PressedKeyCode::TurnRightPressed:
        if (body != nullptr) body->addRelativeTorque(Vec3{0.0f, turnTorque, 0.0f});
        break;
      default:
        break;
    }
  }

  // A step is dt, so a held direction takes about one second to go from 0 to the limit of 1.
  hMove.x = math::clamp(hMove.x + tempX, -1.0f, 1.0f);
  hMove.y = math::clamp(hMove.y + tempY, -1.0f, 1.0f);
}

void HelicopterController::onPhysicsStep() {
  // The four steps below use the body without testing it, so this check has to come first.
  if (!HelicopterModel) return;
  LiftProcess();
  HoldHeight();
  MoveProcess();
  TiltProcess();
}

// Lift fades in a straight line with height: with EffectiveHeight 100, a body at 25 gets 0.75 of
// the engine force and one at 100 or above gets none. It acts along the body's own up axis, so a
// tilted body is also pushed sideways.
void HelicopterController::LiftProcess() {
  RigidBody* body = HelicopterModel.get();
  float h = math::clamp01(body->position().y / EffectiveHeight);
  // A height of 0 in scene data makes 0/0 at ground level: no lift rather than full lift.
  if (std::isnan(body->position().y / EffectiveHeight)) h = 1.0f;
  const float up = math::lerp(0.0f, _engineForce, 1.0f - h) * body->mass();
  body->addRelativeForce(Vec3{0.0f, up, 0.0f});
}

void HelicopterController::HoldHeight() {
  RigidBody* body = HelicopterModel.get();
  const float dt = time().deltaTime();
  const Vec3 v = body->velocity();
  const float y = body->position().y;
  // Written as a negated test so that a NaN dt is refused along with 0, which would break the
  // division below. Dropping holding_ here also keeps a stale heldVy_ out of the next drift.
  if (!holdHeight_ || IsOnGround || liftInput_ || !(dt > 0.0f) || !std::isfinite(y) ||
      !std::isfinite(v.y)) {
    holding_ = false;
    return;
  }
  // What the world did to the vertical speed since the hold's last step (gravity, lift, drag).
  float drift = 0.0f;
  if (!holding_) {
    holding_ = true;
    holdY_ = y;
  } else {
    // If the speed fell by 0.2 in a 0.02 s step, the drift is -10 and the last term below adds the
    // 0.2 back. On the first held step there is no earlier speed to compare, so drift stays 0.
    drift = math::clamp((v.y - heldVy_) / dt, -kHoldMaxAccel, kHoldMaxAccel);
  }
  const float aim = math::clamp(kHoldGain * (holdY_ - y), -kHoldMaxSpeed, kHoldMaxSpeed);
  const float vy = v.y + (aim - v.y) * math::clamp01(kHoldDamping * dt) - drift * dt;
  heldVy_ = vy;
  body->setVelocity(Vec3{v.x, vy, v.z});
}

// Forward deflection changes how hard a sideways one turns: at x = 1 and turnTiltForcePercent 1.5,
// the factor is 1 at rest and 0.5 at full forward. Pulling back adds no thrust here; it acts
// through the tilt and the lift along the tilted axis.
void HelicopterController::MoveProcess() {
  RigidBody* body = HelicopterModel.get();
  const float dt = time().deltaTime();
  const float a = math::lerp(hMove.x, hMove.x * (turnTiltForcePercent - std::fabs(hMove.y)),
                             std::fmax(0.0f, hMove.y));
  hTurn = math::lerp(hTurn, TurnForce * a, dt * TurnForce);
  body->addRelativeTorque(Vec3{0.0f, hTurn * body->mass(), 0.0f});
  body->addRelativeForce(
      Vec3{0.0f, 0.0f, std::fmax(0.0f, hMove.y * ForwardForce * body->mass())});
}

// Eases the tilt toward the deflection and sets it as pitch and roll, but keeps the yaw read from
// the body, so the turning done by the torques is not undone.
void HelicopterController::TiltProcess() {
  RigidBody* body = HelicopterModel.get();
  const float t = time().deltaTime();
  hTilt.x = math::lerp(hTilt.x, hMove.x * TurnTiltForce, t);
  hTilt.y = math::lerp(hTilt.y, hMove.y * ForwardTiltForce, t);

  SceneObject& model = body->object();
  float yaw = math::toEulerYaw(model.localRotation());
  if (std::isfinite(yaw)) {
    lastYaw_ = yaw;
  } else {
    // A yaw that is not finite would spoil the whole rotation, so the last good one is used.
    yaw = lastYaw_;
  }
  const Quat local = math::euler(hTilt.y, yaw, -hTilt.x);
  // The body takes world poses; under a rotated parent the local tilt is composed with it.
  const SceneObject* parent = model.parent();
  body->setRotation(parent != nullptr ? parent->rotation() * local : local);
}

void HelicopterController::onContactBegin(const Collision& col) {
  const std::string tag = col.object != nullptr ? col.object->tag() : std::string();
  log("heli pad : " + tag);
  // The tag is only logged; contact with any object counts as ground.
  IsOnGround = true;
}

void HelicopterController::onContactEnd(const Collision& /*col*/) { IsOnGround = false; }

}  // namespace sky
