#pragma once
// Helpers many components share: integer lists, object creation under a container, delayed
// deletion of children, colour texts, mid points and list dumps.

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Types.h"

namespace game {

/// Stateless helpers; never instantiated.
class MyUtils {
 public:
  MyUtils() = delete;

  /// Every integer of [_startIndex, _length) exactly once (`_length` is the exclusive end,
  /// not a count): ascending when `_random` is false, in a uniformly random order drawn from
  /// the engine's generator by rejection when true. Empty when `_startIndex >= _length`.
  static std::vector<int> UniqueRandomInt(int _startIndex, int _length, bool _random);

  /// A new scene object from `_obj` at world position `_pos` and rotation `_angle`, made a
  /// child of `_objContainer` keeping that world pose. Null (with a log line) when the
  /// template or the container is missing.
  static platform::GameObject* CreateUtils(const platform::GameObject* _obj, const platform::Vec3& _pos,
                                           platform::GameObject* _objContainer, const platform::Quat& _angle);

  /// Requests destruction of every direct child of `_container` after `_time` seconds.
  static void DeleteChilds(platform::GameObject* _container, float _time);

  /// Reads a colour from text such as "RGBA(1.000, 0.500, 0.000, 1.000)": "RGBA(" and ")"
  /// are removed, the rest split at commas, and up to four numbers fill r, g, b, a over
  /// opaque black. A piece that is not a number leaves its channel at the default.
  static platform::Rgba GetColorPrefs(const std::string& str_color);

  /// The mean of the points' x and z as (x, z); (0, 0) for an empty list.
  static platform::Vec2 GetMidPoint(const std::vector<platform::Vec3>& _vert);

  /// Logs the count followed by " =>", then each element followed by ".", one line each.
  static void printList(const std::vector<int>& _levels);
};

}  // namespace game
