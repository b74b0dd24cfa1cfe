#include "platform/look/bus_look.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/data/field_codecs.h"
#include "platform/look/mesh_look.h"

namespace sky {

namespace {

constexpr Color rgb(uint32_t hex, float alpha = 1.0f) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

// docs/ART.md's glass, road grey for rubber and metal, pavement for the hubs, the sun's light
// for the headlamps and the marking yellow for the destination sign.
constexpr Color kGlass = rgb(0x6d8fb0);
constexpr Color kDark = rgb(0x4a4e57);
constexpr Color kHub = rgb(0xc9c4ba);
constexpr Color kLamp = rgb(0xfff3d6);
constexpr Color kSign = rgb(0xffcc33);
constexpr Color kBladeBlur = rgb(0x5f6b78, 0.3f);

constexpr Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The roundbox's rounding, as a share of each side (the renderer's unit mesh).
constexpr float kRound = 0.1f;

struct Builder {
  Scene& scene;

  SceneObject* part(SceneObject* parent, const char* name, Vec3 at, MeshShape shape, Vec3 size,
                    const Color& colour, Vec3 euler = Vec3{0.0f}) const {
    SceneObject* o = scene.create(name, parent);
    o->setLocalPosition(at);
    if (euler != Vec3{0.0f}) o->setLocalEulerAngles(euler);
    auto* look = o->addComponent<MeshLook>();
    look->shape = shape;
    look->size = size;
    look->color = colour;
    return o;
  }
  SceneObject* lamp(SceneObject* parent, const char* name, Vec3 at, Vec3 size, const Color& colour,
                    Vec3 euler = Vec3{0.0f}) const {
    SceneObject* o = part(parent, name, at, MeshShape::Cylinder, size, colour, euler);
    o->getComponent<MeshLook>()->setEmissive(scaled(colour, 0.8f));
    return o;
  }
};

// One row of side windows: its bottom and top.
struct Row {
  float bottom, top;
};

std::vector<Row> windowRows(float h, int decks) {
  if (decks <= 1) return {{-0.05f * h, 0.38f * h}};
  return {{-0.25f * h, -0.01f * h}, {0.14f * h, 0.38f * h}};
}

// The blades of a rotor about its own spin axis, with the see-through disc its blur shows.
// spinY: the main rotor (spins about y, blades in x-z); otherwise the tail rotor (about z).
void buildRotor(const Builder& b, SceneObject* rotor, int count, float radius, float hubSize, bool spinY,
                const Color& tips) {
  b.part(rotor, "Hub", {}, MeshShape::Sphere, {hubSize, hubSize * 0.6f, hubSize}, kDark);
  SceneObject* set = b.scene.create("Blades", rotor);
  const float chord = spinY ? 0.34f : 0.18f;
  for (int k = 0; k < count; ++k) {
    const float a = 360.0f * static_cast<float>(k) / static_cast<float>(count);
    const Vec3 euler = spinY ? Vec3{0.0f, a, 0.0f} : Vec3{0.0f, 0.0f, a};
    const Quat q = math::euler(euler);
    const Vec3 along = spinY ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 size = spinY ? Vec3{chord, 0.06f, radius * 0.96f} : Vec3{chord, radius * 0.96f, 0.05f};
    b.part(set, "Blade", q * (along * (radius * 0.5f)), MeshShape::Box, size, kDark, euler);
    const Vec3 tipSize = spinY ? Vec3{chord + 0.02f, 0.07f, radius * 0.12f} : Vec3{chord + 0.02f, radius * 0.12f, 0.06f};
    b.part(set, "Tip", q * (along * (radius * 0.9f)), MeshShape::Box, tipSize, tips, euler);
  }
  SceneObject* blur = b.part(rotor, "Blur", {}, MeshShape::Cylinder, {radius * 2.0f, 0.03f, radius * 2.0f},
                             kBladeBlur, spinY ? Vec3{0.0f} : Vec3{90.0f, 0.0f, 0.0f});
  blur->setActive(false);
}

}  // namespace

void BusLook::onCreate() {
  if (built_) return;
  built_ = true;
  Scene* scene = object().scene();
  if (scene == nullptr) return;
  const Builder b{*scene};
  SceneObject& bus = object();
  // Figures a scene could get wrong are kept where a body can still be built from them.
  const float w = std::max(width, 1.0f), h = std::max(height, 1.0f), len = std::max(length, 3.0f);
  const float nose = std::clamp(bonnet, 0.0f, len * 0.3f);
  const int deckCount = std::clamp(decks, 1, 2);
  const int panes = std::clamp(windows, 1, 12);
  const float cab = len - nose;                 // the body behind the bonnet
  const float front = len * 0.5f - nose, rear = -len * 0.5f;
  const float flatZ = cab * kRound + 0.15f;     // the sides are flat this far in from each end
  const std::vector<Row> rows = windowRows(h, deckCount);

  SceneObject* shell = scene->create("Shell", &bus);
  b.part(shell, "Body", {0.0f, 0.0f, -nose * 0.5f}, MeshShape::RoundBox, {w, h, cab}, livery);
  b.part(shell, "Band", {0.0f, rows[0].bottom - 0.2f, -nose * 0.5f}, MeshShape::RoundBox, {w + 0.04f, 0.22f, cab - 0.02f},
         trim);
  b.part(shell, "Roof", {0.0f, h * 0.5f + 0.05f, -nose * 0.5f}, MeshShape::RoundBox, {w * 0.86f, 0.22f, cab * 0.9f}, roof);
  if (skylights) {
    const float pitch = cab * 0.8f / static_cast<float>(panes);
    for (int i = 0; i < panes; ++i) {
      const float z = -nose * 0.5f - cab * 0.4f + pitch * (static_cast<float>(i) + 0.5f);
      b.part(shell, "Skylight", {0.0f, h * 0.5f + 0.17f, z}, MeshShape::Box, {w * 0.5f, 0.04f, pitch - 0.2f}, kGlass);
    }
  }

  // The doors: one at the walkers' "door", a second halfway to the rear wheels.
  const SceneObject* doorObj = bus.findChild("door");
  const Vec3 door = doorObj != nullptr ? doorObj->localPosition() : Vec3{w * 0.5f, 0.0f, front - flatZ - 0.6f};
  std::vector<float> rearWheels;
  std::vector<Vec3> wheels;
  if (const SceneObject* set = bus.findChild("Wheels")) {
    for (const auto& wheel : set->children()) wheels.push_back(set->localPosition() + wheel->localPosition());
  }
  for (const Vec3& p : wheels) {
    if (p.z < 0.0f) rearWheels.push_back(p.z);
  }
  std::vector<float> doorsZ{door.z};
  if (doors >= 2) {
    const float rearAxle = rearWheels.empty() ? rear + cab * 0.25f : *std::max_element(rearWheels.begin(), rearWheels.end());
    doorsZ.push_back((rearAxle + door.z) * 0.5f);
  }
  const float doorBottom = -h * 0.5f + 0.12f, doorTop = rows[0].top;
  for (size_t i = 0; i < doorsZ.size(); ++i) {
    const float z = doorsZ[i], y = (doorBottom + doorTop) * 0.5f, dh = doorTop - doorBottom;
    b.part(shell, "DoorFrame", {w * 0.5f + 0.01f, y, z}, MeshShape::Box, {0.03f, dh + 0.1f, 1.2f}, trim);
    for (const float side : {-1.0f, 1.0f}) {
      b.part(shell, "DoorLeaf", {w * 0.5f + 0.03f, y + dh * 0.12f, z + side * 0.27f}, MeshShape::Box,
             {0.03f, dh * 0.72f, 0.48f}, kGlass);
      b.part(shell, "DoorPanel", {w * 0.5f + 0.03f, doorBottom + dh * 0.12f, z + side * 0.27f}, MeshShape::Box,
             {0.03f, dh * 0.2f, 0.48f}, livery);
    }
  }

  // Side windows in a frame band, a pillar between panes; the right side leaves the doors clear
  // on the lower deck.
  // Panes are at least half a metre apart: a short body gets fewer.
  constexpr float kMinPitch = 0.5f;
  const float zStart = rear + flatZ, zEnd = std::max(front - flatZ, zStart + kMinPitch);
  const int sidePanes = std::clamp(static_cast<int>((zEnd - zStart) / kMinPitch), 1, panes);
  const float pitch = (zEnd - zStart) / static_cast<float>(sidePanes);
  for (size_t r = 0; r < rows.size(); ++r) {
    const float rowH = rows[r].top - rows[r].bottom, y = (rows[r].bottom + rows[r].top) * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
      b.part(shell, "Frame", {side * (w * 0.5f + 0.005f), y, (zStart + zEnd) * 0.5f}, MeshShape::Box,
             {0.03f, rowH + 0.14f, zEnd - zStart + 0.14f}, trim);
      for (int i = 0; i < sidePanes; ++i) {
        const float z = zStart + pitch * (static_cast<float>(i) + 0.5f);
        const bool byDoor = side > 0.0f && r == 0 &&
                            std::any_of(doorsZ.begin(), doorsZ.end(), [&](float d) { return std::fabs(d - z) < 0.6f + pitch * 0.5f; });
        if (byDoor) continue;
        b.part(shell, side < 0.0f ? "PaneL" : "PaneR", {side * (w * 0.5f + 0.02f), y, z}, MeshShape::Box,
               {0.04f, rowH, pitch - 0.16f}, kGlass);
      }
    }
    // The windscreen of this deck and the rear window.
    b.part(shell, "ScreenFrame", {0.0f, y, front + 0.005f}, MeshShape::Box, {w * 0.8f, rowH + 0.12f, 0.03f}, trim);
    b.part(shell, "Windscreen", {0.0f, y, front + 0.02f}, MeshShape::Box, {w * 0.8f - 0.12f, rowH, 0.04f}, kGlass);
    b.part(shell, "RearWindow", {0.0f, y + rowH * 0.1f, rear - 0.01f}, MeshShape::Box, {w * 0.6f, rowH * 0.7f, 0.04f}, kGlass);
  }
  b.part(shell, "Sign", {0.0f, rows.back().top - 0.12f, front + 0.045f}, MeshShape::Box, {w * 0.5f, 0.16f, 0.02f}, kSign)
      ->getComponent<MeshLook>()
      ->setEmissive(scaled(kSign, 0.7f));

  // The bonnet with its grille, the headlamps (on the bonnet when there is one) and bumpers.
  float lampY = -0.3f * h, lampZ = front + 0.02f;
  if (nose > 0.0f) {
    const float bonnetH = h * 0.4f, bonnetLen = nose + 0.8f;
    const float y = -h * 0.5f + bonnetH * 0.5f;
    b.part(shell, "Bonnet", {0.0f, y, len * 0.5f - bonnetLen * 0.5f}, MeshShape::RoundBox, {w * 0.9f, bonnetH, bonnetLen},
           livery);
    b.part(shell, "Grille", {0.0f, y, len * 0.5f + 0.01f}, MeshShape::Box, {w * 0.4f, bonnetH * 0.45f, 0.04f}, kDark);
    lampY = y;
    lampZ = len * 0.5f + 0.02f;
  }
  const float lampX = (nose > 0.0f ? w * 0.36f : w * 0.4f) - 0.22f;
  for (const float side : {-1.0f, 1.0f}) {
    b.lamp(shell, "Headlamp", {side * lampX, lampY, lampZ}, {0.36f, 0.04f, 0.36f}, kLamp, {90.0f, 0.0f, 0.0f});
  }
  for (const float end : {1.0f, -1.0f}) {
    b.part(shell, end > 0.0f ? "BumperFront" : "BumperRear", {0.0f, -h * 0.5f + 0.1f, end * (len * 0.5f + 0.03f)},
           MeshShape::RoundBox, {w * 0.96f, 0.24f, 0.3f}, kDark);
  }

  // A dark arch over each axle, a hub in each wheel (turning with it).
  std::vector<float> axles;
  for (const Vec3& p : wheels) {
    if (std::none_of(axles.begin(), axles.end(), [&](float z) { return std::fabs(z - p.z) < 0.01f; })) {
      axles.push_back(p.z);
      // Raised a little over the wheel, so it rims the tyre's top and sides and never reaches
      // below the tyre to the ground.
      b.part(shell, "Arch", {0.0f, p.y + 0.14f, p.z}, MeshShape::Cylinder, {1.24f, w + 0.02f, 1.24f}, kDark,
             {0.0f, 0.0f, 90.0f});
    }
  }
  if (SceneObject* set = bus.findChild("Wheels")) {
    for (const auto& wheel : set->children()) {
      b.part(wheel.get(), "Hub", {}, MeshShape::Cylinder, {0.5f, 0.44f, 0.5f}, kHub, {0.0f, 0.0f, 90.0f});
    }
  }

  // The mast up to the main rotor, the main rotor's blades, the tail rotor on its shaft.
  if (SceneObject* mainRotor = bus.findChild("MainRotor")) {
    const float top = h * 0.5f + 0.15f, at = mainRotor->localPosition().y;
    if (at > top) {
      b.part(shell, "Mast", {0.0f, (top + at) * 0.5f, mainRotor->localPosition().z}, MeshShape::Cylinder,
             {0.3f, at - top, 0.3f}, kDark);
    }
    buildRotor(b, mainRotor, std::clamp(blades, 2, 8), std::max(rotorDiameter, 1.0f) * 0.5f, 0.6f, true, livery);
  }
  if (SceneObject* tail = bus.findChild("TailRotor")) {
    const Vec3 at = tail->localPosition();
    if (at.z < rear) {
      b.part(shell, "TailShaft", {at.x, at.y, (rear + at.z) * 0.5f}, MeshShape::Cylinder, {0.16f, rear - at.z, 0.16f},
             kDark, {90.0f, 0.0f, 0.0f});
    }
    buildRotor(b, tail, std::max(std::clamp(blades, 2, 8) - 1, 2), 1.1f, 0.35f, false, livery);
  }
}

void BusLook::reflect(TypeBuilder<BusLook>& t) {
  t.field("length", &BusLook::length)
      .field("width", &BusLook::width)
      .field("height", &BusLook::height)
      .field("livery", &BusLook::livery)
      .field("trim", &BusLook::trim)
      .field("roof", &BusLook::roof)
      .field("decks", &BusLook::decks)
      .field("windows", &BusLook::windows)
      .field("doors", &BusLook::doors)
      .field("bonnet", &BusLook::bonnet)
      .field("blades", &BusLook::blades)
      .field("rotorDiameter", &BusLook::rotorDiameter)
      .field("skylights", &BusLook::skylights);
}

}  // namespace sky
