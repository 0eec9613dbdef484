#pragma once
// The user-interface facility: its registration and the frame's drawing.

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"

namespace platform {

/// Registers the interface components: "Canvas", "UIRect", "Text", "Image", "NoticeText",
/// "Slider", "Button".
void RegisterUi(Registry& registry);

/// Appends the drawing of every active canvas of `engine`'s scene to `list`, in sorting
/// order (see `Canvas::Paint`). The list is not cleared first. Screen pixels, origin
/// bottom-left; the renderer draws the list after the 3D scene.
void PaintCanvases(const Engine& engine, DrawList2D& list);

}  // namespace platform
