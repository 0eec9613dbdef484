#include "game/track/PipePath.h"

#include "game/util/MyUtils.h"
#include "platform/core/Log.h"
#include "platform/paths/PathComponent.h"

namespace game {

namespace {

// Pieces are laid every this many world units, the last at 194: 98 pieces whatever the
// curve's length (a shorter curve wraps around to its start).
constexpr float kPieceSpacing = 2.0f;
constexpr int kPieces = 98;

}  // namespace

void PipePath::Describe(platform::Fields<PipePath>& f) {
  f.Field("pathCreater", &PipePath::pathCreater)
      .Field("prefItem", &PipePath::prefItem)
      .Field("contItem", &PipePath::contItem);
}

void PipePath::Start() { CreatePathItems(); }

void PipePath::CreatePathItems() {
  platform::PathComponent* curve = pathCreater.Get();
  if (!curve || !prefItem || !contItem) {
    platform::LogWarning("PipePath on \"" + name() + "\": no " +
                  std::string(!curve ? "curve (pathCreater)" : !prefItem ? "piece template (prefItem)" : "piece container (contItem)") +
                  "; no pipe is laid");
    return;
  }
  for (int i = 0; i < kPieces; ++i) {
    const float d = kPieceSpacing * static_cast<float>(i);
    const platform::VertexPath& path = curve->path();
    CreateItems(path.GetPointAtDistance(d), path.GetRotationAtDistance(d));
  }
}

void PipePath::CreateItems(const platform::Vec3& _pos, const platform::Quat& _rot) {
  MyUtils::CreateUtils(prefItem.Get(), _pos, contItem.Get(), _rot);
}

}  // namespace game
