#include "platform/render/GlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/render/GlApi.h"
#include "platform/render/GlGpuCache.h"
#include "platform/render/GlPrograms.h"
#include "platform/render/GlReadback.h"
#include "platform/render/GlScenePasses.h"
#include "platform/render/GlUiPass.h"

namespace platform {

// The renderer's parts, each in its own file pair: the shader programs (GlPrograms), what
// stays on the GPU between frames (GlGpuCache), the 3D passes (GlScenePasses), the 2D pass
// (GlUiPass) and the read-back of screenshots (GlReadback). Declared in the order they are
// made, so they go in the reverse order.
struct GlRenderer::State {
  GlPrograms programs;
  GlScenePasses scene;
  GlUiPass ui;
  GlGpuCache gpu;
  std::string description;
};

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error, std::filesystem::path programCache) {
  auto fail = [error](std::string reason) -> std::unique_ptr<GlRenderer> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  // Without a current context GL calls have nothing to act on (and epoxy would abort).
  if (!SDL_GL_GetCurrentContext()) return fail("no current GL context (create one first, e.g. an OffscreenContext)");
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) return fail("the current GL context gives no version");
  auto state = std::make_unique<State>();
  const bool desktop = gl_api::IsDesktop();
  const int glVersion = gl_api::Version();
  if ((desktop && glVersion < 33) || (!desktop && glVersion < 30))
    return fail(std::string("GL 3.3 core or GLES 3.0 needed, the context has ") + version);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  state->description = std::string(version) + " / " + (renderer ? renderer : "unknown renderer");
  // Meshes and the UI are in nearly every frame and are built now, so a driver that cannot
  // build them fails here; particles and trails wait for their first draw (the driver's
  // compile is a good part of the time to the first frame).
  std::string reason;
  if (!state->programs.Create(desktop, glVersion, std::move(programCache), reason)) return fail(reason);
  state->scene.Create();
  state->ui.Create();
  state->gpu.Create();
  if (const GLenum problem = glGetError(); problem != GL_NO_ERROR)
    return fail("GL error " + std::to_string(problem) + " while setting up the renderer");
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
}

GlRenderer::GlRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defaulted here because unique_ptr needs the complete State to delete it.
GlRenderer::~GlRenderer() = default;

void GlRenderer::Draw(const RenderFrame& frame, RenderStats& stats) {
  State& s = *state_;
  s.gpu.BeginFrame();
  stats = {};
  const int width = std::max(frame.width, 1), height = std::max(frame.height, 1);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (frame.cameras.empty()) {
    glClearColor(frame.emptyColor.r, frame.emptyColor.g, frame.emptyColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  s.scene.UploadInstances(frame);
  for (const CameraPass& pass : frame.cameras) {
    s.scene.DrawPass(frame, pass, s.programs, s.gpu, stats);
    ++stats.cameras;
  }
  s.ui.Draw(frame, s.programs.ui, s.gpu, stats);
  glBindVertexArray(0);
  glUseProgram(0);
  s.gpu.EndFrame();
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int x, int y, int width, int height) const {
  return gl_readback::ReadPixels(x, y, width, height);
}

bool GlRenderer::SaveScreenshot(const std::string& path, int width, int height, std::string* error) const {
  return gl_readback::SaveScreenshot(path, width, height, error);
}

bool GlRenderer::SaveProgramCache(std::string* error) { return state_->programs.SaveCache(error); }

std::size_t GlRenderer::programsFromCache() const { return state_->programs.fromCache(); }

const std::string& GlRenderer::description() const { return state_->description; }
std::size_t GlRenderer::cachedMeshCount() const { return state_->gpu.meshCount(); }
std::size_t GlRenderer::cachedTextureCount() const { return state_->gpu.textureCount(); }

}  // namespace platform
