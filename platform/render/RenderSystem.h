#pragma once
// The engine's rendering step: at the end of each frame it gathers cameras, lights,
// renderers, trails, particles and the UI's drawing, and hands them to a backend.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/DrawnPoses.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"

namespace platform {

class Camera;
class Component;
class Engine;
class Light;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

/// Joins the frame as a system (`RenderSystem::Of(engine)`, added by the first renderer,
/// camera or light that is enabled). Headless (no backend) it keeps the scene side going:
/// trails record their points after Update; nothing is drawn, and `stats()` stay zero.
/// With a backend, `OnFrameEnd` calls the UI painters, builds the frame and draws it.
///
/// What moves in fixed steps is drawn between its step poses (`drawnPoses()`): cameras,
/// mesh renderers, trails and particles in their object's space all take the drawn poses.
///
/// Cameras: every enabled camera on an active object renders, in order of `depth` (lower
/// first; equal depths in the order they were enabled). The first camera clears colour and
/// depth with its background colour; each later one clears depth only, drawing over it.
class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// The render system of `engine`, added on first use.
  static RenderSystem& Of(Engine& engine);
  /// The render system of `component`'s engine, added on first use; null for template objects.
  static RenderSystem* For(const Component& component);

  /// Draws with `backend` from the next frame end (not owned; null: headless).
  void SetBackend(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* backend() const { return backend_; }

  /// The 2D list of this frame: anything added before the frame ends is drawn over the 3D
  /// scene. Cleared at the start of every frame.
  DrawList2D& ui() { return ui_; }
  /// A painter's contract. When: at the frame end (`OnFrameEnd`, only with a backend) or in
  /// `PaintUi`, before the frame is built and drawn, painters in the order they were added.
  /// Exists: the frame's final scene, every destruction and the scene load applied; `list` is
  /// `ui()`, holding what was added during the frame and by the painters before. May: append
  /// to `list`; it must not change the scene (nothing of the frame runs after it). Adding
  /// returns a number for `RemoveUiPainter`.
  using UiPainter = std::function<void(DrawList2D& list)>;
  std::uint64_t AddUiPainter(UiPainter painter);
  void RemoveUiPainter(std::uint64_t painter);
  /// Runs every painter into `ui()` now (the frame end does this itself when drawing).
  void PaintUi();

  /// Where things are drawn: blended between fixed steps (see `DrawnPoses`).
  DrawnPoses& drawnPoses() { return drawn_; }
  const DrawnPoses& drawnPoses() const { return drawn_; }

  /// Ambient light and fog of this engine.
  RenderSettings& settings() { return settings_; }
  /// Counts of the last frame drawn (zero while headless).
  const RenderStats& stats() const { return stats_; }

  /// Draws the scene as it stands now, outside a frame, as a frame's end would (the UI list
  /// painted afresh): a picture of the state a run ended in. Nothing without a backend.
  void DrawNow();

  /// Fills `frame` with what the scene would draw now at the screen size (`Screen`), with
  /// `ui()` as its UI. Used by the frame end; tests read it without a backend.
  void BuildFrame(RenderFrame& frame);

  /// Enabled cameras on active objects, in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  /// Enabled mesh renderers on active objects.
  std::size_t rendererCount() const { return renderers_.size(); }

  void OnFrameBegin() override;
  void OnFixedStepEnd() override;
  void OnAfterUpdate() override;
  void OnFrameEnd() override;

  // ---- Called by the components as they are enabled and disabled. ----
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(TrailRenderer& trail);
  void Remove(TrailRenderer& trail);
  void Add(ParticleSystem& particles);
  void Remove(ParticleSystem& particles);

 private:
  template <class T> static void AddSlotted(std::vector<T*>& list, T& item);
  template <class T> static void RemoveSlotted(std::vector<T*>& list, T& item);
  void BuildCameraPass(const Camera& camera, bool first, RenderFrame& frame);

  Engine& engine_;
  RenderBackend* backend_ = nullptr;
  RenderSettings settings_;
  DrawnPoses drawn_;
  RenderStats stats_;
  DrawList2D ui_;
  std::vector<std::pair<std::uint64_t, UiPainter>> painters_;
  std::uint64_t nextPainter_ = 1;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<TrailRenderer*> trails_;
  std::vector<ParticleSystem*> particleSystems_;
  RenderFrame frame_;
  // Scratch of BuildCameraPass, kept to avoid reallocating every frame.
  struct SortItem {
    std::uint64_t key;
    float distance;  // opaque: to the box's closest point; transparent: of its centre along the view
    std::uint32_t instance;
    const Mesh* mesh;
    MaterialShader shader;
  };
  std::vector<SortItem> sortScratch_;
  std::vector<MeshInstance> instanceScratch_;
  std::vector<std::pair<float, std::size_t>> batchOrder_;
  std::vector<MeshBatch> batchScratch_;
};

}  // namespace platform
