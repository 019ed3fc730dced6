/*
 * Builds a small but complete binary scene for rendering tests: nodes, effects, materials, an
 * image, quad geometry and, as the settings ask, morph and skin controllers or a staged set with
 * camera, light, billboard and corona. One function lays out the root's lists in turn and calls
 * small helpers that each fill one kind of record. Records refer to each other both by "#id" URLs
 * and by list index, so names and list positions have to agree across the helpers. Optional parts
 * change list lengths, and the positions of later entries are worked out from those lengths. A
 * separate function makes the bytes of a plain one-colour texture.
 */
#include "AssetSceneWriter.h"

#include <algorithm>
#include <string>

#include "BdaeWriter.h"

namespace kestrtest {

namespace {

typedef BdaeWriter::Ref Ref;

const uint32_t kOne = 1, kZero = 0, kSrcAlpha = 4, kOneMinusSrcAlpha = 5, kLessOrEqual = 3;
const uint32_t kAssetSampler2D = 11, kTextureParameter = 2, kAssetFloat = 6, kAssetUByte = 1, kAssetLight = 17,
               kLightParameter = 17;

enum EPassKind { Opaque, Lit, Blended };

// Opaque: depth tested and written, both faces drawn. Blended: by source alpha, depth
// tested, not written.
void writeStates(BdaeWriter& w, Ref block, bool blended) {
  // The source factor sits in the low four bits and the destination factor in the high four:
  // blended gives 4 | 5 << 4 = 0x54, opaque gives 1 | 0 << 4 = 0x01.
  w.u8(block, 0x00, static_cast<uint8_t>(blended ? kSrcAlpha | (kOneMinusSrcAlpha << 4) : kOne | (kZero << 4)));
  w.u32(block, 0x08, 0);
  // The depth comparison starts at bit 12. Bit 22, the depth test, is set in both cases; bit 19
  // goes with blending and bit 23 with depth writing. That makes 0x483000 for blended and 0xc03000
  // for opaque.
  w.u32(block, 0x0c, (kLessOrEqual << 12) | (blended ? (1u << 19) | (1u << 22) : (1u << 22) | (1u << 23)));
  w.f32(block, 0x28, 1.0f);
  w.f32(block, 0x2c, 1.0f);
  w.f32(block, 0x34, 1.0f);
  w.f32(block, 0x38, 1.0f);
}

// A sampler's one value: a pointer to an image reference, -1 for none.
void noImageValue(BdaeWriter& w, Ref param) {
  // The value is reached in two steps: the parameter points to a one-entry table, and the table
  // points to the word with the image index. Leaving out the table would make the index itself be
  // read as a pointer.
  Ref values = w.addRecord(4);
  Ref word = w.addRecord(4);
  w.s32(word, 0, -1);
  w.pointer(values, 0, word);
  w.pointer(param, 0x14, values);
}

// The list offset chooses the profile: 0x28 is the parameter list beside the programmable
// technique, 0x10 the one beside the fixed technique. An effect with a sampler needs the parameter
// in both.
void samplerParam(BdaeWriter& w, Ref effect, uint32_t listOffset) {
  Ref param = w.addList(effect, listOffset, 1, bdae::ParamSize);
  w.string(param, 0x00, "Tex");
  w.u32(param, 0x04, kAssetSampler2D);
  w.u32(param, 0x08, kTextureParameter);
  noImageValue(w, param);
}

// A light parameter "Sun" of the programmable profile.
void lightParam(BdaeWriter& w, Ref effect) {
  Ref param = w.addList(effect, 0x28, 1, bdae::ParamSize);
  w.string(param, 0x00, "Sun");
  w.u32(param, 0x04, kAssetLight);
  w.u32(param, 0x08, kLightParameter);
}

// Writes one effect with a programmable technique at 0x20 and a fixed one at 0x08, both with the
// same render states. Lit and sampler fill the same two lists, the pass's bindings at 0x6c and the
// effect's parameters at 0x28, so a call may ask for one of them but not both.
void writeEffect(BdaeWriter& w, Ref effect, const char* name, const char* vertex, const char* fragment,
                 bool sampler, EPassKind kind = Opaque) {
  w.string(effect, 0x00, name);
  Ref technique = w.addList(effect, 0x20, 1, 12);
  w.string(technique, 0x00, "Default");
  Ref pass = w.addList(technique, 0x04, 1, 116);
  w.string(pass, 0x04, vertex);
  w.string(pass, 0x10, fragment);
  writeStates(w, pass.at(0x1c), kind == Blended);
  if (kind == Lit) {
    // The light's diffuse colour into the uniform "lightcolor" of the vertex stage.
    Ref bind = w.addList(pass, 0x6c, 1, 12);
    w.string(bind, 0x00, "lightcolor");
    w.u8(bind, 0x04, 0);
    w.u8(bind, 0x05, 0);
    // The binding names its parameter by position in the effect's list at 0x28. The list has a
    // single entry, hence 0.
    w.u32(bind, 0x08, 0);
    lightParam(w, effect);
  }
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
  writeStates(w, fixedPass.at(0x8c), kind == Blended);
  if (sampler) samplerParam(w, effect, 0x10);
}

}  // namespace

void writeColourEffect(BdaeWriter& w, BdaeWriter::Ref effect, const char* name) {
  writeEffect(w, effect, name, "DefaultColor.vsh", "DefaultColor.fsh", false);
}

namespace {

// A material value of type sampler naming an image by index.
void samplerValue(BdaeWriter& w, Ref param, const char* name, int32_t image) {
  w.string(param, 0x00, name);
  // A material value keeps its type at 0x08, while an effect parameter has it at 0x04 and uses
  // 0x08 for something else. The two record layouts must not be mixed up.
  w.u32(param, 0x08, kAssetSampler2D);
  Ref values = w.addRecord(4);
  Ref word = w.addRecord(4);
  w.s32(word, 0, image);
  w.pointer(values, 0, word);
  w.pointer(param, 0x14, values);
}

// A material value of type light naming a light by URL.
void lightValue(BdaeWriter& w, Ref param, const char* name, const char* url) {
  w.string(param, 0x00, name);
  w.u32(param, 0x08, kAssetLight);
  Ref values = w.addRecord(4);
  // A light's URL string is put straight into the value table, without the extra word that an
  // image index goes through in samplerValue.
  w.string(values, 0, url);
  w.pointer(param, 0x14, values);
}

// A node instance of a kind naming url, with instance materials of the given indices.
void instance(BdaeWriter& w, Ref entry, uint32_t kind, const char* url, const std::vector<int32_t>& materials) {
  w.u32(entry, 0, kind);
  // The kind and the pointer stay in the 8-byte list entry; the URL and the material list live in
  // this record.
  Ref target = w.addRecord(0x1c);
  w.string(target, 0x04, url);
  if (!materials.empty()) {
    Ref list = w.addList(target, 0x0c, static_cast<uint32_t>(materials.size()), bdae::InstanceMaterialSize);
    for (size_t m = 0; m < materials.size(); ++m)
      w.s32(list.at(static_cast<uint32_t>(m) * bdae::InstanceMaterialSize), 0x08, materials[m]);
  }
  w.pointer(entry, 4, target);
}

void node(BdaeWriter& w, Ref n, const char* id, float x, float y, float z, bool visible) {
  w.string(n, 0x00, id);
  w.string(n, 0x04, id);
  // Ten floats in file order: position, the rotation quaternion 0, 0, 0, 1 for no turn, then scale
  // 1, 1, 1. They fill 0x0c to 0x33 without a gap, so the order in this array is the record's
  // layout.
  const float trs[] = {x, y, z, 0, 0, 0, 1, 1, 1, 1};
  for (int i = 0; i < 10; ++i) w.f32(n, 0x0c + 4 * i, trs[i]);
  w.u32(n, 0x34, visible ? 1 : 0);
}

// X0 and Y0 must be the smaller edges: the geometry's bounding box takes its minimum from them and
// its maximum from X1 and Y1 without sorting.
struct SQuadGroup {
  float X0, X1, Y0, Y1;
  uint8_t Colour[4];
};

// A geometry of interleaved vertices (position float3, texcoord float2, colour ubyte4;
// stride 24), one group of two triangles per quad in the z = 0 plane. When lastVertex1 is
// not 0 it is written as group 1's last vertex (past the written vertices), firstVertex1
// when not 0 as its first.
// With normals, each vertex also has a normal (x / 2, y / 4, -1) of its position (x, y).
void writeQuadGeometry(BdaeWriter& w, Ref geometry, const char* id, const SQuadGroup* quads, uint32_t count,
                       uint32_t lastVertex1 = 0, bool normals = false, uint32_t firstVertex1 = 0) {
  w.string(geometry, 0x00, id);
  Ref mesh = w.addRecord(0x2c);
  w.pointer(geometry, 0x0c, mesh);
  w.u32(mesh, 0x00, 1);
  w.u32(mesh, 0x04, 4 * count);
  // The box starts from the first quad and grows over the others, so count has to be at least 1.
  // For the two standard quads it runs from (-2, -1, 0) to (2, 1, 0).
  float box[6] = {quads[0].X0, quads[0].Y0, 0, quads[0].X1, quads[0].Y1, 0};
  for (uint32_t g = 1; g < count; ++g) {
    box[0] = std::min(box[0], quads[g].X0);
    box[1] = std::min(box[1], quads[g].Y0);
    box[3] = std::max(box[3], quads[g].X1);
    box[4] = std::max(box[4], quads[g].Y1);
  }
  for (int i = 0; i < 6; ++i) w.f32(mesh, 0x14 + 4 * i, box[i]);
  Ref shared = w.addRecord(0x2c);
  w.pointer(mesh, 0x08, shared);
  // A normal adds three floats after the 24 bytes of position, texcoord and colour, giving 36, and
  // becomes source 3. The first three sources keep their offsets either way.
  const uint32_t stride = normals ? 36 : 24, sourceCount = normals ? 4 : 3;
  w.u32(shared, 0x00, stride);
  Ref offsets = w.addRecord(4 * sourceCount), types = w.addRecord(4 * sourceCount), counts = w.addRecord(4 * sourceCount);
  // The tables have four entries, but the loop copies only sourceCount of them, so the normal's
  // row is dropped when there are no normals.
  const uint32_t o[4] = {0, 12, 20, 24}, t[4] = {kAssetFloat, kAssetFloat, kAssetUByte, kAssetFloat},
                 c[4] = {3, 2, 4, 3};
  for (uint32_t i = 0; i < sourceCount; ++i) {
    w.u32(offsets, 4 * i, o[i]);
    w.u32(types, 4 * i, t[i]);
    w.u32(counts, 4 * i, c[i]);
  }
  w.pointer(shared, 0x08, offsets);
  w.pointer(shared, 0x10, types);
  w.pointer(shared, 0x18, counts);
  Ref vertices = w.addRecord(4 * count * stride);
  for (uint32_t g = 0; g < count; ++g) {
    for (uint32_t v = 0; v < 4; ++v) {
      const Ref at = vertices.at(stride * (4 * g + v));
      // The corner number picks the edges: bit 0 chooses X0 or X1, and corners 0 and 1 take Y0, 2
      // and 3 take Y1. Corner 2 is therefore (X0, Y1). The texcoord follows the same split, with 1
      // at the Y0 edge and 0 at the Y1 edge.
      const float x = (v & 1) ? quads[g].X1 : quads[g].X0, y = v < 2 ? quads[g].Y0 : quads[g].Y1;
      w.f32(at, 0, x);
      w.f32(at, 4, y);
      w.f32(at, 8, 0);
      w.f32(at, 12, static_cast<float>(v & 1));
      w.f32(at, 16, v < 2 ? 1.0f : 0.0f);
      for (int k = 0; k < 4; ++k) w.u8(at, 20 + k, quads[g].Colour[k]);
      if (!normals) continue;
      w.f32(at, 24, x / 2);
      w.f32(at, 28, y / 4);
      w.f32(at, 32, -1.0f);
    }
  }
  w.pointer(shared, 0x24, vertices);
  Ref groups = w.addList(mesh, 0x0c, count, 56);
  for (uint32_t g = 0; g < count; ++g) {
    const Ref group = groups.at(56 * g);
    w.u32(group, 0x00, 0);
    // Each slot stands for a vertex input and holds the number of its source, or 0xff when there
    // is none. Position is source 0 in slot 0, the normal source 3 in slot 1, colour source 2 in
    // slot 2 and texcoord source 1 in slot 4.
    const uint8_t sources[18] = {0, static_cast<uint8_t>(normals ? 3 : 0xff), 2, 0xff, 1, 0xff, 0xff, 0xff, 0xff,
                                 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    for (int i = 0; i < 18; ++i) w.u8(group, 0x0c + i, sources[i]);
    // Without overrides group 1 covers vertices 4 to 7. The overrides change only this stated
    // range; the indices below still name the real vertices, and group 0 is left as it is.
    w.u32(group, 0x20, g == 1 && firstVertex1 ? firstVertex1 : 4 * g);
    w.u32(group, 0x24, g == 1 && lastVertex1 ? lastVertex1 : 4 * g + 3);
    w.u32(group, 0x28, 6);
    Ref indices = w.addRecord(12);
    const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    // Indices count from the start of the shared vertex block, not from the group: group 1 gets 4,
    // 5, 6, 6, 5, 7. They are 16 bits wide, which limits a geometry to 16384 quads.
    for (int i = 0; i < 6; ++i) w.u16(indices, 2 * i, static_cast<uint16_t>(4 * g + order[i]));
    w.pointer(group, 0x2c, indices);
  }
}

// Controller "skin_q" (kind 0) and its skin record.
void writeSkin(BdaeWriter& w, Ref controller, const SAssetScene::SSkinning& skin, const char* id = "skin_q",
               float shift = 0) {
  w.u32(controller, 0x00, 0);
  w.string(controller, 0x04, id);
  Ref record = w.addRecord(0x9c);
  w.pointer(controller, 0x08, record);
  const uint32_t joints = skin.JointCount;
  if (joints) {
    // The joints all get the same inverse bind matrix from the settings, 64 bytes apiece.
    Ref matrices = w.addRecord(64 * joints);
    for (uint32_t j = 0; j < joints; ++j)
      for (uint32_t k = 0; k < 16; ++k) w.f32(matrices, 64 * j + 4 * k, skin.InverseBind[k]);
    w.pointer(record, 0x04, matrices);
    Ref scopes = w.addRecord(4 * joints);
    // Joints are tied to nodes by scope name: "b0" here is the name that writeAssetScene puts at
    // 0x08 of node "bone0". JointCount and JointNodes are separate settings, so a joint has a node
    // only when its number is below JointNodes.
    for (uint32_t j = 0; j < joints; ++j) w.string(scopes, 4 * j, ("b" + std::to_string(j)).c_str());
    w.pointer(record, 0x78, scopes);
  }
  // The shift is added to element 12 alone. That makes the second module's bind shape differ from
  // the first one's by a single number, while the rest of the skin is shared.
  for (uint32_t k = 0; k < 16; ++k) w.f32(record, 0x10 + 4 * k, skin.BindShape[k] + (k == 12 ? shift : 0.0f));
  w.string(record, 0x70, skin.Source);
  w.u32(record, 0x74, joints);
  // A weight record is four index bytes followed by n floats: 20 bytes for four influences, 12 for
  // two. The index part stays four bytes long whatever n is.
  const uint32_t n = skin.MaxInfluences, stride = (n + 1) * 4;
  if (skin.WeightRecords) {
    Ref weights = w.addRecord(stride * skin.WeightRecords);
    for (uint32_t v = 0; v < skin.WeightRecords; ++v) {
      // The settings hold four indices and four weights per vertex, also when n is smaller.
      // Vertices beyond the end of the arrays get zeros, so WeightRecords may be larger than the
      // data given.
      for (uint32_t k = 0; k < 4; ++k)
        w.u8(weights, stride * v + k, 4 * v + k < skin.Indices.size() ? skin.Indices[4 * v + k] : 0);
      // The test k < 4 matters when n is above 4: without it the fifth weight of a vertex would be
      // taken from the next vertex's first.
      for (uint32_t k = 0; k < n; ++k)
        w.f32(weights, stride * v + 4 + 4 * k, k < 4 && 4 * v + k < skin.Weights.size() ? skin.Weights[4 * v + k] : 0);
    }
    w.pointer(record, 0x80, weights);
  }
  // The box count at 0x8c is written together with the boxes, so a skin without them keeps both
  // fields unset. Each box reaches from -0.5 to 0.5 on the three axes.
  if (skin.JointBoxes && joints) {
    w.u32(record, 0x8c, joints);
    Ref boxes = w.addRecord(24 * joints);
    for (uint32_t j = 0; j < joints; ++j)
      for (uint32_t k = 0; k < 6; ++k) w.f32(boxes, 24 * j + 4 * k, k < 3 ? -0.5f : 0.5f);
    w.pointer(record, 0x90, boxes);
  }
  // The influence count is stored in one byte, so MaxInfluences must not exceed 255 if it is to
  // agree with the record stride used above.
  w.u8(record, 0x98, static_cast<uint8_t>(n));
}

// The two instance materials of an instance record (0x0c), with vertex inputs when asked.
void writeInstanceMaterials(BdaeWriter& w, Ref geometryInstance, const SAssetScene& s) {
  Ref instanceMaterials = w.addList(geometryInstance, 0x0c, 2, bdae::InstanceMaterialSize);
  for (int i = 0; i < 2; ++i) {
    Ref im = instanceMaterials.at(bdae::InstanceMaterialSize * i);
    w.s32(im, 0x08, s.Materials[i]);
    // With another file named, both entries carry that file and the URL "#mat_col", in addition to
    // their own material index.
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
    // The byte block holds three pairs whatever the settings say, while the count comes from
    // VertexInputCount; the two agree only if the caller keeps them so.
    w.u32(passes, 0x04, s.VertexInputCount);
    w.pointer(passes, 0x08, bytes);
  }
}

// "fx_tex" with its sampler, a texture matrix and a tint, each bound to its uniform.
void writeAnimatedTexturedEffect(BdaeWriter& w, Ref effect) {
  w.string(effect, 0x00, "fx_tex");
  Ref technique = w.addList(effect, 0x20, 1, 12);
  w.string(technique, 0x00, "Default");
  Ref pass = w.addList(technique, 0x04, 1, 116);
  w.string(pass, 0x04, "AnimTextured.vsh");
  w.string(pass, 0x10, "AnimTextured.fsh");
  writeStates(w, pass.at(0x1c), false);
  const char* uniforms[3] = {"texture", "texmatrix", "tint"};
  Ref binds = w.addList(pass, 0x6c, 3, 12);
  for (uint32_t i = 0; i < 3; ++i) {
    w.string(binds.at(12 * i), 0x00, uniforms[i]);
    // Binding i uses parameter i, so the parameters below must stay in the order of the uniform
    // names: Tex, TexMatrix, Tint.
    w.u32(binds.at(12 * i), 0x08, i);
  }
  Ref params = w.addList(effect, 0x28, 3, bdae::ParamSize);
  w.string(params, 0x00, "Tex");
  w.u32(params, 0x04, kAssetSampler2D);
  w.u32(params, 0x08, kTextureParameter);
  noImageValue(w, params);
  const uint32_t kFloat4 = 7, kFloat4x4 = 10;
  const Ref matrix = params.at(bdae::ParamSize), tint = params.at(2 * bdae::ParamSize);
  w.string(matrix, 0x00, "TexMatrix");
  w.u32(matrix, 0x04, kFloat4x4);
  // Only the diagonal is written, since 20 bytes is one row plus one element: floats 0, 5, 10 and
  // 15. The other twelve have to be zero already, so this counts on a new record being zeroed.
  Ref identity = w.addRecord(64);
  for (uint32_t k = 0; k < 4; ++k) w.f32(identity, 20 * k, 1.0f);
  w.pointer(matrix, 0x14, identity);
  w.string(tint, 0x00, "Tint");
  w.u32(tint, 0x04, kFloat4);
  Ref white = w.addRecord(16);
  for (uint32_t k = 0; k < 4; ++k) w.f32(white, 4 * k, 1.0f);
  w.pointer(tint, 0x14, white);
  Ref fixedTechnique = w.addList(effect, 0x08, 1, 12);
  w.string(fixedTechnique, 0x00, "Default");
  Ref fixedPass = w.addList(fixedTechnique, 0x04, 1, 224);
  writeStates(w, fixedPass.at(0x8c), false);
  // The fixed technique gets the sampler only; the matrix and the tint exist in the programmable
  // list alone.
  samplerParam(w, effect, 0x10);
}

}  // namespace

// The version is set here and not in writeAssetScene, so a caller who passes a writer of its own
// has to set it there.
std::vector<unsigned char> assetSceneBytes(const SAssetScene& s) {
  BdaeWriter w;
  w.setVersion("0,0,0,779");
  writeAssetScene(w, s);
  return w.build();
}

void writeAssetScene(BdaeWriter& w, const SAssetScene& s) {
  Ref root = w.root();
  // Scene instance and visual scene.
  Ref sceneInstance = w.addList(root, 0xb4, 1, 8);
  w.u32(sceneInstance, 0, 6);
  Ref url = w.addRecord(8);
  // The URL must match the id "vs" given to the visual scene below.
  w.string(url, 0x04, "#vs");
  w.pointer(sceneInstance, 4, url);
  Ref scene = w.addList(root, 0x94, 1, bdae::VisualSceneSize);
  w.string(scene, 0x00, "vs");
  w.string(scene, 0x04, "Scene");
  const uint32_t bones = s.Skin.Enabled ? s.Skin.JointNodes : 0;
  // Staging adds five top nodes after "top" and "lonely", and the bones come behind them all. With
  // staging and two bones there are nine nodes, the bones at positions 7 and 8; without staging
  // they are at 2 and 3.
  const uint32_t topCount = (s.Staging ? 7 : 2) + bones;
  Ref top = w.addList(scene, 0x08, topCount, bdae::NodeSize);
  for (uint32_t b = 0; b < bones; ++b) {
    const Ref bone = top.at((topCount - bones + b) * bdae::NodeSize);
    const std::string name = "bone" + std::to_string(b), scope = "b" + std::to_string(b);
    node(w, bone, name.c_str(), 0, 0, 0, true);
    w.string(bone, 0x08, scope.c_str());
  }
  node(w, top, "top", 0.5f, 0, 0, true);
  node(w, top.at(bdae::NodeSize), "lonely", 0, 0, 0, false);
  if (s.Staging) {
    w.u32(root, 0x0c, 1);  // y up
    Ref camera = w.addList(root, 0x3c, 1, bdae::CameraSize);
    w.string(camera, 0x00, "cam");
    w.f32(camera, 0x08, 90);
    w.f32(camera, 0x0c, 2);
    w.f32(camera, 0x10, 1);
    w.f32(camera, 0x14, 100);
    // The camera sits on node "eye" at z = -5 and aims at node "focus" at the origin, so it looks
    // along +z at the quads' plane.
    w.string(camera, 0x18, "#focus");
    Ref light = w.addList(root, 0x44, 1, bdae::LightSize);
    w.string(light, 0x00, "sun");
    w.u32(light, 0x08, 3);
    for (int c = 0; c < 4; ++c) w.u8(light, 0x0c + c, s.LightColour[c]);
    w.f32(light, 0x10, s.LightIntensity);
    Ref coronas = w.addList(root, 0x8c, 1, bdae::CoronasSize);
    w.string(coronas, 0x00, "glow");
    w.string(coronas, 0x04, "Glow");
    w.f32(coronas, 0x08, 0.1f);
    w.f32(coronas, 0x0c, 0.08f);
    const Ref eye = top.at(2 * bdae::NodeSize), focus = top.at(3 * bdae::NodeSize), lamp = top.at(4 * bdae::NodeSize),
              stand = top.at(5 * bdae::NodeSize), flare = top.at(6 * bdae::NodeSize);
    node(w, eye, "eye", 0, 0, -5, true);
    instance(w, w.addList(eye, 0x40, 1, 8), 1, "#cam", {});
    node(w, focus, "focus", 0, 0, 0, true);
    node(w, lamp, "lamp", 0, 3, 0, true);
    instance(w, w.addList(lamp, 0x40, 1, 8), 4, "#sun", {});
    // The billboard turns about its parent's place: "stand" holds it there.
    node(w, stand, "stand", s.BoardPosition[0], s.BoardPosition[1], s.BoardPosition[2], true);
    Ref board = w.addList(stand, 0x38, 1, bdae::NodeSize);
    node(w, board, "board", 0, 0, 0, true);
    instance(w, w.addList(board, 0x40, 1, 8), 3, "#card", {0});
    // Free turn toward the camera: the node's +z to the camera, +y kept up.
    Ref settings = w.addRecord(32);
    const float axes[6] = {0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 6; ++i) w.f32(settings, 0x08 + 4 * i, axes[i]);
    w.pointer(board, 0x4c, settings);
    node(w, flare, "flare", s.FlarePosition[0], s.FlarePosition[1], s.FlarePosition[2], true);
    // Material 2 is "mat_glow", which exists only with staging, as does this node.
    instance(w, w.addList(flare, 0x40, 1, 8), 11, "#glow", {2});
  }
  if (s.LonelyBillboard) {
    const Ref lonely = top.at(bdae::NodeSize);
    w.pointer(lonely, 0x4c, w.addRecord(16));
    Ref kinds = w.addList(lonely, 0x40, 4, 8);
    // The four instances, kinds 5 to 8, share this one target record, so a change to it would show
    // in all of them.
    Ref target = w.addRecord(0x1c);
    w.string(target, 0x04, "#quads");
    for (uint32_t k = 0; k < 4; ++k) {
      w.u32(kinds.at(8 * k), 0, 5 + k);
      w.pointer(kinds.at(8 * k), 4, target);
    }
  }
  // The offsets of the chain cancel out: (0.5, 0, 0) + (-0.5, 0.25, 0) + (0, -0.25, 0) = 0. Drawn
  // under "inner", the quads appear at their own coordinates, and a transform missed on the way
  // would move them.
  Ref middle = w.addList(top, 0x38, 1, bdae::NodeSize);
  node(w, middle, "middle", -0.5f, 0.25f, 0, true);
  Ref inner = w.addList(middle, 0x38, 1, bdae::NodeSize);
  node(w, inner, "inner", 0, -0.25f, 0, true);
  // From here on this variable hides the helper of the same name, so the staging code that calls
  // the helper has to come earlier.
  Ref instance = w.addList(inner, 0x40, 1, 8);
  // Kind 2 is a controller and 3 a plain geometry. When skin and morph are both on, the URL below
  // names the skin.
  w.u32(instance, 0, s.Morph.Enabled || s.Skin.Enabled ? 2 : 3);
  Ref geometryInstance = w.addRecord(0x1c);
  w.string(geometryInstance, 0x04, s.Skin.Enabled ? "#skin_q" : s.Morph.Enabled ? "#morph_q" : "#quads");
  w.s32(geometryInstance, 0x14, 3);
  if (!s.OtherFile.empty()) w.string(geometryInstance, 0x00, s.OtherFile.c_str());
  // Modules need a skin and no morph; in other combinations the Modular setting has no effect on
  // the instance.
  if (s.Modular.Enabled && s.Skin.Enabled && !s.Morph.Enabled) {
    // Categories "left" and "right", one module each, both drawn with the instance materials.
    w.u32(instance, 0, 13);
    Ref modular = w.addRecord(0x18);
    w.s32(modular, 0x14, 3);
    w.pointer(instance, 4, modular);
    // Two categories of 16 bytes: name, URL, then the module list at 0x08. The URLs must match the
    // ids of the two skins written further down.
    Ref categories = w.addRecord(32);
    w.u32(modular, 0x00, 2);
    w.pointer(modular, 0x04, categories);
    const char* names[2] = {"left", "right"};
    const char* urls[2] = {"#skin_q", "#skin_r"};
    for (uint32_t c = 0; c < 2; ++c) {
      Ref category = categories.at(16 * c);
      w.string(category, 0x00, names[c]);
      w.string(category, 0x04, urls[c]);
      Ref modules = w.addList(category, 0x08, 1, 8);
      Ref controllerInstance = w.addRecord(0x1c);
      w.string(controllerInstance, 0x04, urls[c]);
      w.pointer(modules, 0x04, controllerInstance);
      writeInstanceMaterials(w, controllerInstance, s);
    }
  } else {
    w.pointer(instance, 4, geometryInstance);
    writeInstanceMaterials(w, geometryInstance, s);
  }
  // Image, effects, materials.
  Ref image = w.addList(root, 0x4c, 1, bdae::ImageSize);
  w.string(image, 0x00, "img_tex");
  w.string(image, 0x08, "tex.tga");
  // Renderers are shared by effect id: a skin shader gets an effect of its own.
  const std::string colourEffect = s.Skin.VertexShader ? std::string("fx_col_") + s.Skin.VertexShader : "fx_col";
  Ref effects = w.addList(root, 0x54, s.Staging ? 3 : 2, bdae::EffectSize);
  // A caller's own effect writer comes before AnimatedTextured. It gets the first effect record
  // and must give it the id in TexturedEffectName, because the first material refers to it by that
  // name as well as by index 0.
  if (s.TexturedEffect)
    s.TexturedEffect(w, effects);
  else if (s.AnimatedTextured)
    writeAnimatedTexturedEffect(w, effects);
  else
    writeEffect(w, effects, "fx_tex", "DefaultTextured.vsh", "DefaultTextured.fsh", true);
  if (s.Staging) {
    writeEffect(w, effects.at(bdae::EffectSize), "fx_col", "Lit.vsh", "DefaultColor.fsh", false, Lit);
    writeEffect(w, effects.at(2 * bdae::EffectSize), "fx_glow", "DefaultColor.vsh", "DefaultColor.fsh", false, Blended);
  } else {
    writeEffect(w, effects.at(bdae::EffectSize), colourEffect.c_str(),
                s.Skin.VertexShader ? s.Skin.VertexShader : "DefaultColor.vsh", "DefaultColor.fsh", false);
  }
  Ref materials = w.addList(root, 0x5c, s.Staging ? 3 : 2, bdae::MaterialSize);
  w.string(materials, 0x00, s.TexturedMaterialId.c_str());
  w.string(materials, 0x0c, ("#" + s.TexturedEffectName).c_str());
  w.s32(materials, 0x18, 0);
  // The name "Tex" matches the effect's sampler parameter, whose own value is no image; image 0 is
  // supplied here by the material.
  samplerValue(w, w.addList(materials, 0x10, 1, bdae::ParamSize), "Tex", 0);
  w.string(materials.at(bdae::MaterialSize), 0x00, "mat_col");
  w.string(materials.at(bdae::MaterialSize), 0x0c, ("#" + colourEffect).c_str());
  w.s32(materials.at(bdae::MaterialSize), 0x18, 1);
  if (s.Staging) {
    lightValue(w, w.addList(materials.at(bdae::MaterialSize), 0x10, 1, bdae::ParamSize), "Sun", "#sun");
    w.string(materials.at(2 * bdae::MaterialSize), 0x00, "mat_glow");
    w.string(materials.at(2 * bdae::MaterialSize), 0x0c, "#fx_glow");
    w.s32(materials.at(2 * bdae::MaterialSize), 0x18, 2);
  }
  // Geometry; with a morph its targets (geometries 1 and 2) and controller; the staging card last.
  const bool morph = s.Morph.Enabled;
  // The card takes the last position, which depends on the morph: index 3 of four geometries with
  // it, index 1 of two without.
  const uint32_t geometryCount = 1 + (morph ? 2 : 0) + (s.Staging ? 1 : 0);
  Ref geometries = w.addList(root, 0x64, geometryCount, bdae::GeometrySize);
  const SQuadGroup quads[2] = {{-2, -0.25f, -1, 1, {255, 255, 255, 255}}, {0.25f, 2, -1, 1, {0, 255, 0, 255}}};
  // Normals is a set of bits: 1 for the base quads, 2 for "quads_a" and 4 for "quads_b". The base
  // gets normals only when the morph is on.
  writeQuadGeometry(w, geometries, "quads", quads, 2, s.Morph.BaseLastVertex1, morph && (s.Morph.Normals & 1),
                    s.QuadsFirstVertex1);
  if (morph) {
    // "quads_a": the quads' positions times 2; "quads_b": the quads moved up by 0.5.
    SQuadGroup scaled[2] = {quads[0], quads[1]};
    SQuadGroup raised[2] = {quads[0], quads[1]};
    for (int g = 0; g < 2; ++g) {
      // The left quad, X -2 to -0.25 and Y -1 to 1, becomes X -4 to -0.5 and Y -2 to 2. The raised
      // copy keeps its X and runs from Y -0.5 to 1.5.
      scaled[g].X0 *= 2, scaled[g].X1 *= 2, scaled[g].Y0 *= 2, scaled[g].Y1 *= 2;
      raised[g].Y0 += 0.5f, raised[g].Y1 += 0.5f;
    }
    writeQuadGeometry(w, geometries.at(bdae::GeometrySize), "quads_a", scaled, 2, 0, (s.Morph.Normals & 2) != 0);
    writeQuadGeometry(w, geometries.at(2 * bdae::GeometrySize), "quads_b", raised, 2, 0, (s.Morph.Normals & 4) != 0);
    // The morph is controller 0, and a skin follows it as controller 1.
    Ref controllers = w.addList(root, 0x6c, s.Skin.Enabled ? 2 : 1, bdae::ControllerSize);
    w.u32(controllers, 0x00, 1);
    w.string(controllers, 0x04, "morph_q");
    Ref record = w.addRecord(0x20);
    if (s.Skin.Enabled) writeSkin(w, controllers.at(bdae::ControllerSize), s.Skin);
    w.pointer(controllers, 0x08, record);
    w.string(record, 0x00, s.Morph.Source);
    w.u32(record, 0x04, s.Morph.Method);
    Ref targets = w.addList(record, 0x10, 2, 4);
    // Targets are geometry indices. The first comes from the settings, where 1 means "quads_a";
    // the second is fixed to "quads_b". The weights below follow the same order.
    w.u32(targets, 0, s.Morph.FirstTarget);
    w.u32(targets, 4, 2);
    Ref weights = w.addRecord(8);
    w.f32(weights, 0, s.Morph.Weights[0]);
    w.f32(weights, 4, s.Morph.Weights[1]);
    w.pointer(record, 0x1c, weights);
  }
  if (s.Skin.Enabled && !morph) {
    const bool modular = s.Modular.Enabled;
    Ref controllers = w.addList(root, 0x6c, modular ? 2 : 1, bdae::ControllerSize);
    writeSkin(w, controllers, s.Skin);
    if (modular) writeSkin(w, controllers.at(bdae::ControllerSize), s.Skin, "skin_r", s.Modular.Shift);
  }
  if (s.Staging) {
    const SQuadGroup card = {-0.75f, 0.75f, -0.75f, 0.75f, {255, 255, 255, 255}};
    writeQuadGeometry(w, geometries.at((geometryCount - 1) * bdae::GeometrySize), "card", &card, 1);
  }
}

std::vector<unsigned char> solidTga(const uint8_t rgb[3]) {
  // The 18-byte header is followed by 4 x 4 pixels of three bytes, 66 bytes in all. Header fields
  // not set below stay 0, so there is no image id or colour map.
  std::vector<unsigned char> bytes(18, 0);
  bytes[2] = 2;  // uncompressed true colour
  bytes[12] = 4;
  bytes[14] = 4;
  bytes[16] = 24;
  bytes[17] = 0x20;  // top-left origin
  for (int i = 0; i < 16; ++i) {
    // TGA stores true colour as blue, green, red, so the given order is turned round.
    bytes.push_back(rgb[2]);
    bytes.push_back(rgb[1]);
    bytes.push_back(rgb[0]);
  }
  return bytes;
}

}  // namespace kestrtest
