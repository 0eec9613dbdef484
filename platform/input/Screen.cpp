/*
 * Keeps one process-wide screen size whose sides never drop below 1, so dividing by either is
 * defined.
 */
#include "platform/input/Screen.h"

#include <algorithm>

namespace platform {
namespace {
int g_width = 540;
int g_height = 960;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
  g_width = std::max(1, width);
  g_height = std::max(1, height);
}

}  // namespace platform
