#include "AssetSceneWriter.h"

#include "BdaeWriter.h"

namespace kestrtest {

namespace {

typedef BdaeWriter::Ref Ref;

const uint32_t kOne = 1, kZero = 0, kLessOrEqual = 3;
const uint32_t kAssetSampler2D = 11, kTextureParameter = 2, kAssetFloat = 6, kAssetUByte = 1;

// Opaque, depth tested and written, both faces drawn.
void writeStates(BdaeWriter& w, Ref block) {
  w.u8(block, 0x00, static_cast<uint8_t>(kOne | (kZero << 4)));
  w.u32(block, 0x08, 0);
  w.u32(block, 0x0c, (kLessOrEqual << 12) | (1u << 22) | (1u << 23));
  w.f32(block, 0x28, 1.0f);
  w.f32(block, 0x2c, 1.0f);
  w.f32(block, 0x34, 1.0f);
  w.f32(block, 0x38, 1.0f);
}

void samplerParam(BdaeWriter& w, Ref effect, uint32_t listOffset) {
  Ref param = w.addList(effect, listOffset, 1, bdae::ParamSize);
  w.string(param, 0x00, "Tex");
  w.u32(param, 0x04, kAssetSampler2D);
  w.u32(param, 0x08, kTextureParameter);
}

void writeEffect(BdaeWriter& w, Ref effect, const char* name, const char* vertex, const char* fragment,
                 bool sampler) {
  w.string(effect, 0x00, name);
  Ref technique = w.addList(effect, 0x20, 1, 12);
  w.string(technique, 0x00, "Default");
  Ref pass = w.addList(technique, 0x04, 1, 116);
  w.string(pass, 0x04, vertex);
  w.string(pass, 0x10, fragment);
  writeStates(w, pass.at(0x1c));
  if (sampler) {
    Ref bind = w.addList(pass, 0x6c, 1, 12);
    w.string(bind, 0x00, "texture");
    w.u8(bind, 0x04, 0);
    w.u8(bind, 0x05, 0);
    w.u32(bind, 0x08, 0);
    samplerParam(w, effect, 0x28);
  }
  Ref fixedTechnique = w.addList(effect, 0x08, 1, 12);
  w.string(fixedTechnique, 0x00, "Default");
  Ref fixedPass = w.addList(fixedTechnique, 0x04, 1, 224);
  writeStates(w, fixedPass.at(0x8c));
  if (sampler) samplerParam(w, effect, 0x10);
}

// A material value of type sampler naming an image by index.
void samplerValue(BdaeWriter& w, Ref param, const char* name, int32_t image) {
  w.string(param, 0x00, name);
  w.u32(param, 0x08, kAssetSampler2D);
  Ref values = w.addRecord(4);
  Ref word = w.addRecord(4);
  w.s32(word, 0, image);
  w.pointer(values, 0, word);
  w.pointer(param, 0x14, values);
}

void node(BdaeWriter& w, Ref n, const char* id, float x, float y, float z, bool visible) {
  w.string(n, 0x00, id);
  w.string(n, 0x04, id);
  const float trs[] = {x, y, z, 0, 0, 0, 1, 1, 1, 1};
  for (int i = 0; i < 10; ++i) w.f32(n, 0x0c + 4 * i, trs[i]);
  w.u32(n, 0x34, visible ? 1 : 0);
}

// A geometry of two quads (see the header), its positions scaled and moved up by dy.
void writeQuads(BdaeWriter& w, Ref geometry, const char* id, float scale, float dy, uint32_t lastVertex1 = 0) {
  w.string(geometry, 0x00, id);
  Ref mesh = w.addRecord(0x2c);
  w.pointer(geometry, 0x0c, mesh);
  w.u32(mesh, 0x00, 1);
  w.u32(mesh, 0x04, 8);
  const float box[6] = {-2 * scale, -scale + dy, 0, 2 * scale, scale + dy, 0};
  for (int i = 0; i < 6; ++i) w.f32(mesh, 0x14 + 4 * i, box[i]);
  Ref shared = w.addRecord(0x2c);
  w.pointer(mesh, 0x08, shared);
  w.u32(shared, 0x00, 24);
  Ref offsets = w.addRecord(12), types = w.addRecord(12), counts = w.addRecord(12);
  const uint32_t o[3] = {0, 12, 20}, t[3] = {kAssetFloat, kAssetFloat, kAssetUByte}, c[3] = {3, 2, 4};
  for (int i = 0; i < 3; ++i) {
    w.u32(offsets, 4 * i, o[i]);
    w.u32(types, 4 * i, t[i]);
    w.u32(counts, 4 * i, c[i]);
  }
  w.pointer(shared, 0x08, offsets);
  w.pointer(shared, 0x10, types);
  w.pointer(shared, 0x18, counts);
  Ref vertices = w.addRecord(8 * 24);
  const float xs[2][2] = {{-2, -0.25f}, {0.25f, 2}};
  const uint8_t colours[2][4] = {{255, 255, 255, 255}, {0, 255, 0, 255}};
  for (int g = 0; g < 2; ++g) {
    for (int v = 0; v < 4; ++v) {
      const Ref at = vertices.at(24 * (4 * g + v));
      w.f32(at, 0, scale * xs[g][v & 1]);
      w.f32(at, 4, scale * (v < 2 ? -1.0f : 1.0f) + dy);
      w.f32(at, 8, 0);
      w.f32(at, 12, static_cast<float>(v & 1));
      w.f32(at, 16, v < 2 ? 1.0f : 0.0f);
      for (int k = 0; k < 4; ++k) w.u8(at, 20 + k, colours[g][k]);
    }
  }
  w.pointer(shared, 0x24, vertices);
  Ref groups = w.addList(mesh, 0x0c, 2, 56);
  for (int g = 0; g < 2; ++g) {
    const Ref group = groups.at(56 * g);
    w.u32(group, 0x00, 0);
    const uint8_t sources[18] = {0, 0xff, 2, 0xff, 1, 0xff, 0xff, 0xff, 0xff, 0xff,
                                 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    for (int i = 0; i < 18; ++i) w.u8(group, 0x0c + i, sources[i]);
    w.u32(group, 0x20, 4 * g);
    w.u32(group, 0x24, g == 1 && lastVertex1 ? lastVertex1 : 4 * g + 3);
    w.u32(group, 0x28, 6);
    Ref indices = w.addRecord(12);
    const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) w.u16(indices, 2 * i, static_cast<uint16_t>(4 * g + order[i]));
    w.pointer(group, 0x2c, indices);
  }
}

}  // namespace

std::vector<unsigned char> assetSceneBytes(const SAssetScene& s) {
  BdaeWriter w;
  Ref root = w.root();
  w.setVersion("0,0,0,779");
  // Scene instance and visual scene.
  Ref sceneInstance = w.addList(root, 0xb4, 1, 8);
  w.u32(sceneInstance, 0, 6);
  Ref url = w.addRecord(8);
  w.string(url, 0x04, "#vs");
  w.pointer(sceneInstance, 4, url);
  Ref scene = w.addList(root, 0x94, 1, bdae::VisualSceneSize);
  w.string(scene, 0x00, "vs");
  w.string(scene, 0x04, "Scene");
  Ref top = w.addList(scene, 0x08, 2, bdae::NodeSize);
  node(w, top, "top", 0.5f, 0, 0, true);
  node(w, top.at(bdae::NodeSize), "lonely", 0, 0, 0, false);
  if (s.LonelyBillboard) {
    const Ref lonely = top.at(bdae::NodeSize);
    w.pointer(lonely, 0x4c, w.addRecord(16));
    Ref kinds = w.addList(lonely, 0x40, 4, 8);
    Ref target = w.addRecord(0x1c);
    w.string(target, 0x04, "#quads");
    for (uint32_t k = 0; k < 4; ++k) {
      w.u32(kinds.at(8 * k), 0, 5 + k);
      w.pointer(kinds.at(8 * k), 4, target);
    }
  }
  Ref middle = w.addList(top, 0x38, 1, bdae::NodeSize);
  node(w, middle, "middle", -0.5f, 0.25f, 0, true);
  Ref inner = w.addList(middle, 0x38, 1, bdae::NodeSize);
  node(w, inner, "inner", 0, -0.25f, 0, true);
  Ref instance = w.addList(inner, 0x40, 1, 8);
  w.u32(instance, 0, s.Morph.Enabled ? 2 : 3);
  Ref geometryInstance = w.addRecord(0x1c);
  w.string(geometryInstance, 0x04, s.Morph.Enabled ? "#morph_q" : "#quads");
  w.s32(geometryInstance, 0x14, 3);
  if (!s.OtherFile.empty()) w.string(geometryInstance, 0x00, s.OtherFile.c_str());
  w.pointer(instance, 4, geometryInstance);
  Ref instanceMaterials = w.addList(geometryInstance, 0x0c, 2, bdae::InstanceMaterialSize);
  for (int i = 0; i < 2; ++i) {
    Ref im = instanceMaterials.at(bdae::InstanceMaterialSize * i);
    w.s32(im, 0x08, s.Materials[i]);
    if (!s.OtherFile.empty()) {
      w.string(im, 0x00, s.OtherFile.c_str());
      w.string(im, 0x04, "#mat_col");
    }
    if (!s.VertexInputs) continue;
    Ref entry = w.addList(im, 0x24, 1, 12);
    w.string(entry, 0x00, "Default");
    Ref passes = w.addList(entry, 0x04, 1, 12);
    const uint8_t pairs[] = {0, 0, 1, 1, 18, 18};
    Ref bytes = w.addRecord(sizeof(pairs));
    for (uint32_t b = 0; b < sizeof(pairs); ++b) w.u8(bytes, b, pairs[b]);
    w.u32(passes, 0x04, 3);
    w.pointer(passes, 0x08, bytes);
  }
  // Image, effects, materials.
  Ref image = w.addList(root, 0x4c, 1, bdae::ImageSize);
  w.string(image, 0x00, "img_tex");
  w.string(image, 0x08, "tex.tga");
  Ref effects = w.addList(root, 0x54, 2, bdae::EffectSize);
  writeEffect(w, effects, "fx_tex", "DefaultTextured.vsh", "DefaultTextured.fsh", true);
  writeEffect(w, effects.at(bdae::EffectSize), "fx_col", "DefaultColor.vsh", "DefaultColor.fsh", false);
  Ref materials = w.addList(root, 0x5c, 2, bdae::MaterialSize);
  w.string(materials, 0x00, "mat_tex");
  w.string(materials, 0x0c, "#fx_tex");
  w.s32(materials, 0x18, 0);
  samplerValue(w, w.addList(materials, 0x10, 1, bdae::ParamSize), "Tex", 0);
  w.string(materials.at(bdae::MaterialSize), 0x00, "mat_col");
  w.string(materials.at(bdae::MaterialSize), 0x0c, "#fx_col");
  w.s32(materials.at(bdae::MaterialSize), 0x18, 1);
  // Geometry, and with a morph its targets and controller.
  const bool morph = s.Morph.Enabled;
  Ref geometries = w.addList(root, 0x64, morph ? 3 : 1, bdae::GeometrySize);
  writeQuads(w, geometries, "quads", 1.0f, 0.0f, s.Morph.BaseLastVertex1);
  if (morph) {
    writeQuads(w, geometries.at(bdae::GeometrySize), "quads_a", 2.0f, 0.0f);
    writeQuads(w, geometries.at(2 * bdae::GeometrySize), "quads_b", 1.0f, 0.5f);
    Ref controllers = w.addList(root, 0x6c, 1, bdae::ControllerSize);
    w.u32(controllers, 0x00, 1);
    w.string(controllers, 0x04, "morph_q");
    Ref record = w.addRecord(0x20);
    w.pointer(controllers, 0x08, record);
    w.string(record, 0x00, s.Morph.Source);
    w.u32(record, 0x04, s.Morph.Method);
    Ref targets = w.addList(record, 0x10, 2, 4);
    w.u32(targets, 0, s.Morph.FirstTarget);
    w.u32(targets, 4, 2);
    Ref weights = w.addRecord(8);
    w.f32(weights, 0, s.Morph.Weights[0]);
    w.f32(weights, 4, s.Morph.Weights[1]);
    w.pointer(record, 0x1c, weights);
  }
  return w.build();
}

std::vector<unsigned char> solidTga(const uint8_t rgb[3]) {
  std::vector<unsigned char> bytes(18, 0);
  bytes[2] = 2;  // uncompressed true colour
  bytes[12] = 4;
  bytes[14] = 4;
  bytes[16] = 24;
  bytes[17] = 0x20;  // top-left origin
  for (int i = 0; i < 16; ++i) {
    bytes.push_back(rgb[2]);
    bytes.push_back(rgb[1]);
    bytes.push_back(rgb[0]);
  }
  return bytes;
}

}  // namespace kestrtest
