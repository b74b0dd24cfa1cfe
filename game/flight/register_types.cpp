#include "game/flight/register_types.h"

#include "game/flight/altitude_readout.h"
#include "game/flight/camera_controller.h"
#include "game/flight/chase_view.h"
#include "game/flight/control_panel.h"
#include "game/flight/follow_target_camera.h"
#include "game/flight/helicopter_controller.h"
#include "game/flight/heli_rotor_controller.h"
#include "game/flight/hud_guide.h"
#include "game/flight/landing_aid.h"
#include "game/flight/rotate_tyres.h"
#include "game/flight/rotor_blur.h"
#include "game/flight/smooth_follow1.h"
#include "game/flight/sound_manager.h"
#include "game/flight/speedo_meter_working.h"
#include "platform/data/type_registry.h"

namespace sky {

void registerFlightTypes(TypeRegistry& registry) {
  registry.add<HelicopterController>("HelicopterController");
  registry.add<HeliRotorController>("HeliRotorController");
  registry.add<ControlPanel>("ControlPanel");
  registry.add<CameraController>("CameraController");
  registry.add<FollowTargetCamera>("FollowTargetCamera");
  registry.add<ChaseView>("ChaseView");
  registry.add<SmoothFollow1>("SmoothFollow1");
  registry.add<SpeedoMeterWorking>("SpeedoMeterWorking");
  registry.add<rotateTyres>("rotateTyres");
  registry.add<RotorBlur>("RotorBlur");
  registry.add<SoundManager>("SoundManager");
  registry.add<HudGuide>("HudGuide");
  registry.add<AltitudeReadout>("AltitudeReadout");
  registry.add<LandingAid>("LandingAid");
}

}  // namespace sky
