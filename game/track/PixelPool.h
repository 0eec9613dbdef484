#pragma once
// The cubes of burst blocks, kept for the next bursts.

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace game {

class Pixel;

/// On an inactive object "PixelPool" of the running scene, made on first use. A cube whose
/// life is over is parked here, inactive and out of the physics world, and the next burst
/// takes it back instead of copying its template again: once the first blocks of a run have
/// burst, bursting makes no new objects. Parked cubes go with the scene.
class PixelPool : public platform::Component {
 public:
  /// Most cubes kept of one template; a cube retired beyond it is destroyed.
  static constexpr std::size_t kMostParked = 1024;

  /// The pool of `scene`, made there (on an inactive root object) when it has none.
  static PixelPool& Of(platform::Scene& scene);

  /// A cube of `cubeTemplate` under `container` at the local `position` and `rotation`: a
  /// parked cube of that template made as new, or a new copy. Either way it is active (as
  /// far as `container` is) and retires to this pool.
  platform::GameObject* Take(const platform::GameObject& cubeTemplate, platform::GameObject& container,
                             const platform::Vec3& position, const platform::Quat& rotation);
  /// Parks the cube of `pixel` for the next `Take` of its template (its pending calls are
  /// dropped and its break-up effect is destroyed), or destroys it when the pool is full.
  void Park(Pixel& pixel);
  /// Destroys every parked cube.
  void Clear();
  /// Cubes parked now, of every template.
  std::size_t parkedCount() const;

  static void Describe(platform::Fields<PixelPool>& f);

 private:
  struct Shelf {
    platform::ObjectId source;
    std::vector<platform::Ref<Pixel>> cubes;
  };
  Shelf& ShelfOf(platform::ObjectId source);

  std::vector<Shelf> shelves_;
};

}  // namespace game
