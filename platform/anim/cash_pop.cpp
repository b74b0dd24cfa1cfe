/*
 * Builds a "+amount" out of small box meshes, one for each lit segment, and animates it until it
 * destroys itself. spawn makes a root holding the component, with the children "Glyphs" and
 * "Sparkle"; onFrame looks both up again by those names, so a rename has to be made in both
 * places. The root carries the position and the turn to the camera, while only the glyphs are
 * scaled, which leaves the sparkles at their own size.
 */
#include "platform/anim/cash_pop.h"

#include <algorithm>

#include "platform/anim/particle_effect.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/data/field_codecs.h"
#include "platform/look/camera.h"
#include "platform/look/mesh_look.h"

namespace sky {

namespace {

// The marking yellow of docs/ART.md, glowing.
constexpr Color kGold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kSparkle{1.0f, 0.843f, 0.478f, 1.0f};
constexpr float kDigitW = 0.5f;
constexpr float kDigitH = 0.9f;
constexpr float kStroke = 0.12f;
constexpr float kGap = 0.18f;

// Segment a..g: centre and size in a digit's box (origin at its centre).
struct Segment {
  Vec3 at;
  Vec3 size;
};
// Entry s is lit by bit 1 << s, so the order here must match the bit values in segmentsOf. '1' is
// 0x06, bits 1 and 2: the two right-hand bars.
const Segment kSegments[8] = {
    {{0.0f, kDigitH / 2, 0.0f}, {kDigitW, kStroke, kStroke}},             // a top
    {{kDigitW / 2, kDigitH / 4, 0.0f}, {kStroke, kDigitH / 2, kStroke}},  // b upper right
    {{kDigitW / 2, -kDigitH / 4, 0.0f}, {kStroke, kDigitH / 2, kStroke}}, // c lower right
    {{0.0f, -kDigitH / 2, 0.0f}, {kDigitW, kStroke, kStroke}},            // d bottom
    {{-kDigitW / 2, -kDigitH / 4, 0.0f}, {kStroke, kDigitH / 2, kStroke}},// e lower left
    {{-kDigitW / 2, kDigitH / 4, 0.0f}, {kStroke, kDigitH / 2, kStroke}}, // f upper left
    {{0.0f, 0.0f, 0.0f}, {kDigitW, kStroke, kStroke}},                    // g middle
    {{0.0f, 0.0f, 0.0f}, {kStroke, kDigitW, kStroke}},                    // the plus's upright
};
// Digits use bits 0 to 6 only; bit 7 belongs to the plus, which is why spawn tests eight bits.
constexpr unsigned kPlusBits = (1u << 6) | (1u << 7);

}  // namespace

unsigned CashPop::segmentsOf(char c) {
  // a=1 b=2 c=4 d=8 e=16 f=32 g=64
  static constexpr unsigned kDigits[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  // '2' gives 0x5b = 64 + 16 + 8 + 2 + 1: segments g, e, d, b and a.
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  if (c == '+') return kPlusBits;
  return 0;
}

SceneObject* CashPop::spawn(Scene& scene, const Vec3& at, int amount) {
  SceneObject* root = scene.create("CashPop");
  root->setPosition(at);
  root->addComponent<CashPop>();
  std::string text = std::to_string(amount);
  text.insert(text.begin(), '+');
  SceneObject* glyphs = scene.create("Glyphs", root);
  const float step = kDigitW + kGap;
  // Centres the row on the root: "+500" has four characters 0.68 apart, so they stand at -1.02,
  // -0.34, 0.34 and 1.02.
  const float left = -0.5f * step * static_cast<float>(text.size() - 1);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned bits = segmentsOf(text[i]);
    const Vec3 centre{left + step * static_cast<float>(i), 0.0f, 0.0f};
    for (int s = 0; s < 8; ++s) {
      if ((bits & (1u << s)) == 0) continue;
      SceneObject* seg = scene.create("Segment", glyphs);
      seg->setLocalPosition(centre + kSegments[s].at);
      auto* look = seg->addComponent<MeshLook>();
      look->size = kSegments[s].size;
      look->color = kGold;
      look->setEmissive(kGold);
    }
  }
  SceneObject* sparkle = scene.create("Sparkle", root);
  sparkle->setLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // upwards
  auto* burst = sparkle->addComponent<ParticleEffect>();
  burst->rate = 80.0f;
  burst->lifetime = 0.35f;
  burst->speed = 3.0f;
  burst->size = 0.15f;
  burst->color = kSparkle;
  return root;
}

void CashPop::onFrame() {
  SceneObject& self = object();
  const float dt = time().unscaledDeltaTime();
  age_ += dt;
  // A lifetime of zero also ends here, before it can be a divisor below.
  if (age_ >= lifetime) {
    self.destroy();
    return;
  }
  self.setPosition(self.position() + Vec3{0.0f, riseSpeed * dt, 0.0f});
  // Taking over the camera's own rotation keeps the row of digits parallel to the screen.
  if (const Camera* cam = activeCamera(*self.scene())) self.setRotation(cam->object().rotation());
  // Full size for the first half, then shrinking to nothing; the sparkles stop half way.
  const float left = std::clamp((lifetime - age_) / (0.5f * lifetime), 0.0f, 1.0f);
  // With a lifetime of 0.5 the scale is 1 up to age 0.25, then 0.4 at age 0.4.
  if (SceneObject* glyphs = self.findChild("Glyphs")) glyphs->setLocalScale({left, left, left});
  if (left < 1.0f) {
    if (SceneObject* s = self.findChild("Sparkle")) {
      if (auto* p = s->getComponent<ParticleEffect>()) p->stop();
    }
  }
}

void CashPop::reflect(TypeBuilder<CashPop>& t) {
  t.field("lifetime", &CashPop::lifetime).field("riseSpeed", &CashPop::riseSpeed);
}

}  // namespace sky
