#include "CarSceneWriter.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "BdaeWriter.h"
#include "DecalFileWriter.h"
#include "EffectWriterParts.h"
#include "GameEffectsWriter.h"
#include "PackFileWriter.h"
#include "TempDataFolder.h"

namespace kestrtest {

namespace {

typedef BdaeWriter::Ref Ref;

const uint32_t kOne = 1, kZero = 0, kLessOrEqual = 3, kSampler2D = 11, kTextureParameter = 2, kFloat = 6, kUByte = 1;

const char* const kSlotNames[43] = {
    "BoxRes",          "LowRes",          "FullRes",         "HiRes",           "Interior",
    "InteriorBack",    "Seats",           "SeatsBack",       "Driver",          "Rim_FL",
    "Rim_FR",          "Rim_BL",          "Rim_BR",          "Wheel_FL",        "Wheel_FR",
    "Wheel_BL",        "Wheel_BR",        "RimHiRes_FL",     "RimHiRes_FR",     "RimHiRes_BL",
    "RimHiRes_BR",     "WheelHiRes_FL",   "WheelHiRes_FR",   "WheelHiRes_BL",   "WheelHiRes_BR",
    "GlowHead",        "GlowReverse",     "GlowStop",        "LightsHeadOn",    "GlassLights",
    "LightsStopOn",    "ShadowPlane",     "ParticleWheelFL", "ParticleWheelFR", "ParticleWheelBL",
    "ParticleWheelBR", "ParticleFireL",   "ParticleFireR",   "BrakeL",          "BrakeR",
    "Rank",            "GlassLights",     "Damage_Effect",
};

enum EMaterial { MAT_BODY = 0, MAT_WINDOW = 1, MAT_WHEEL = 2, MAT_COL = 3, MAT_SHADOW = 4 };

struct SPoint {
  float X, Y, Z;
};

SPoint operator+(SPoint a, SPoint b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
SPoint operator*(SPoint a, float k) { return {a.X * k, a.Y * k, a.Z * k}; }

// A quad: its corners o, o + u, o + v and o + u + v (drawn as two triangles turning from u
// to v), the texture coordinates of each corner, its normal, along u x v, and its vertex
// colour (white: the material's own colours).
struct SFace {
  SPoint At[4];
  float U[4], V[4];
  SPoint Normal;
  uint8_t Colour[4] = {255, 255, 255, 255};
};

SFace face(SPoint o, SPoint u, SPoint v) {
  SFace f;
  f.At[0] = o, f.At[1] = o + u, f.At[2] = o + v, f.At[3] = o + u + v;
  for (int k = 0; k < 4; ++k) f.U[k] = static_cast<float>(k & 1), f.V[k] = k < 2 ? 1.0f : 0.0f;
  const SPoint n = {u.Y * v.Z - u.Z * v.Y, u.Z * v.X - u.X * v.Z, u.X * v.Y - u.Y * v.X};
  const float length = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
  f.Normal = length > 0 ? n * (1 / length) : SPoint{0, 0, 1};
  return f;
}

// A card in the plane z = 0 facing +z, from (x0, y0) to (x1, y1), the texture upright on it.
SFace card(float x0, float x1, float y0, float y1) { return face({x0, y0, 0}, {x1 - x0, 0, 0}, {0, y1 - y0, 0}); }

void writeStates(BdaeWriter& w, Ref block) {
  w.u8(block, 0x00, static_cast<uint8_t>(kOne | (kZero << 4)));
  w.u32(block, 0x0c, (kLessOrEqual << 12) | (1u << 22) | (1u << 23));
  for (uint32_t o : {0x28u, 0x2cu, 0x34u, 0x38u}) w.f32(block, o, 1.0f);
}

void samplerParams(BdaeWriter& w, Ref effect, uint32_t listOffset, uint32_t count) {
  Ref params = w.addList(effect, listOffset, count, bdae::ParamSize);
  // The names of the game's own sphere-map effects, which the game adds to every effect: a
  // technique they share binds its "texture" to their first parameter, which must then be
  // the one the material fills with the body's image.
  const char* names[2] = {"Texture", "Reflection"};
  for (uint32_t i = 0; i < count; ++i) {
    const Ref param = params.at(i * bdae::ParamSize);
    w.string(param, 0x00, names[i]);
    w.u32(param, 0x04, kSampler2D);
    w.u32(param, 0x08, kTextureParameter);
    Ref values = w.addRecord(4), word = w.addRecord(4);
    w.s32(word, 0, -1);
    w.pointer(values, 0, word);
    w.pointer(param, 0x14, values);
  }
}

// Techniques "Default" and, when given, a second one of that name, each with one pass.
void writeEffect(BdaeWriter& w, Ref effect, const char* name, bool textured, uint32_t samplers,
                 const char* second) {
  w.string(effect, 0x00, name);
  const uint32_t techniques = second ? 2 : 1;
  Ref list = w.addList(effect, 0x20, techniques, 12);
  for (uint32_t t = 0; t < techniques; ++t) {
    const Ref technique = list.at(12 * t);
    w.string(technique, 0x00, t == 0 ? "Default" : second);
    Ref pass = w.addList(technique, 0x04, 1, 116);
    w.string(pass, 0x04, textured ? "DefaultTextured.vsh" : "DefaultColor.vsh");
    w.string(pass, 0x10, textured ? "DefaultTextured.fsh" : "DefaultColor.fsh");
    writeStates(w, pass.at(0x1c));
    if (textured) {
      Ref bind = w.addList(pass, 0x6c, 1, 12);
      w.string(bind, 0x00, "texture");
    }
  }
  if (samplers) samplerParams(w, effect, 0x28, samplers);
  Ref fixedTechnique = w.addList(effect, 0x08, 1, 12);
  w.string(fixedTechnique, 0x00, "Default");
  Ref fixedPass = w.addList(fixedTechnique, 0x04, 1, 224);
  writeStates(w, fixedPass.at(0x8c));
  if (samplers) {
    // The fixed-function pass binds each sampler as a texture (type, kind, stage, target).
    Ref binds = w.addList(fixedPass, 0xd8, samplers, 12);
    for (uint32_t i = 0; i < samplers; ++i) {
      w.u16(binds.at(12 * i), 0x00, static_cast<uint16_t>(kTextureParameter));
      w.u32(binds.at(12 * i), 0x08, i);
    }
    samplerParams(w, effect, 0x10, samplers);
  }
}

void samplerValue(BdaeWriter& w, Ref param, int32_t image) {
  w.string(param, 0x00, "Texture");
  w.u32(param, 0x08, kSampler2D);
  Ref values = w.addRecord(4), word = w.addRecord(4);
  w.s32(word, 0, image);
  w.pointer(values, 0, word);
  w.pointer(param, 0x14, values);
}

void writeMaterial(BdaeWriter& w, Ref material, const char* id, const char* effect, int32_t effectIndex,
                   int32_t image) {
  w.string(material, 0x00, id);
  w.string(material, 0x0c, effect);
  w.s32(material, 0x18, effectIndex);
  if (image >= 0) samplerValue(w, w.addList(material, 0x10, 1, bdae::ParamSize), image);
}

// Interleaved vertices (position float3, texcoord float2, colour ubyte4, normal float3;
// stride 36), four a face, scaled; one primitive group a list of faces, two triangles a face.
void writeFaces(BdaeWriter& w, Ref geometry, const std::string& id, const std::vector<std::vector<SFace>>& groups,
                float scale) {
  std::vector<SFace> faces;
  for (const std::vector<SFace>& group : groups) faces.insert(faces.end(), group.begin(), group.end());
  w.string(geometry, 0x00, id.c_str());
  const uint32_t count = static_cast<uint32_t>(faces.size()), stride = 36;
  Ref mesh = w.addRecord(0x2c);
  w.pointer(geometry, 0x0c, mesh);
  w.u32(mesh, 0x00, 1);
  w.u32(mesh, 0x04, 4 * count);
  const SPoint first = faces[0].At[0] * scale;
  float box[6] = {first.X, first.Y, first.Z, first.X, first.Y, first.Z};
  for (const SFace& f : faces)
    for (const SPoint& corner : f.At) {
      const SPoint p = corner * scale;
      box[0] = std::min(box[0], p.X), box[1] = std::min(box[1], p.Y), box[2] = std::min(box[2], p.Z);
      box[3] = std::max(box[3], p.X), box[4] = std::max(box[4], p.Y), box[5] = std::max(box[5], p.Z);
    }
  for (int i = 0; i < 6; ++i) w.f32(mesh, 0x14 + 4 * i, box[i]);
  Ref shared = w.addRecord(0x2c);
  w.pointer(mesh, 0x08, shared);
  w.u32(shared, 0x00, stride);
  Ref offsets = w.addRecord(16), types = w.addRecord(16), counts = w.addRecord(16);
  const uint32_t o[4] = {0, 12, 20, 24}, t[4] = {kFloat, kFloat, kUByte, kFloat}, c[4] = {3, 2, 4, 3};
  for (uint32_t i = 0; i < 4; ++i) w.u32(offsets, 4 * i, o[i]), w.u32(types, 4 * i, t[i]), w.u32(counts, 4 * i, c[i]);
  w.pointer(shared, 0x08, offsets);
  w.pointer(shared, 0x10, types);
  w.pointer(shared, 0x18, counts);
  Ref vertices = w.addRecord(4 * count * stride);
  for (uint32_t q = 0; q < count; ++q)
    for (uint32_t v = 0; v < 4; ++v) {
      const Ref at = vertices.at(stride * (4 * q + v));
      const SPoint p = faces[q].At[v] * scale;
      w.f32(at, 0, p.X), w.f32(at, 4, p.Y), w.f32(at, 8, p.Z);
      w.f32(at, 12, faces[q].U[v]), w.f32(at, 16, faces[q].V[v]);
      for (int k = 0; k < 4; ++k) w.u8(at, 20 + k, faces[q].Colour[k]);
      w.f32(at, 24, faces[q].Normal.X), w.f32(at, 28, faces[q].Normal.Y), w.f32(at, 32, faces[q].Normal.Z);
    }
  w.pointer(shared, 0x24, vertices);
  Ref records = w.addList(mesh, 0x0c, static_cast<uint32_t>(groups.size()), 56);
  uint32_t start = 0;
  for (uint32_t g = 0; g < groups.size(); ++g) {
    const Ref group = records.at(56 * g);
    const uint32_t quads = static_cast<uint32_t>(groups[g].size());
    // Sources: position 0, normal 3, colour 2, texture coordinates 1.
    const uint8_t sources[18] = {0,    3,    2,    0xff, 1,    0xff, 0xff, 0xff, 0xff,
                                 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    for (int i = 0; i < 18; ++i) w.u8(group, 0x0c + i, sources[i]);
    w.u32(group, 0x20, 4 * start);
    w.u32(group, 0x24, 4 * (start + quads) - 1);
    w.u32(group, 0x28, 6 * quads);
    Ref indices = w.addRecord(12 * quads);
    const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    for (uint32_t q = 0; q < quads; ++q)
      for (uint32_t i = 0; i < 6; ++i)
        w.u16(indices, 12 * q + 2 * i, static_cast<uint16_t>(4 * (start + q) + order[i]));
    w.pointer(group, 0x2c, indices);
    start += quads;
  }
}

void writeInstance(BdaeWriter& w, Ref node, uint32_t kind, const std::string& url,
                   const std::vector<int32_t>& materials) {
  Ref entry = w.addList(node, 0x40, 1, 8);
  w.u32(entry, 0, kind);
  Ref target = w.addRecord(0x1c);
  w.string(target, 0x04, url.c_str());
  Ref list = w.addList(target, 0x0c, static_cast<uint32_t>(materials.size()), bdae::InstanceMaterialSize);
  for (size_t m = 0; m < materials.size(); ++m) {
    const Ref im = list.at(static_cast<uint32_t>(m) * bdae::InstanceMaterialSize);
    w.s32(im, 0x08, materials[m]);
    Ref inputs = w.addList(im, 0x24, 1, 12);
    w.string(inputs, 0x00, "Default");
    Ref passes = w.addList(inputs, 0x04, 1, 12);
    const uint8_t pairs[] = {0, 0, 1, 1, 18, 18};
    Ref bytes = w.addRecord(sizeof(pairs));
    for (uint32_t b = 0; b < sizeof(pairs); ++b) w.u8(bytes, b, pairs[b]);
    w.u32(passes, 0x04, 3);
    w.pointer(passes, 0x08, bytes);
  }
  w.pointer(entry, 4, target);
}

void writeNode(BdaeWriter& w, Ref n, const std::string& id, float x, float y, float z) {
  w.string(n, 0x00, id.c_str());
  w.string(n, 0x04, id.c_str());
  const float trs[] = {x, y, z, 0, 0, 0, 1, 1, 1, 1};
  for (int i = 0; i < 10; ++i) w.f32(n, 0x0c + 4 * i, trs[i]);
  w.u32(n, 0x34, 1);
}

bool isWheel(int slot) { return slot >= 9 && slot <= 24; }

bool isWheelEffect(int slot) { return slot >= 32 && slot <= 35; }

// The car's frame, before the scene's scale, has its origin on the road: the physics sets
// the car down at the mean height of its wheels' contact points. The wheels: the left ones
// at +x, the front ones at +z, each wheel's quad kWheelRadius around its hub, which stands
// that high so that the tyre meets the road.
const float kWheelSide = kSampleWheelSide, kWheelAxle = kSampleWheelAxle, kWheelRadius = kSampleWheelRadius,
            kWheelHub = kSampleWheelRadius;
// The body rests on the axles: the hull from the hubs' height up, the cabin on the hull.
const float kBottom = kSampleBodyBottom, kHullTop = kSampleBodyBottom + kSampleHullHeight,
            kTop = kSampleBodyBottom + kSampleBodyHeight;
const float kFront = kSampleBodyFront, kRear = kSampleBodyRear;
// What stands on a face stands this far out of it, so that the face does not hide it.
const float kProud = 0.02f;

// Where a part fixed to the body stands (slots 4 to 8 and 25 to 42 but the wheels' effects
// and the shadow plane): the cabin's parts inside it, the head lights on the hull's front,
// the rear lights and both brakes (whose light trails run together) in the middle of its
// rear, the exhaust fires low on it (the left one at +x), the rank marker over the roof,
// the damage effect on the bonnet.
void bodyPart(int slot, float& x, float& y, float& z) {
  const float hullMiddle = (kBottom + kHullTop) / 2;
  x = 0, y = hullMiddle, z = kRear - kProud;
  if (slot <= 8) {
    y = (kHullTop + kTop) / 2, z = (kSampleCabinFront + kSampleCabinRear) / 2;
  } else if (slot == 25 || slot == 28 || slot == 29 || slot == 41) {
    z = kFront + kProud;
  } else if (slot == 36 || slot == 37) {
    x = slot == 36 ? 0.35f : -0.35f, y = kBottom + 0.1f;
  } else if (slot == 40) {
    y = kTop + 0.4f, z = (kSampleCabinFront + kSampleCabinRear) / 2;
  } else if (slot == 42) {
    y = kHullTop + kProud, z = (kFront + kSampleCabinFront) / 2;
  }
}

// The texture laid over a face by its normal's axis: across x and up y as seen from behind
// or ahead, along z and up y from the sides, across x and along z from above, over the
// hull's whole width, the body's length and its height (its top edge at the roof).
void projectTexture(SFace& f, float half) {
  for (int k = 0; k < 4; ++k) {
    const SPoint p = f.At[k];
    const float across = (p.X + half) / (2 * half), along = (p.Z - kRear) / (kFront - kRear);
    const float up = 1 - (p.Y - kBottom) / (kTop - kBottom);
    if (std::fabs(f.Normal.Z) > 0.5f) f.U[k] = across, f.V[k] = up;
    if (std::fabs(f.Normal.X) > 0.5f) f.U[k] = along, f.V[k] = up;
    if (std::fabs(f.Normal.Y) > 0.5f) f.U[k] = across, f.V[k] = 1 - along;
  }
}

// The faces of the box [x0, x1] x [y0, y1] x [z0, z1], each turned outward: front (+z),
// rear, left (+x), right, top and, when closed below, bottom.
void addBox(std::vector<SFace>& out, float x0, float x1, float y0, float y1, float z0, float z1, bool bottom) {
  const float dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
  out.push_back(face({x0, y0, z1}, {dx, 0, 0}, {0, dy, 0}));
  out.push_back(face({x1, y0, z0}, {-dx, 0, 0}, {0, dy, 0}));
  out.push_back(face({x1, y0, z1}, {0, 0, -dz}, {0, dy, 0}));
  out.push_back(face({x0, y0, z0}, {0, 0, dz}, {0, dy, 0}));
  out.push_back(face({x0, y1, z1}, {dx, 0, 0}, {0, 0, -dz}));
  if (bottom) out.push_back(face({x0, y0, z0}, {dx, 0, 0}, {0, 0, dz}));
}

// A level's body, width wide: group 0 the hull (its front pushed in by crushFront, its rear
// by crushRear) and the cabin on it, group 1 the windows on the cabin's four sides. Every
// target of the body comes from here, so that all have the same vertices in the same order.
std::vector<std::vector<SFace>> bodyFaces(float width, float crushFront = 0, float crushRear = 0) {
  const float half = width / 2, cabin = half - kSampleCabinInset;
  const float cabinFront = kSampleCabinFront, cabinRear = kSampleCabinRear;
  std::vector<SFace> body, windows;
  addBox(body, -half, half, kBottom, kHullTop, kRear + crushRear, kFront - crushFront, true);
  addBox(body, -cabin, cabin, kHullTop, kTop, cabinRear, cabinFront, false);
  for (SFace& f : body) projectTexture(f, half);
  // The windows: the cabin's sides less a frame, kProud out of them; the rear one over a
  // painted panel, as a boot lid's.
  const float frame = 0.06f, low = kHullTop + frame, high = kTop - frame, side = cabin - frame;
  const float rearLow = kHullTop + 0.4f * (kTop - kHullTop), rearSide = cabin - 2 * frame;
  windows.push_back(face({-side, low, cabinFront + kProud}, {2 * side, 0, 0}, {0, high - low, 0}));
  windows.push_back(face({rearSide, rearLow, cabinRear - kProud}, {-2 * rearSide, 0, 0}, {0, high - rearLow, 0}));
  windows.push_back(
      face({cabin + kProud, low, cabinFront - frame}, {0, 0, cabinRear - cabinFront + 2 * frame}, {0, high - low, 0}));
  windows.push_back(
      face({-cabin - kProud, low, cabinRear + frame}, {0, 0, cabinFront - cabinRear - 2 * frame}, {0, high - low, 0}));
  // Tinted glass: a dark blue grey.
  for (SFace& f : windows) f.Colour[0] = 48, f.Colour[1] = 60, f.Colour[2] = 76;
  return {body, windows};
}

// The hub of the wheel a node's name ends in ("..FL", "..FR", "..BL", "..BR").
void wheelHub(const std::string& name, float& x, float& y, float& z) {
  x = name[name.size() - 1] == 'L' ? kWheelSide : -kWheelSide;
  y = kWheelHub;
  z = name[name.size() - 2] == 'F' ? kWheelAxle : -kWheelAxle;
}

// The shadow plane's look: the material's colour (the race car tints it black) over a
// soft-edged rectangle, blended over the road.
const SGameEffect& ShadowPlaneEffect() {
  static const SGameStates blend = {effects::SrcAlpha, effects::OneMinusSrcAlpha,
                                    effects::LessOrEqual << 12 | effects::BlendBit | effects::DepthTestBit};
  static const SGameEffect effect = {"fx_shadow",
                                     {{"Default", "DefaultTextured.vsh", "GameShadowPlane.fsh", true, &blend}},
                                     {{"Diffuse Color", 7, 6, "diffusecolor"}}};
  return effect;
}

}  // namespace

std::vector<uint8_t> carSceneBytes(const SCarScene& s) {
  BdaeWriter w;
  w.setVersion("0,0,0,779");
  Ref root = w.root();
  Ref sceneInstance = w.addList(root, 0xb4, 1, 8);
  w.u32(sceneInstance, 0, 6);
  Ref url = w.addRecord(8);
  w.string(url, 0x04, "#vs");
  w.pointer(sceneInstance, 4, url);
  Ref scene = w.addList(root, 0x94, 1, bdae::VisualSceneSize);
  w.string(scene, 0x00, "vs");
  w.string(scene, 0x04, "Scene");

  std::vector<int> slots;
  std::set<std::string> seen;
  for (int i = 0; i < 43; ++i) {
    const std::string name = kSlotNames[i];
    if (!seen.insert(name).second) continue;
    if ((name == "ShadowPlane" && !s.ShadowPlane) || (name == "GlowHead" && !s.GlowHead)) continue;
    slots.push_back(i);
  }
  Ref nodes = w.addList(scene, 0x08, static_cast<uint32_t>(slots.size()), bdae::NodeSize);
  for (size_t n = 0; n < slots.size(); ++n) {
    const int slot = slots[n];
    const std::string name = kSlotNames[slot];
    const Ref node = nodes.at(static_cast<uint32_t>(n) * bdae::NodeSize);
    float x = 0, y = 0, z = 0;
    if (isWheel(slot)) wheelHub(name, x, y, z);
    // A wheel's smoke, splashes and skid mark start where its tyre meets the road: under
    // its hub, at the foot of its quad.
    if (isWheelEffect(slot)) {
      wheelHub(name, x, y, z);
      y -= kWheelRadius;
    }
    if (!isWheel(slot) && !isWheelEffect(slot) && slot > 3 && name != "ShadowPlane") bodyPart(slot, x, y, z);
    writeNode(w, node, name, x * s.Scale, y * s.Scale, z * s.Scale);
    if (name == "ShadowPlane") {
      writeInstance(w, node, 3, "#shadow-mesh", {MAT_SHADOW});
    } else if (slot <= 3) {
      const bool morphed = s.Morph && slot == 2;
      writeInstance(w, node, morphed ? 2 : 3, morphed ? "#FullRes-mesh-morpher" : "#" + name + "-mesh",
                    {MAT_BODY, MAT_WINDOW});
    } else {
      writeInstance(w, node, 3, isWheel(slot) ? "#wheel-mesh" : "#small-mesh", {isWheel(slot) ? MAT_WHEEL : MAT_COL});
    }
  }

  Ref images = w.addList(root, 0x4c, 2, bdae::ImageSize);
  w.string(images, 0x00, "img_body");
  w.string(images, 0x08, (s.Base + "_Body.tga").c_str());
  w.string(images.at(bdae::ImageSize), 0x00, "img_wheel");
  w.string(images.at(bdae::ImageSize), 0x08, (s.Base + "_wheel.tga").c_str());
  Ref effects = w.addList(root, 0x54, 5, bdae::EffectSize);
  writeEffect(w, effects, "fx_Body_Refl", true, 2, "customspheremap_opaque");
  writeEffect(w, effects.at(bdae::EffectSize), "fx_Window_Refl", false, 0, "customspheremap_trans");
  writeEffect(w, effects.at(2 * bdae::EffectSize), "fx_wheel", true, 1, nullptr);
  writeEffect(w, effects.at(3 * bdae::EffectSize), "fx_col", false, 0, nullptr);
  writeGameEffect(w, effects.at(4 * bdae::EffectSize), ShadowPlaneEffect());
  Ref materials = w.addList(root, 0x5c, 5, bdae::MaterialSize);
  writeMaterial(w, materials, "mat_body", "#fx_Body_Refl", 0, 0);
  writeMaterial(w, materials.at(bdae::MaterialSize), "mat_window", "#fx_Window_Refl", 1, -1);
  writeMaterial(w, materials.at(2 * bdae::MaterialSize), "mat_wheel", "#fx_wheel", 2, 1);
  writeMaterial(w, materials.at(3 * bdae::MaterialSize), "mat_col", "#fx_col", 3, -1);
  writeMaterial(w, materials.at(4 * bdae::MaterialSize), "mat_shadow", "#fx_shadow", 4, -1);

  const char* bodies[4] = {"BoxRes-mesh", "LowRes-mesh", "FullRes-mesh", "HiRes-mesh"};
  const uint32_t geometryCount = 7 + (s.Morph ? 2 : 0);
  Ref geometries = w.addList(root, 0x64, geometryCount, bdae::GeometrySize);
  for (uint32_t b = 0; b < 4; ++b)
    writeFaces(w, geometries.at(b * bdae::GeometrySize), bodies[b], bodyFaces(s.BodyWidths[b]), s.Scale);
  writeFaces(w, geometries.at(4 * bdae::GeometrySize), "wheel-mesh",
             {{card(-kWheelRadius, kWheelRadius, -kWheelRadius, kWheelRadius)}}, s.Scale);
  writeFaces(w, geometries.at(5 * bdae::GeometrySize), "small-mesh", {{card(-0.05f, 0.05f, -0.05f, 0.05f)}}, s.Scale);
  // The shadow on the ground: a flat quad under the full-detail hull and a little beyond it,
  // a hair above where the tyres meet the ground so that the ground it lies on does not
  // cover it.
  const float shadowHalf = s.BodyWidths[2] / 2 + 0.15f, shadowFront = kFront + 0.15f, shadowRear = kRear - 0.3f;
  writeFaces(w, geometries.at(6 * bdae::GeometrySize), "shadow-mesh",
             {{face({-shadowHalf, 0.01f, shadowFront}, {2 * shadowHalf, 0, 0}, {0, 0, shadowRear - shadowFront})}},
             s.Scale);
  if (s.Morph) {
    writeFaces(w, geometries.at(7 * bdae::GeometrySize), "FullRes_F-mesh",
               bodyFaces(s.BodyWidths[2], kSampleCrushDepth, 0), s.Scale);
    writeFaces(w, geometries.at(8 * bdae::GeometrySize), "FullRes_B-mesh",
               bodyFaces(s.BodyWidths[2], 0, kSampleCrushDepth), s.Scale);
    Ref controllers = w.addList(root, 0x6c, 1, bdae::ControllerSize);
    w.u32(controllers, 0x00, 1);
    w.string(controllers, 0x04, "FullRes-mesh-morpher");
    Ref record = w.addRecord(0x20);
    w.pointer(controllers, 0x08, record);
    w.string(record, 0x00, "#FullRes-mesh");
    // Normalised: the targets are whole bodies, blended with the base by their weights.
    w.u32(record, 0x04, 0);
    Ref targets = w.addList(record, 0x10, 2, 4);
    w.u32(targets, 0, 7);
    w.u32(targets, 4, 8);
    Ref weights = w.addRecord(8);
    w.pointer(record, 0x1c, weights);
  }
  return w.build();
}

std::vector<uint32_t> sampleBodyPixels(int width, int height) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int region = (x * 4 / width) + 4 * (y * 2 / height);
      const uint32_t grey = static_cast<uint32_t>(96 + 16 * region);
      out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          0xFF000000u | (grey << 16) | (grey << 8) | grey;
    }
  return out;
}

std::vector<uint32_t> sampleMaskPixels(int width, int height) {
  const uint32_t kinds[4] = {0xFF00FF00u, 0xFFFF0000u, 0xFF0000FFu, 0xFF000000u};
  std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          kinds[(x * 2 / width) + 2 * (y * 2 / height)];
  return out;
}

std::vector<uint8_t> tgaBytes(int width, int height, const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // uncompressed true colour
  out[12] = static_cast<uint8_t>(width), out[13] = static_cast<uint8_t>(width >> 8);
  out[14] = static_cast<uint8_t>(height), out[15] = static_cast<uint8_t>(height >> 8);
  out[16] = 32;
  out[17] = 8;  // eight alpha bits, bottom-left origin
  for (uint32_t p : pixels)
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(p >> (8 * k)));
  return out;
}

namespace {

// The sub-files of a pack, each from its offset to the next one's (the last to the end).
std::vector<std::vector<uint8_t>> packSubFiles(const std::vector<uint8_t>& pack) {
  std::vector<std::vector<uint8_t>> out;
  if (pack.size() < 2) return out;
  const size_t count = pack[0] | (pack[1] << 8), start = 2 + 6 * count;
  if (pack.size() < start) return out;
  std::vector<size_t> offsets;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* at = &pack[2 + 6 * i];
    offsets.push_back(start + (at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<size_t>(at[3]) << 24)));
  }
  for (size_t i = 0; i < count; ++i) {
    const size_t from = std::min(offsets[i], pack.size());
    const size_t to = i + 1 < count ? std::min(std::max(offsets[i + 1], from), pack.size()) : pack.size();
    out.emplace_back(pack.begin() + static_cast<long>(from), pack.begin() + static_cast<long>(to));
  }
  return out;
}

}  // namespace

void writeSampleCarFiles(const std::string& folder, const std::string& stem, float scale, const std::string& base,
                         int bodySize) {
  // The pack's decal sub-file (3) becomes the sample decals.
  std::vector<std::vector<uint8_t>> subFiles = packSubFiles(readWholeFile(folder + stem + ".car"));
  if (subFiles.size() > 3) {
    subFiles[3] = decalFileBytes(sampleDecalFile());
    PackFileWriter pack;
    for (const std::vector<uint8_t>& subFile : subFiles) pack.add(subFile);
    writeWholeFile(folder + stem + ".car", pack.bytes());
  }
  // Car-sized in the world of the sample track (its road is some 600 units wide), so that
  // the race's chase camera, some 500 units behind, sees the car.
  SCarScene carSized;
  carSized.Scale = scale;
  carSized.Base = base;
  const std::vector<uint8_t> scene = carSceneBytes(carSized);
  for (const char* suffix : {".bdae", "_NoMorph.bdae", "_HiRes.bdae", "_HiResNoMorph.bdae"})
    writeWholeFile(folder + stem + suffix, scene);
  struct Texture {
    std::string name;
    int w, h;
    bool mask;
  } textures[] = {{base + "_Body.tga", bodySize, bodySize, false},
                  {base + "_mask.tga", bodySize, bodySize, true},
                  {base + "_Body_low.tga", bodySize, bodySize / 2, false},
                  {base + "_mask_low.tga", bodySize / 2, bodySize / 4, true},
                  {base + "_wheel.tga", 64, 64, false},
                  {base + "_wheelMask.tga", 64, 64, true},
                  {"Garage_Car_Body_Reflection.PVRTC4.tga", 4, 4, false}};
  for (const Texture& t : textures)
    writeWholeFile(folder + t.name, tgaBytes(t.w, t.h, t.mask ? sampleMaskPixels(t.w, t.h) : sampleBodyPixels(t.w, t.h)));
  for (uint32_t id : {1u, 2u}) {
    const std::vector<uint8_t> bytes = decalSheetPixels(id, 64, 64);
    std::vector<uint32_t> words(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i)
      words[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
                 (static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
    writeWholeFile(folder + (id == 1 ? "sample_decals_a.tga" : "sample_decals_b.tga"), tgaBytes(64, 64, words));
  }
}

}  // namespace kestrtest
