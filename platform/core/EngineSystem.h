#pragma once
// A facility that takes part in the engine's frame: input, timers, physics, rendering.

namespace platform {

class Component;

/// Hooks of one frame, called in this order for every system in the order they were added:
///  OnFrameBegin, [per fixed step: OnFixedStepBegin, (FixedUpdate of components),
///  OnFixedStep, (destructions), OnFixedStepEnd], OnUpdateBegin, (Update of components),
///  OnAfterUpdate, (destructions, scene load), OnFrameEnd.
/// Common to all: called by `Engine::RunFrame` on the engine's thread, one at a time; a
/// system lives as long as its engine. A hook may add a system (it is called from the next
/// hook on) and may call component hooks; a destruction it requests takes effect at the end
/// of the phase, as for components.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// When: first in the frame, before the start pass; the clock already holds the frame's
  /// times. May: bring in what happened between frames (the pointer events of the frame,
  /// outside services' clocks); requests made between frames are applied right after.
  virtual void OnFrameBegin() {}
  /// When: at the opening of each fixed step, before its start pass and the FixedUpdate
  /// calls; `Time::deltaTime()` is the step. May: prepare what the step's FixedUpdate reads.
  virtual void OnFixedStepBegin() {}
  /// When: after the FixedUpdate calls of one step, before its destructions. Exists: every
  /// object as FixedUpdate left it. May: step the world (the physics step) and call the
  /// contact hooks; destructions requested then happen right after.
  virtual void OnFixedStep() {}
  /// When: last in each fixed step, after the step's destructions. May: settle what
  /// the step's destructions left.
  virtual void OnFixedStepEnd() {}
  /// When: after the fixed steps, before the update phase's start pass and the Update calls.
  virtual void OnUpdateBegin() {}
  /// When: after the Update calls, before the update phase's destructions and a requested
  /// scene load. May: run what is due on the frame's time (delayed calls and routines, which
  /// may change anything a component may).
  virtual void OnAfterUpdate() {}
  /// When: last in the frame, after a scene load. Exists: the frame's final state, every
  /// destruction applied. May: read the scene (rendering); it should change no game state,
  /// since nothing else of the frame runs after it.
  virtual void OnFrameEnd() {}
  /// When: inside a scene load, before the objects of the scene are destroyed. Exists: the
  /// whole old scene. May: drop what refers to it.
  virtual void OnSceneUnloading() {}
  /// When: inside a scene load, after the new scene was built and its objects ran Awake and
  /// OnEnable, before their Start. May: take what the new scene needs (a checkpoint of the
  /// store, say).
  virtual void OnSceneLoaded() {}
};

}  // namespace platform
