/*
 * Independent helpers that keep no state of their own and do not call one another. Missing
 * objects, empty lists and unreadable colour text give a null, a default or no action instead of
 * stopping the caller.
 */
#include "game/util/MyUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"

namespace game {

using platform::Log;
using platform::LogWarning;

std::vector<int> MyUtils::UniqueRandomInt(int _startIndex, int _length, bool _random) {
  std::vector<int> list;
  // In random order i only counts the values still to draw. A range of 2 to 5 yields 2, 3 and 4 in
  // either mode.
  for (int i = _startIndex; i < _length; ++i) {
    if (!_random) {
      list.push_back(i);
      continue;
    }
    // Redrawing ends because the list always lacks at least one value of the range here. The last
    // of n values takes about n draws on average, so large ranges get slow, and the varying number
    // of draws shifts later results of the shared generator.
    int value = platform::Random::Range(_startIndex, _length);
    while (std::find(list.begin(), list.end(), value) != list.end()) value = platform::Random::Range(_startIndex, _length);
    list.push_back(value);
  }
  return list;
}

platform::GameObject* MyUtils::CreateUtils(const platform::GameObject* _obj, const platform::Vec3& _pos,
                                           platform::GameObject* _objContainer, const platform::Quat& _angle) {
  if (!_obj) {
    LogWarning("CreateUtils: no template to create from");
    return nullptr;
  }
  if (!_objContainer) {
    LogWarning("CreateUtils: no container for \"" + _obj->name() + "\"");
    return nullptr;
  }
  platform::GameObject* created = platform::Instantiate(*_obj, _pos, _angle);
  // The clone already has its world pose; passing false would make the container reinterpret that
  // pose as a local one.
  if (created) created->transform()->SetParent(_objContainer->transform(), true);
  return created;
}

void MyUtils::DeleteChilds(platform::GameObject* _container, float _time) {
  if (!_container) return;
  const platform::Transform* t = _container->transform();
  // Walking by index relies on Destroy leaving the child list unchanged during the loop; a child
  // removed at once would shift the rest and some would be skipped.
  for (int i = 0; i < t->childCount(); ++i) platform::Destroy(t->GetChild(i)->gameObject(), _time);
}

platform::Rgba MyUtils::GetColorPrefs(const std::string& str_color) {
  std::string text = str_color;
  auto eraseAll = [&text](const std::string& what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what)) text.erase(at, what.size());
  };
  eraseAll("RGBA(");
  eraseAll(")");
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  std::size_t start = 0;
  for (int i = 0; i < 4 && start <= text.size(); ++i) {
    const auto comma = text.find(',', start);
    const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // One past the end stops the loop after the last piece. "1.000, 0.500" has 12 characters, so
    // start becomes 13 and the result is (1, 0.5, 0, 1).
    start = comma == std::string::npos ? text.size() + 1 : comma + 1;
    // Surrounding spaces are allowed; anything else that is not a whole number leaves the
    // channel as it was.
    const char* begin = piece.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // Also rejects "nan", "inf" and numbers too large for a float, which strtof accepts or turns
    // into infinity.
    if (end == begin || !std::isfinite(value)) continue;
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0') continue;
    // Stored without clamping, so a channel written as 255 stays 255.
    channels[i] = value;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

platform::Vec2 MyUtils::GetMidPoint(const std::vector<platform::Vec3>& _vert) {
  // Avoids dividing by a zero count below.
  if (_vert.empty()) return platform::Vec2(0.0f);
  platform::Vec2 sum(0.0f);
  // Height is ignored: (0, 5, 0) and (4, 9, 2) give (2, 1).
  for (const platform::Vec3& v : _vert) sum += platform::Vec2(v.x, v.z);
  return sum / static_cast<float>(_vert.size());
}

void MyUtils::printList(const std::vector<int>& _levels) {
  // An empty list still logs this line, as "0 =>".
  Log(std::to_string(_levels.size()) + " =>");
  for (int level : _levels) Log(std::to_string(level) + ".");
}

}  // namespace game
