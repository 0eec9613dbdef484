#pragma once
// A fingerprint of the game's state at the end of a run, to tell two runs apart.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Scene;

/// A 64-bit FNV-1a hash of texts fed to it in order. A run's fingerprint is its active scene
/// objects then its progress: two runs of the same build, seed and input give the same value
/// on any machine; any difference in what was placed where, or in the progress stored,
/// changes it (bar a hash collision).
class StateHash {
 public:
  /// Feeds `bytes` as they are.
  void Add(std::string_view bytes);
  /// Feeds every object of `scene` active in the hierarchy, depth first from the roots in
  /// creation order, children in their order: a line "<path> <x> <y> <z>\n" each, the path the
  /// names from the root joined by "/", the world position in whole thousandths of a world unit
  /// (rounded to nearest; "nan" or "inf" for a coordinate that is not a number or is beyond
  /// 10^15 units). The engine's own screens (the trees its pause keeps running) are left out.
  void AddScene(const Scene& scene);
  /// Feeds "<key>=<value>\n" for an integer.
  void AddInt(std::string_view key, int value);
  /// Feeds "<key>=\"<value>\"\n" for a text.
  void AddText(std::string_view key, std::string_view value);

  /// The hash of everything fed so far (of nothing: the FNV-1a offset basis).
  std::uint64_t value() const { return value_; }
  /// The value as 16 lowercase hexadecimal digits.
  std::string Hex() const;

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace platform
