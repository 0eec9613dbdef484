/*
 * Reduces scene objects and keyed values to one running 64-bit hash. AddScene, AddInt and AddText
 * turn their input into text and pass it to Add, the one place that changes the value, so the
 * order of the calls matters. AddScene walks each root's tree through AddTree, parents before
 * children.
 */
#include "platform/app/StateHash.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// A coordinate in whole thousandths, as text.
std::string Thousandths(float value) {
  const double scaled = std::round(static_cast<double>(value) * 1000.0);
  // NaN and huge values are caught before the cast below, which is undefined for what a long long
  // cannot hold; its limit is about 9.2e18.
  if (std::isnan(scaled)) return "nan";
  if (std::fabs(scaled) > 1e18) return "inf";
  // A small negative value rounds to -0, which prints as the 0 it is.
  return std::to_string(static_cast<long long>(scaled));
}

// An inactive object leaves out its whole subtree. One path string is shared by the walk: each
// call adds its name and cuts it off again at the end, so the next sibling starts from the
// parent's path.
void AddTree(StateHash& hash, const GameObject& object, std::string& path) {
  if (!object.activeInHierarchy()) return;
  const std::size_t parentLength = path.size();
  if (!path.empty()) path += '/';
  path += object.name();
  const Vec3 p = object.transform()->position();
  hash.Add(path);
  hash.Add(" " + Thousandths(p.x) + " " + Thousandths(p.y) + " " + Thousandths(p.z) + "\n");
  const Transform& transform = *object.transform();
  for (int i = 0; i < transform.childCount(); ++i) AddTree(hash, *transform.GetChild(i)->gameObject(), path);
  path.resize(parentLength);
}

}  // namespace

void StateHash::Add(std::string_view bytes) {
  for (const char c : bytes) {
    // Without the cast, a byte from 0x80 up would be sign-extended where char is signed, and the
    // hash would differ between platforms.
    value_ ^= static_cast<unsigned char>(c);
    value_ *= kFnvPrime;
  }
}

void StateHash::AddScene(const Scene& scene) {
  std::string path;
  const Engine* engine = scene.engine();
  for (const GameObject* root : scene.GetRootGameObjects()) {
    // The engine's own screens (the pause, the settings) are not the game's state.
    if (engine && engine->IsKeptRunningWhilePaused(*root)) continue;
    AddTree(*this, *root, path);
  }
}

void StateHash::AddInt(std::string_view key, int value) {
  Add(key);
  Add("=" + std::to_string(value) + "\n");
}

void StateHash::AddText(std::string_view key, std::string_view value) {
  Add(key);
  Add("=\"");
  Add(value);
  Add("\"\n");
}

std::string StateHash::Hex() const {
  // Sixteen digits and the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
  return text;
}

}  // namespace platform
