// The floor for the first frame: SDL2 and GL only, nothing of the engine. Opens the window
// `tintrail` opens (540 x 960 points, centred, resizable, HiDPI-aware, an OpenGL 3.3 core
// context with double buffering, a 24-bit depth and an 8-bit stencil buffer, vsync asked
// for), clears it to the colour of the game's sky, swaps once and prints
// "First frame drawn N ms after start", counted like the game's own line from the process's
// start as the kernel records it. scripts/first-frame runs it alternately with `tintrail`.
//
// `--check` also reads the drawn pixels and the context back and prints what it got, to show
// that the window and the frame are what is claimed.

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// GL entry points, taken through SDL so the program needs no loader library.
using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned int);
using ViewportFn = void (*)(int, int, int, int);
using ReadPixelsFn = void (*)(int, int, int, int, unsigned int, unsigned int, void*);
using GetStringFn = const unsigned char* (*)(unsigned int);
using FinishFn = void (*)();
constexpr unsigned int kColorBufferBit = 0x4000, kDepthBufferBit = 0x100, kStencilBufferBit = 0x400;
constexpr unsigned int kRgba = 0x1908, kUnsignedByte = 0x1401, kVersion = 0x1F02, kRenderer = 0x1F01;

// Seconds since the process started: the kernel's start time (clock ticks on the boot clock).
double SecondsSinceStart() {
  std::FILE* file = std::fopen("/proc/self/stat", "r");
  if (!file) return -1.0;
  char text[1024] = {};
  const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[n] = '\0';
  const char* at = std::strrchr(text, ')');
  unsigned long long start = 0;
  if (!at || std::sscanf(at + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                         &start) != 1)
    return -1.0;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
         static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int Fail(const char* what) {
  std::fprintf(stderr, "first_frame_bare: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("SDL_InitSubSystem");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow("Tintrail", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return Fail("SDL_CreateWindow");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("SDL_GL_CreateContext");
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(1);

  const auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  const auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  const auto viewport = reinterpret_cast<ViewportFn>(SDL_GL_GetProcAddress("glViewport"));
  if (!clearColor || !clear || !viewport) return Fail("GL entry points");
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  viewport(0, 0, width, height);
  clearColor(0.42f, 0.68f, 0.95f, 1.0f);
  clear(kColorBufferBit | kDepthBufferBit | kStencilBufferBit);
  unsigned char pixel[4] = {};
  if (check) {
    reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"))();
    reinterpret_cast<ReadPixelsFn>(SDL_GL_GetProcAddress("glReadPixels"))(width / 2, height / 2, 1, 1, kRgba, kUnsignedByte, pixel);
  }
  SDL_GL_SwapWindow(window);
  const double seconds = SecondsSinceStart();
  std::printf("First frame drawn %d ms after start\n", static_cast<int>(seconds * 1000.0));
  if (check) {
    const auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    int major = 0, minor = 0, profile = 0, depth = 0, stencil = 0, doubled = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubled);
    int shownW = 0, shownH = 0;
    SDL_GetWindowSize(window, &shownW, &shownH);
    std::printf("window %dx%d points, drawable %dx%d pixels, shown %s\n", shownW, shownH, width, height,
                (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) ? "yes" : "no");
    std::printf("context %d.%d %s, depth %d, stencil %d, double-buffered %d, swap interval %d\n", major, minor,
                profile == SDL_GL_CONTEXT_PROFILE_CORE ? "core" : "not core", depth, stencil, doubled,
                SDL_GL_GetSwapInterval());
    std::printf("GL %s / %s\n", getString(kVersion), getString(kRenderer));
    std::printf("centre pixel before the swap: %d %d %d %d (expected 107 173 242 255)\n", pixel[0], pixel[1], pixel[2],
                pixel[3]);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
