#pragma once
// EngineService: a part of the engine with frame calls (input, UI layer, physics world, sound
// mixer, store, ad sandbox, renderer). On its own so that a service's header, which scripts
// include, need not bring in the whole Engine.
namespace sky {

class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void beginFrame() {}
  virtual void physicsStep(float /*dt*/) {}
  virtual void render() {}
  virtual void endFrame() {}
  // A scene was replaced (after the new scene's onCreate/onEnable ran).
  virtual void sceneLoaded(int /*index*/) {}
  // The window or page lost or got back the player's attention (Engine::setFocus).
  virtual void focusChanged(bool /*focused*/) {}
};

}  // namespace sky
