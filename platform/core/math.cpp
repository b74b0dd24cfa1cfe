#include "platform/core/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace sky::math {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// fmod keeps the sign, so -90 stays -90 and becomes 270. A tiny negative angle plus 360 can round
// to exactly 360, which the last test turns into 0 to keep the range half open.
float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r = 0.0f;
  return r;
}
}  // namespace

float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

float clamp(float v, float lo, float hi) {
  if (!(v >= lo)) return lo;  // also catches NaN
  if (v > hi) return hi;
  return v;
}

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
  const float c = clamp01(t);
  return a + (b - a) * c;
}

// From 350 to 10 the raw difference of -340 becomes +20, so t = 0.5 gives 360. The result is not
// wrapped back into [0, 360).
float lerpAngle(float a, float b, float t) {
  float delta = std::fmod(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return a + delta * clamp01(t);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxStep) {
  const Vec3 d = target - current;
  const float dist = length(d);
  // The zero test matters when maxStep is negative: the first test then fails even at the target,
  // and the division below would be 0 / 0.
  if (dist <= maxStep || dist == 0.0f) return target;
  return current + d / dist * maxStep;
}

float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Quat identity() { return Quat{1.0f, 0.0f, 0.0f, 0.0f}; }

namespace {
// glm::angleAxis about a unit axis, without the sine and cosine for a zero angle: there
// cos is 1 and sin is the angle's own signed zero, so the parts come out bit for bit the same.
// Most euler calls turn about one axis only (a yaw, a pitch, a spinning rotor).
Quat turnAbout(float deg, const Vec3& unitAxis) {
  if (deg == 0.0f) return Quat{1.0f, unitAxis * deg};
  return glm::angleAxis(deg * kDegToRad, unitAxis);
}
}  // namespace

Quat euler(float pitchDeg, float yawDeg, float rollDeg) {
  const Quat qy = turnAbout(yawDeg, kUp);
  const Quat qx = turnAbout(pitchDeg, kRight);
  const Quat qz = turnAbout(rollDeg, kForward);
  return qy * qx * qz;
}

Quat euler(const Vec3& e) { return euler(e.x, e.y, e.z); }

namespace {
// The yaw of a rotation matrix in radians, as toEuler reads it.
float yawOfMatrix(const glm::mat3& m) {
  // glm is column major: m[col][row]. For R = Ry Rx Rz: R(1,2) = -sin(pitch).
  if (std::fabs(m[2][1]) < 0.9999f) return std::atan2(m[2][0], m[2][2]);
  // Looking straight up or down: fold roll into yaw.
  return std::atan2(-m[0][2], m[0][0]);
}
}  // namespace

Vec3 toEuler(const Quat& qIn) {
  const glm::mat3 m = glm::mat3_cast(normalized(qIn));
  const float r12 = m[2][1];
  const float pitch = std::asin(clamp(-r12, -1.0f, 1.0f));
  const float yaw = yawOfMatrix(m);
  const float roll = std::fabs(r12) < 0.9999f ? std::atan2(m[0][1], m[1][1]) : 0.0f;
  return {wrap360(pitch * kRadToDeg), wrap360(yaw * kRadToDeg), wrap360(roll * kRadToDeg)};
}

float toEulerYaw(const Quat& q) { return wrap360(yawOfMatrix(glm::mat3_cast(normalized(q))) * kRadToDeg); }

Quat angleAxis(float deg, const Vec3& axis) {
  const float len = length(axis);
  if (len == 0.0f || !std::isfinite(len)) return identity();
  return glm::angleAxis(deg * kDegToRad, axis / len);
}

Quat lookRotation(const Vec3& dirIn, const Vec3& upIn, const Quat& fallback) {
  const float len = length(dirIn);
  // Written as a negated comparison so that a NaN length also takes the fallback.
  if (!(len > 1e-6f) || !std::isfinite(len)) return fallback;
  const Vec3 f = dirIn / len;
  Vec3 up = upIn;
  if (!(length(up) > 1e-6f)) up = kUp;
  up = glm::normalize(up);
  if (std::fabs(glm::dot(f, up)) > 0.9999f) {
    // Straight along up: any perpendicular axis will do, pick one that keeps z sensible.
    up = std::fabs(f.z) < 0.9f ? kForward : kRight;
    // The sign flip keeps the right axis at +x both for straight up (up becomes -z) and straight
    // down (up stays +z).
    up = (f.y > 0.0f) ? -up : up;
  }
  // The order up x forward yields +x for y up and z forward. Only this product needs normalising,
  // since up may lean towards f; f and r are then perpendicular unit vectors.
  const Vec3 r = glm::normalize(glm::cross(up, f));
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return normalized(glm::quat_cast(m));
}

Quat slerp(const Quat& aIn, const Quat& bIn, float t) {
  const float c = clamp01(t);
  Quat a = normalized(aIn);
  Quat b = normalized(bIn);
  float d = glm::dot(a, b);
  // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
  if (d < 0.0f) {
    b = -b;
    d = -d;
  }
  if (d > 0.9995f) {
    // Nearly equal: a normalised linear blend is exact enough and never divides by zero.
    return normalized(Quat{a.w + (b.w - a.w) * c, a.x + (b.x - a.x) * c, a.y + (b.y - a.y) * c,
                           a.z + (b.z - a.z) * c});
  }
  const float theta = std::acos(clamp(d, -1.0f, 1.0f));
  const float s = std::sin(theta);
  const float wa = std::sin((1.0f - c) * theta) / s;
  const float wb = std::sin(c * theta) / s;
  return normalized(Quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb,
                         a.z * wa + b.z * wb});
}

int32_t toIntSaturated(double v) {
  // NaN fails both range tests below and would reach the cast, which is undefined for values
  // outside int32.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t addSaturated(int32_t a, int32_t b) {
  const int64_t s = static_cast<int64_t>(a) + static_cast<int64_t>(b);
  return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace sky::math
