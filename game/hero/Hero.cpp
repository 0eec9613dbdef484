/*
 * Ties the hero components to the text names they are registered under, in one function that works
 * on the registry it is given and keeps no state of its own.
 */
#include "game/hero/Hero.h"

#include "game/hero/Body.h"
#include "game/hero/BombPoint.h"
#include "game/hero/BombRadius.h"
#include "game/hero/CameraFollow.h"
#include "game/hero/CameraShake.h"
#include "game/hero/Dead.h"
#include "game/hero/Exit.h"
#include "game/hero/FeverLook.h"
#include "game/hero/Follow.h"
#include "game/hero/HeroDestroy.h"
#include "game/hero/HeroSounds.h"
#include "game/hero/Indicator.h"
#include "game/hero/JumpPS.h"
#include "game/hero/Leg.h"
#include "game/hero/Piercer.h"
#include "game/hero/StayWithHero.h"
#include "game/hero/Target.h"
#include "game/hero/Trash.h"

namespace game::hero {

// Each name is a separate string, so renaming a class does not change its key, and a component
// added here needs both its include above and its own line below.
void Register(platform::Registry& registry) {
  registry.Add<Follow>("Follow");
  registry.Add<Indicator>("Indicator");
  registry.Add<Body>("Body");
  registry.Add<HeroSounds>("HeroSounds");
  registry.Add<Leg>("Leg");
  registry.Add<CameraFollow>("CameraFollow");
  registry.Add<FeverLook>("FeverLook");
  registry.Add<CameraShake>("CameraShake");
  registry.Add<HeroDestroy>("HeroDestroy");
  registry.Add<Target>("Target");
  registry.Add<Dead>("Dead");
  registry.Add<Exit>("Exit");
  registry.Add<Piercer>("Piercer");
  registry.Add<Trash>("Trash");
  registry.Add<BombRadius>("BombRadius");
  registry.Add<BombPoint>("BombPoint");
  registry.Add<JumpPS>("JumpPS");
  registry.Add<StayWithHero>("StayWithHero");
}

}  // namespace game::hero
