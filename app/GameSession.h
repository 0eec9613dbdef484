#pragma once
// What the `tintrail` program knows of the game: its types, its results, its summary
// fields and the autoplay bot.

#include "platform/app/App.h"

namespace tintrail {

/// The hooks that tie the game to the program loop.
platform::GameHooks MakeGameHooks();

}  // namespace tintrail
