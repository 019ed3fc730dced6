// A small asset scene written with the binary scene-file writer, for scene construction
// tests, fuzz seeds and the benchmark.
//
// Records: visual scene "vs" (name "Scene") with top-level node "top" (position 0.5 0 0)
// holding "middle" (position -0.5 0.25 0, scale 1 1 1) holding "inner" (position 0
// -0.25 0) with one geometry instance of "#quads" (layer 3) whose two instance materials
// name "mat_tex" and "mat_col" by index; a second top-level node "lonely" (not visible).
// Effects: "fx_tex" (DefaultTextured shaders, a sampler parameter "Tex" bound to the
// uniform "texture") and "fx_col" (DefaultColor shaders), each with a programmable and a
// fixed-function profile. Materials "mat_tex" (effect 0, "Tex" = image 0) and "mat_col"
// (effect 1). Image "img_tex", file "tex.tga". Geometry "quads": eight interleaved vertices
// (position float3, texcoord float2, colour ubyte4; stride 24), two groups of two
// triangles each: group 0 the quad x -2..-0.25, group 1 the quad x 0.25..2, both y -1..1,
// z 0; vertex colours white (group 0) and green (group 1). Box -2 -1 0 .. 2 1 0.
//
// With Staging, y is up and five more top-level nodes follow "lonely": "eye" (0 0 -5) with
// camera "cam" (90 degrees across, aspect 2, near 1, far 100, target "#focus"), "focus" at
// the origin, "lamp" (0 3 0) with directional light "sun" (LightColour, LightIntensity),
// "stand" (BoardPosition) holding "board" at its origin, a billboard turning freely toward
// the camera about its parent's place, with geometry
// "card" (one white quad -0.75..0.75 square, material "mat_tex"), and "flare"
// (FlarePosition) with coronas "glow" (0.1 by 0.08, material "mat_glow"). Effect "fx_col"
// then draws with "Lit.vsh" (the caller writes it) and binds its light parameter "Sun" to
// the uniform "lightcolor"; material "mat_col" names the light "#sun" for it. Effect
// "fx_glow" (DefaultColor shaders, blended by source alpha) backs material "mat_glow".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BdaeWriter.h"

namespace kestrtest {

struct SAssetScene {
  // Instance material indices (-1 or out of range: a material that finds nothing).
  int32_t Materials[2] = {0, 1};
  // Vertex-input entries for technique "Default" in the OpenGL ES 2 list.
  bool VertexInputs = true;
  // The attribute count the pass of those entries gives (three pairs are written).
  uint32_t VertexInputCount = 3;
  // When not 0, the first vertex the quads' group 1 claims (its last stays 7).
  uint32_t QuadsFirstVertex1 = 0;
  // When set, the geometry instance and both instance materials name this other file
  // ("#quads", and "#mat_col" for both materials).
  std::string OtherFile;
  // "lonely" gets billboard settings and instances of kinds 5 to 8.
  bool LonelyBillboard = false;
  // The texture's colour (red, green, blue).
  uint8_t TextureColour[3] = {250, 120, 30};
  // With Enabled, geometries "quads_a" (the quads' positions times 2) and "quads_b" (the
  // quads moved up by 0.5) and controller "morph_q" (kind 1) over "#quads" whose targets
  // are geometries FirstTarget and 2 with Weights; "inner" instances the controller.
  struct SMorph {
    bool Enabled = false;
    uint32_t Method = 0;  // 0 normalised, else relative
    uint32_t FirstTarget = 1;
    float Weights[2] = {0.25f, 0.5f};
    const char* Source = "#quads";
    // When not 0, the last vertex of the quads' group 1 (past the written vertices).
    uint32_t BaseLastVertex1 = 0;
    // Bit g: geometry g ("quads", "quads_a", "quads_b") also has normals, (x / 2, y / 4,
    // -1) of each written position (x, y), in a vertex of 36 bytes.
    uint32_t Normals = 0;
  } Morph;
  // With Enabled, controller "skin_q" (kind 0) over Source, instanced by "inner" in place
  // of the geometry: JointCount joints of scope ids "b0", "b1", ..., the first JointNodes
  // of them top-level nodes "bone0", "bone1", ... (at the origin, after the other nodes);
  // inverse bind matrices InverseBind (one for all joints), bind shape BindShape, maximum
  // influences MaxInfluences and WeightRecords weight records (4 index bytes, then
  // MaxInfluences weights; vertex v from Indices[4v..] and Weights[4v..], zeros past
  // them). With JointBoxes every joint gets the box -0.5 .. 0.5. When VertexShader is set,
  // effect "fx_col_<VertexShader>" in place of "fx_col" draws with it (the caller writes
  // it) and DefaultColor.fsh.
  struct SSkinning {
    bool Enabled = false;
    const char* Source = "#quads";
    uint32_t JointCount = 2;
    uint32_t JointNodes = 2;
    uint8_t MaxInfluences = 1;
    uint32_t WeightRecords = 8;
    std::vector<uint8_t> Indices = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<float> Weights = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                  1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    float InverseBind[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float BindShape[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool JointBoxes = false;
    const char* VertexShader = nullptr;
  } Skin;
  // With Enabled (and Skin, not Morph), "inner" instances a modular skin (kind 13, layer 3)
  // in place of the controller: categories "left" (module "#skin_q") and "right" (module
  // "#skin_r"), each on its one module by default, both module instances with the two
  // instance materials; controller "skin_r" is "skin_q" with its bind shape moved by Shift
  // along x.
  struct SModularSkin {
    bool Enabled = false;
    float Shift = 2.25f;
  } Modular;
  // Adds a camera, a light, a billboard and a corona (see above).
  bool Staging = false;
  // With AnimatedTextured, effect "fx_tex" draws with "AnimTextured.vsh" and
  // "AnimTextured.fsh" (the caller writes them) and has two more parameters after "Tex":
  // "TexMatrix" (float4x4, the identity; uniform "texmatrix") and "Tint" (float4, white;
  // uniform "tint"), for animations of a texture transform and a material colour.
  bool AnimatedTextured = false;
  // The textured material's id, and when set the writer of its effect (record 0, named
  // TexturedEffectName) in place of the DefaultTextured one. Effect names are the engine's
  // across every loaded file: an effect of other parameters takes a name of its own.
  std::string TexturedMaterialId = "mat_tex";
  void (*TexturedEffect)(BdaeWriter& w, BdaeWriter::Ref effect) = nullptr;
  std::string TexturedEffectName = "fx_tex";
  uint8_t LightColour[4] = {100, 60, 30, 255};
  float LightIntensity = 2;
  float BoardPosition[3] = {3.5f, 0, 0};
  float FlarePosition[3] = {-2.0f, 0, 5};
};

std::vector<unsigned char> assetSceneBytes(const SAssetScene& scene = SAssetScene());
// The same records into a writer that may hold more (animations, events); neither the
// version nor anything else of the root besides is written, and nothing is built.
void writeAssetScene(BdaeWriter& w, const SAssetScene& scene);
// An opaque effect record drawn with "DefaultColor.vsh" and "DefaultColor.fsh", for the
// writers of other scenes.
void writeColourEffect(BdaeWriter& w, BdaeWriter::Ref effect, const char* name);
// An uncompressed 24-bit TGA of 4x4 pixels of one colour.
std::vector<unsigned char> solidTga(const uint8_t rgb[3]);

}  // namespace kestrtest
