/*
 * Enters the track's component classes in the engine's registry, each under a text equal to its
 * class name. When reached through the registerTypes hook, it runs before RunApp's start-up thread
 * begins, which relies on the registry being complete.
 */
#include "game/track/Track.h"

#include "game/track/Coin.h"
#include "game/track/CoinPath.h"
#include "game/track/Follower.h"
#include "game/track/Ground.h"
#include "game/track/GroupPixelPath.h"
#include "game/track/ItemPixels.h"
#include "game/track/ItemRow.h"
#include "game/track/Jump.h"
#include "game/track/JumpIcon.h"
#include "game/track/PipePath.h"
#include "game/track/Pivot.h"
#include "game/track/Pixel.h"
#include "game/track/PixelPath.h"
#include "game/track/PixelPool.h"
#include "game/track/Rotate.h"
#include "game/track/RotateFlareHolder.h"
#include "game/track/SizeRect.h"

namespace game::track {

void Register(platform::Registry& registry) {
  registry.Add<GroupPixelPath>("GroupPixelPath");
  registry.Add<PixelPath>("PixelPath");
  registry.Add<ItemPixels>("ItemPixels");
  registry.Add<SizeRect>("SizeRect");
  registry.Add<Pixel>("Pixel");
  // PixelPool::Of also adds this one from code, when no root object of the scene carries a pool.
  registry.Add<PixelPool>("PixelPool");
  registry.Add<Ground>("Ground");
  registry.Add<Jump>("Jump");
  registry.Add<JumpIcon>("JumpIcon");
  registry.Add<PipePath>("PipePath");
  registry.Add<CoinPath>("CoinPath");
  registry.Add<Coin>("Coin");
  registry.Add<Follower>("Follower");
  registry.Add<ItemRow>("ItemRow");
  registry.Add<Rotate>("Rotate");
  registry.Add<Pivot>("Pivot");
  registry.Add<RotateFlareHolder>("RotateFlareHolder");
}

}  // namespace game::track
