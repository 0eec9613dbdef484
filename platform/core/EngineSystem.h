#pragma once
// A facility that takes part in the engine's frame: input, timers, physics, rendering.

namespace platform {

class Component;

/// Hooks of one frame, called in this order for every system in the order they were added:
///  OnFrameBegin, [per fixed step: OnFixedStepBegin, (FixedUpdate of components),
///  OnFixedStep, (destructions), OnFixedStepEnd], OnUpdateBegin, (Update of components),
///  OnAfterUpdate, (destructions, scene load), OnFrameEnd.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Before anything of the frame (input events of the frame are applied here).
  virtual void OnFrameBegin() {}
  /// Before the FixedUpdate calls of one fixed step.
  virtual void OnFixedStepBegin() {}
  /// After the FixedUpdate calls of one step (the physics step and its contact events).
  virtual void OnFixedStep() {}
  /// After the destructions requested during the step.
  virtual void OnFixedStepEnd() {}
  /// Before the Update calls.
  virtual void OnUpdateBegin() {}
  /// After the Update calls (delayed calls and routines that are due).
  virtual void OnAfterUpdate() {}
  /// Last in the frame, after a scene load (rendering).
  virtual void OnFrameEnd() {}
  /// Before the objects of the scene are destroyed by a scene load.
  virtual void OnSceneUnloading() {}
  /// After a new scene was built and its objects ran Awake and OnEnable.
  virtual void OnSceneLoaded() {}
};

}  // namespace platform
