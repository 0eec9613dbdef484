/*
 * Start measures the curve, CreatePathItems walks it in strides of `step`, and CreateItems places
 * one copy of the template with the curve's position and rotation at that distance. The walk is
 * made once, so later changes to the curve or the spacing have no effect here.
 */
#include "game/track/CoinPath.h"

#include <string>

#include "game/util/MyUtils.h"
#include "platform/core/Log.h"
#include "platform/paths/PathComponent.h"

namespace game {

void CoinPath::Describe(platform::Fields<CoinPath>& f) {
  f.Field("pathCreater", &CoinPath::pathCreater)
      .Field("prefItem", &CoinPath::prefItem)
      .Field("contItem", &CoinPath::contItem)
      .Field("step", &CoinPath::step)
      .Min(1);
}

void CoinPath::Start() {
  platform::PathComponent* curve = pathCreater.Get();
  plength = curve ? curve->path().length() : 0.0f;
  CreatePathItems();
}

void CoinPath::CreatePathItems() {
  // Written as a negation so that a NaN length is refused too.
  if (!(plength > 0.0f)) return;
  if (step < 1) {
    // The loop below would never leave its first distance.
    platform::LogWarning("CoinPath on \"" + name() + "\": step " + std::to_string(step) + " is below 1; no coins are laid");
    return;
  }
  if (!pathCreater || !prefItem || !contItem) {
    platform::LogWarning("CoinPath on \"" + name() + "\": no " + std::string(!pathCreater ? "curve (pathCreater)" : !prefItem ? "coin template (prefItem)" : "coin container (contItem)") +
                  "; no coins are laid");
    return;
  }
  const platform::VertexPath& path = pathCreater->path();
  // A length of 25 with step 10 gives coins at 0, 10 and 20; a length of 20 gives none at its end.
  for (float s = 0.0f; s < plength; s += static_cast<float>(step)) {
    CreateItems(path.GetPointAtDistance(s), path.GetRotationAtDistance(s));
  }
}

void CoinPath::CreateItems(const platform::Vec3& _pos, const platform::Quat& _rot) {
  MyUtils::CreateUtils(prefItem.Get(), _pos, contItem.Get(), _rot);
}

}  // namespace game
