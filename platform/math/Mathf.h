#pragma once
// Scalar and vector helpers with the engine's conventions: angles in degrees, Euler angles
// applied z, then x, then y (rotation = Ry * Rx * Rz), read back in [0, 360).

#include "platform/math/Types.h"

namespace platform {

/// Clamps `value` into [lo, hi].
float Clamp(float value, float lo, float hi);
/// Clamps `value` into 0..1.
float Clamp01(float value);

/// Moves `current` towards `target` by at most `maxDelta` (never past the target; a negative
/// `maxDelta` moves away).
float MoveTowards(float current, float target, float maxDelta);
/// Moves `current` towards `target` by at most `maxDistance` world units, never past it.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

/// Linear interpolation; `t` is clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Rgba Lerp(const Rgba& a, const Rgba& b, float t);
/// Spherical interpolation of rotations along the shorter arc; `t` is clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Spherical interpolation of directions (angle and length interpolated); `t` clamped to 0..1.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);

/// Distance between two points, world units.
float Distance(const Vec3& a, const Vec3& b);
/// True when `a` and `b` differ by less than a small relative tolerance.
bool Approximately(float a, float b);
/// `t` wrapped into [0, length).
float Repeat(float t, float length);
/// Shortest signed difference between two angles, degrees in (-180, 180].
float DeltaAngle(float current, float target);

/// The rotation of Euler angles in degrees: z first, then x, then y.
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);
/// The Euler angles of a rotation, each in [0, 360); inverse of `Euler` up to equivalence.
Vec3 ToEuler(const Quat& rotation);
/// A rotation of `degrees` about `axis` (need not be unit length).
Quat AngleAxis(float degrees, const Vec3& axis);
/// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
/// A zero `forward` gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// The identity rotation.
Quat Identity();
/// Angle between two rotations, degrees in [0, 180].
float Angle(const Quat& a, const Quat& b);

}  // namespace platform
