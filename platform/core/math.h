#pragma once
// Vectors, rotations and the small numeric helpers every script uses.
// Axes: x right, y up, z forward. Euler angles are degrees, composed as
// R = Ry(yaw) * Rx(pitch) * Rz(roll): positive pitch tips the nose down, positive yaw turns
// the nose right, positive roll lowers the left side. No helper here ever returns NaN.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

float clamp01(float v);
float clamp(float v, float lo, float hi);
// a + (b - a) * t with t clamped to 0..1.
float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
// Interpolates angles in degrees along the shorter way around the circle.
float lerpAngle(float a, float b, float t);
// Moves current towards target by at most maxStep, never overshooting.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxStep);
float length(const Vec3& v);

Quat identity();
Quat euler(float pitchDeg, float yawDeg, float rollDeg);
Quat euler(const Vec3& pitchYawRollDeg);
// (pitch, yaw, roll) in degrees, each in [0, 360).
Vec3 toEuler(const Quat& q);
// toEuler(q).y alone, without the pitch's and the roll's trigonometry.
float toEulerYaw(const Quat& q);
Quat angleAxis(float deg, const Vec3& axis);
// Rotation whose forward (z) looks along dir with the given up. A zero dir gives `fallback`;
// a dir parallel to up uses another up axis instead.
Quat lookRotation(const Vec3& dir, const Vec3& up = kUp, const Quat& fallback = Quat{1, 0, 0, 0});
// Spherical interpolation with t clamped to 0..1, well defined for equal or opposite rotations.
Quat slerp(const Quat& a, const Quat& b, float t);
// Inline: every moved object's world rotation goes through it.
inline Quat normalized(const Quat& q) {
  const float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (!(n > 1e-12f) || !std::isfinite(n)) return Quat{1.0f, 0.0f, 0.0f, 0.0f};
  return Quat{q.w / n, q.x / n, q.y / n, q.z / n};
}

// float -> int32 that saturates instead of overflowing; NaN gives 0. Truncates toward zero.
int32_t toIntSaturated(double v);
// a + b that saturates at the int32 range instead of overflowing.
int32_t addSaturated(int32_t a, int32_t b);

// A float's bits, for caches keyed on a value's exact bits (the web's standard library has
// no std::bit_cast yet).
inline uint32_t bitsOf(float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
// Equal bit for bit (a zero's sign and a NaN count), component by component: the value is
// often a copy just stored float by float, and reading it back in wider pieces (as a memcmp
// does) waits for those stores to land.
inline bool sameBits(float a, float b) { return bitsOf(a) == bitsOf(b); }
inline bool sameBits(const Vec3& a, const Vec3& b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}
inline bool sameBits(const Quat& a, const Quat& b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}

}  // namespace math
}  // namespace sky
