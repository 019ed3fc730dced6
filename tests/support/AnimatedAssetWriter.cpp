/*
 * Builds animated test assets as byte vectors from scene records and key arrays. The asset
 * builders share one path: each key array goes into an AnimationDataBlock, the index that returns
 * is handed to an animation's sampler, and the finished block becomes the one segment of an
 * AnimationAssetWriter. The block must be built after its last add call, and events must be on the
 * writer before it builds the file. The extra models start as plain SExtraModel data and become
 * bytes in extraModelBytes, which picks one of two layouts by whether the model has scenery.
 */
#include "AnimatedAssetWriter.h"

#include <cmath>

#include "AnimationWriter.h"
#include "AssetNodeRecords.h"
#include "BdaeWriter.h"
#include "game/SampleTrackScene.h"
#include "game/TrackSamples.h"

namespace kestrtest {

namespace {

// The array is taken by reference so that its length is deduced: the nine floats of TopPosition
// become a vector of nine, and the element count in the block follows from that.
template <typename T, size_t N>
std::vector<T> list(const T (&a)[N]) {
  return std::vector<T>(a, a + N);
}

// The channel kinds of the writer: 4 s32 ms keys; values 6 floats, 1 bytes.
const uint32_t kMsKeys = 4;
const int32_t kFloats = 6, kBytes = 1;

}  // namespace

// Only the light's red, green and blue are used; alpha is fixed at 1, so an animated light colour
// cannot make the mesh translucent.
const char* const AnimatedLitVertex =
    "attribute highp vec3 position;\n"
    "attribute lowp vec4 color;\n"
    "uniform highp mat4 modelviewprojection;\n"
    "uniform mediump vec4 lightcolor;\n"
    "varying lowp vec4 vColor;\n"
    "void main(void) {\n"
    "  vColor = vec4(color.rgb * lightcolor.rgb, 1.0);\n"
    "  gl_Position = modelviewprojection * vec4(position, 1.0);\n"
    "}\n";

// The texture coordinate is widened to (u, v, 0, 1), so the last 1 lets the fourth column of
// texmatrix move the texture.
const char* const AnimatedTexturedVertex =
    "attribute highp vec3 position;\n"
    "attribute mediump vec2 texcoord;\n"
    "attribute lowp vec4 color;\n"
    "uniform highp mat4 modelviewprojection;\n"
    "uniform highp mat4 texmatrix;\n"
    "varying mediump vec2 vUV;\n"
    "varying lowp vec4 vColor;\n"
    "void main(void) {\n"
    "  vUV = (texmatrix * vec4(texcoord, 0.0, 1.0)).xy;\n"
    "  vColor = color;\n"
    "  gl_Position = modelviewprojection * vec4(position, 1.0);\n"
    "}\n";

// GLSL ES fragment shaders have no default float precision, hence the first statement.
const char* const AnimatedTexturedFragment =
    "precision mediump float;\n"
    "uniform sampler2D texture;\n"
    "uniform mediump vec4 tint;\n"
    "varying mediump vec2 vUV;\n"
    "varying lowp vec4 vColor;\n"
    "void main(void) { gl_FragColor = texture2D(texture, vUV) * vColor * tint; }\n";

// The animations in animatedAssetBytes target nodes and materials of this scene, so the textured
// material, the morph and the skin are all switched on. The skin takes the morph as its source,
// which puts the bones' movement on top of the morphed shape.
SAnimatedAsset::SAnimatedAsset() {
  Scene.Staging = true;
  Scene.AnimatedTextured = true;
  Scene.Morph.Enabled = true;
  Scene.Skin.Enabled = true;
  Scene.Skin.Source = "#morph_q";
}

// Key 1 has two names, so one key time carries more than one event. Every key other than 0 and 1
// gives "last".
std::vector<std::string> animatedEventNames(int key) {
  switch (key) {
    case 0: return {"start"};
    case 1: return {"late", "later"};
    default: return {"last"};
  }
}

std::vector<unsigned char> animatedAssetBytes(const SAnimatedAsset& asset) {
  using namespace animated;
  AnimationDataBlock block;
  // Each add call returns the next source index, here 0 for the times up to 9 for the bone. All
  // the samplers below share source 0 for their times, so each value array must hold three keys.
  const int times = block.addS32(list(KeyTimes));
  const int position = block.addFloats(list(TopPosition));
  const int rotation = block.addFloats(list(TopRotation));
  const int visible = block.addFloats(list(LonelyVisible));
  const int sun = block.addU8(list(SunColour));
  const int tint = block.addU8(list(Tint));
  const int offsetU = block.addFloats(list(TexOffsetU));
  const int texRotation = block.addFloats(list(TexRotation));
  const int weight = block.addFloats(list(MorphWeight));
  const int bone = block.addFloats(list(Bone1Position));

  AnimationAssetWriter w;
  writeAssetScene(w.writer(), asset.Scene);
  w.addAnimation(AnimationSpec("top_move", "top", 1).sampler(kMsKeys, times, position));
  w.addAnimation(AnimationSpec("top_turn", "top", 5).sampler(kMsKeys, times, rotation));
  w.addAnimation(AnimationSpec("lonely_show", "lonely", 20).sampler(kMsKeys, times, visible));
  // The bytes are read three to a key, so the nine bytes of SunColour make three colours.
  w.addAnimation(AnimationSpec("sun_colour", "sun", 16).sampler(kMsKeys, times, sun).values(kBytes, 3));
  AnimationSpec tinted("tint", "mat_tex", 104);
  tinted.sampler(kMsKeys, times, tint).values(kBytes, 4).setDefaultBytes(15, 4, {255, 255, 255, 255});
  // A type from 104 to 109 is written with a parameter name in place of an index, so the name has
  // to be set on the channel.
  tinted.Channels[0].Parameter = "Tint";
  w.addAnimation(tinted);
  AnimationSpec transform("tex_transform", "mat_tex", 105);
  transform.sampler(kMsKeys, times, offsetU).values(kFloats, 1);
  transform.addChannel(107).sampler(kMsKeys, times, texRotation);
  // Runs after addChannel so that both the offset and the rotation channel name the same matrix.
  for (AnimationSpec::Channel& c : transform.Channels) c.Parameter = "TexMatrix";
  transform.setDefault(0, 5, {0, 0, 0, 1, 1});
  w.addAnimation(transform);
  w.addAnimation(AnimationSpec("morph", "morph_q", 14).sampler(kMsKeys, times, weight));
  w.addAnimation(AnimationSpec("bone1_move", "bone1", 1).sampler(kMsKeys, times, bone));
  // The further tracks reuse the time and position sources, so the animator grows while the data
  // block stays the same size. The number in the id keeps the ids distinct.
  for (int i = 0; i < asset.ExtraTracks; ++i)
    w.addAnimation(AnimationSpec("extra" + std::to_string(i), "top", 1).sampler(kMsKeys, times, position));
  w.addClip("Loop", 0, ClipEnd);
  w.setDefaultClip("all", 0, ClipEnd);
  // The segment's end is exclusive: 1001 keeps the key at 1000 ms inside it.
  w.addSegment(0, ClipEnd + 1, block.build(), false);
  if (asset.Events) {
    std::vector<std::vector<std::string>> names;
    for (int k = 0; k < 3; ++k) names.push_back(animatedEventNames(k));
    BdaeWriter& bw = w.writer();
    // The events hang off the root record, with ms keys (4) and one list of names per key. This
    // must come before build, which turns the records into bytes.
    bw.pointer(bw.root(), 0x2c, bw.addEvents(4, list(EventKeys), names));
  }
  return w.build();
}

namespace {

// A node standing still at a place.
SExtraNode still(const std::string& name, float x, float y, float z, bool camera = false) {
  // The same point and the identity quaternion (0, 0, 0, 1) stand at all three keys, so
  // interpolation between them changes nothing.
  SExtraNode n{name, {x, y, z, x, y, z, x, y, z}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, camera};
  return n;
}

// A node moving through three places, unturned.
SExtraNode moving(const std::string& name, const float (&at)[9], bool camera = false) {
  // Starts from a still node for its identity rotations, then replaces all nine position values.
  SExtraNode n = still(name, 0, 0, 0, camera);
  for (int i = 0; i < 9; ++i) n.Positions[i] = at[i];
  return n;
}

// Both outro files get the same content; only the file name differs.
SExtraModel outroModel(const std::string& file) {
  SExtraModel m{file, {}, {"outro_anim", "outrocar_anim"}};
  const float cam[9] = {-600, 300, -600, 0, 250, -700, 600, 300, -600};
  m.Nodes.push_back(moving("outro_cam", cam, true));
  // The camera looks over the car, which stands in the lower half of the picture on the
  // road, with the horizon a third of the way down and the sky above it.
  const float aim[9] = {0, 170, 0, 500, 170, 100, 1000, 170, 0};
  for (int i = 0; i < 9; ++i) m.Aim[i] = aim[i];
  m.Scenery = outroScenery();
  // The car drives 1000 units along x, a quarter turn about y over the clip.
  SExtraNode car{"outro_car", {0, 0, 0, 500, 0, 100, 1000, 0, 0},
                 {0, 0, 0, 1, 0, 0.38268343f, 0, 0.92387953f, 0, 0.70710678f, 0, 0.70710678f}};
  // The y and w of each car rotation are the sine and cosine of half the angle: 0.3827 and 0.9239
  // give 45 degrees at the middle key, 0.7071 twice gives 90 degrees at the last.
  m.Nodes.push_back(car);
  // Its up node straight above it, so that the car stays upright on the flat road.
  const float up[9] = {0, 100, 0, 500, 100, 100, 1000, 100, 0};
  m.Nodes.push_back(moving("UpNode", up));
  return m;
}

typedef strova::core::vector3df V;

SCollisionBuffer coloured(const char* material) {
  SCollisionBuffer b;
  b.Material = material;
  return b;
}

// A flat quad over [x0, x1] by [z0, z1] at height y, facing up.
void ground(SCollisionBuffer& b, float x0, float x1, float z0, float z1, float y, const uint8_t colour[4],
            int shade = 0) {
  // The corner order sets the facing: the first edge runs along +z and the second along +x, whose
  // cross product is +y. This holds only while x0 < x1 and z0 < z1.
  addQuad(b, V(x0, y, z0), V(x0, y, z1), V(x1, y, z1), V(x1, y, z0), colour, shade);
}

// An upright quad along x at z from y0 to y1, facing +z (toward: 1) or -z (toward: -1).
void wallAlongX(SCollisionBuffer& b, float x0, float x1, float z, float y0, float y1, int toward,
                const uint8_t colour[4], int shade = 0) {
  // Both orders go up first and then along x; going toward -x gives a normal of +z, going toward
  // +x gives -z.
  if (toward > 0)
    addQuad(b, V(x1, y0, z), V(x1, y1, z), V(x0, y1, z), V(x0, y0, z), colour, shade);
  else
    addQuad(b, V(x0, y0, z), V(x0, y1, z), V(x1, y1, z), V(x1, y0, z), colour, shade);
}

}  // namespace

std::vector<SampleTrackGeometry::SPiece> outroScenery() {
  const uint8_t asphalt[4] = {118, 118, 124, 255}, line[4] = {240, 240, 240, 255}, red[4] = {210, 40, 40, 255};
  const uint8_t grass[4] = {60, 150, 40, 255}, field[4] = {70, 160, 50, 255}, wallGrey[4] = {150, 150, 160, 255};
  const uint8_t hillGreen[4] = {40, 110, 40, 255};
  const uint8_t skyTop[4] = {70, 130, 230, 255}, skyLow[4] = {170, 200, 235, 255};
  const float from = -12000, to = 13000, half = 1700, verge = 400, step = 500;

  // The road in slabs of alternating shade, so that its run toward the horizon reads.
  SCollisionBuffer road = coloured("road");
  // There are 50 slabs from -12000 to 13000. The test is against 0 because x starts negative: at
  // -11500 the index is -23, and -23 % 2 is -1 in C++, not 1.
  for (float x = from; x < to; x += step)
    ground(road, x, x + step, -half, half, 0, asphalt, static_cast<int>(x / step) % 2 == 0 ? 0 : 8);
  SCollisionBuffer marks = coloured("road_marks");
  // The edge lines lie 60 inside the road's edges, from -1640 to -1580 and from 1580 to 1640.
  for (float z : {-half + 60, half - 120}) ground(marks, from, to, z, z + 60, 2, line);
  // The step is twice the length of a dash, which leaves a gap of 500 after each.
  for (float x = from; x < to; x += 2 * step) ground(marks, x, x + step, 600, 660, 2, line);
  // Kerb blocks are 250 long and lie just outside the road, over the inner 120 of each verge.
  // Counting from the start of the road makes the first block red.
  for (float x = from; x < to; x += step / 2)
    for (float z : {-half - 120, half})
      ground(marks, x, x + step / 2, z, z + 120, 3, static_cast<int>((x - from) / (step / 2)) % 2 == 0 ? red : line);
  SCollisionBuffer verges = coloured("grass");
  for (float x = from; x < to; x += step)
    for (float z : {-half - verge, half})
      ground(verges, x, x + step, z, z + verge, 1, grass, static_cast<int>(x / step) % 2 == 0 ? 0 : 10);
  SCollisionBuffer walls = coloured("wall");
  for (float x = from; x < to; x += step) {
    const int shade = static_cast<int>(x / step) % 2 == 0 ? 0 : 20;
    // The walls stand on the outer edges of the verges, at z -2100 and 2100, each turned toward
    // the road.
    wallAlongX(walls, x, x + step, -half - verge, 0, 160, 1, wallGrey, shade);
    wallAlongX(walls, x, x + step, half + verge, 0, 160, -1, wallGrey, shade);
  }
  SCollisionBuffer land = coloured("grass");
  ground(land, -60000, 60000, -60000, 60000, -20, field);
  SCollisionBuffer hills = coloured("grass");
  const V peaks[3] = {V(3000, 0, 30000), V(-20000, 0, 24000), V(24000, 0, -28000)};
  for (const V& p : peaks) {
    const V top = p + V(0, 6000, 0);
    const V c[4] = {p + V(-9000, -20, -9000), p + V(9000, -20, -9000), p + V(9000, -20, 9000), p + V(-9000, -20, 9000)};
    // Each hill is a four-sided pyramid. A side repeats the top as its last two corners, which
    // collapses the quad to a triangle, and i sets a different shade for each side.
    for (int i = 0; i < 4; ++i) addQuad(hills, c[i], c[(i + 1) % 4], top, top, hillGreen, 12 * i);
  }
  // The sky: a dome of rings from a little below the horizon to the top, seen from inside.
  SCollisionBuffer sky = coloured("sky");
  const int segments = 16, rings = 4;
  const float radius = 70000;
  // Gives the dome's point for segment s and ring r. The elevation runs from -0.1 radians at ring
  // 0 to 1.57, almost straight up, at ring 4; segment 16 comes round to segment 0 and closes the
  // circle.
  auto at = [&](int s, int r) {
    const float a = 6.2831855f * static_cast<float>(s) / segments;
    const float e = -0.1f + 1.67f * static_cast<float>(r) / rings;
    return V(radius * std::cos(e) * std::cos(a), radius * std::sin(e), radius * std::cos(e) * std::sin(a));
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint8_t colour[4];
      // Blends from skyLow in the lowest band to skyTop in the highest, hence rings - 1.
      // Multiplying by r before the integer division keeps the fraction: red in band 1 is 170 +
      // (-100 * 1) / 3 = 137.
      for (int k = 0; k < 4; ++k) colour[k] = static_cast<uint8_t>(skyLow[k] + (skyTop[k] - skyLow[k]) * r / (rings - 1));
      addQuad(sky, at(s, r), at(s + 1, r), at(s + 1, r + 1), at(s, r + 1), colour);
    }
  return {{"outro_sky", "", {sky}},     {"outro_field", "", {land}},  {"outro_hills", "", {hills}},
          {"outro_road", "", {road}},   {"outro_verges", "", {verges}}, {"outro_marks", "", {marks}},
          {"outro_walls", "", {walls}}};
}

std::vector<SExtraModel> extraModels() {
  std::vector<SExtraModel> models;
  const float orbit[9] = {0, 200, -800, 800, 250, 0, 0, 200, 800};
  models.push_back({"relative_cam.bdae", {moving("relative_cam", orbit, true), still("relative_up", 0, 1000, 0)},
                    {"camangle1"}});
  const float start[9] = {0, 150, -500, 200, 120, -300, 300, 100, 0};
  models.push_back({"carstart.bdae", {moving("racestart_cam", start, true)}, {"racestart_anim"}});
  const float count[9] = {-300, 400, -300, 0, 300, -400, 300, 200, -300};
  models.push_back({"countdownintro.bdae", {moving("countdown_cam", count, true), still("UpVector", 0, 5000, 0)},
                    {"countdown_anim"}});
  // The two outros are the models with scenery, so extraModelBytes sends them through
  // stagedExtraModelBytes; the others take its plain path.
  models.push_back(outroModel("outro.bdae"));
  models.push_back(outroModel("outronowin.bdae"));
  // The node rises 50 and ends where it began, so a repeat of the clip does not jump.
  const float rank[9] = {0, 0, 0, 0, 50, 0, 0, 0, 0};
  models.push_back({"anim_1to6.bdae", {moving("rank", rank)}, {"rank_anim"}});
  return models;
}

namespace {

// A model with a set of its own: the scene writer's pieces, the camera node (its camera
// aimed at its target node) and the other nodes as empty top-level nodes, then the keys.
std::vector<unsigned char> stagedExtraModelBytes(const SExtraModel& model) {
  SSceneStaging staging;
  staging.Effect = &sampleSceneEffect();
  const SExtraNode* camera = nullptr;
  for (const SExtraNode& n : model.Nodes) {
    // The first camera node becomes the scene's camera and gets no place of its own. The pointer
    // stays valid because the model is not changed here.
    if (n.Camera && !camera) {
      camera = &n;
      continue;
    }
    staging.Places.push_back({n.Name, {n.Positions[0], n.Positions[1], n.Positions[2]}});
  }
  if (camera) {
    staging.Camera = camera->Name;
    for (int k = 0; k < 3; ++k) {
      // The first three floats of each array are the first key, so the unanimated pose equals the
      // pose at 0 ms: for the outro, camera (-600, 300, -600) and target (0, 170, 0).
      staging.CameraPosition[k] = camera->Positions[k];
      staging.CameraTarget[k] = model.Aim[k];
    }
  }
  AnimationAssetWriter w;
  AnimationDataBlock block;
  const int times = block.addS32(list(extra::KeyTimes));
  for (const SExtraNode& n : model.Nodes) {
    const int positions = block.addFloats(list(n.Positions));
    w.addAnimation(AnimationSpec(n.Name + "_move", n.Name, 1).sampler(kMsKeys, times, positions));
    if (n.Camera) continue;  // the camera turns toward its target
    const int rotations = block.addFloats(list(n.Rotations));
    w.addAnimation(AnimationSpec(n.Name + "_turn", n.Name, 5).sampler(kMsKeys, times, rotations));
  }
  if (camera) {
    const int aim = block.addFloats(list(model.Aim));
    // The target node's name is built from the camera's, as in "outro_cam_target"; it must match
    // the node that the staged scene aims the camera at.
    w.addAnimation(AnimationSpec(camera->Name + "_aim", camera->Name + "_target", 1).sampler(kMsKeys, times, aim));
  }
  for (const std::string& clip : model.Clips) w.addClip(clip, 0, extra::ClipEnd);
  w.setDefaultClip("all", 0, extra::ClipEnd);
  w.addSegment(0, extra::ClipEnd + 1, block.build(), false);
  // The scene is named after the file up to its first dot, "outro" for "outro.bdae"; a name
  // without a dot is kept whole.
  const std::string scene = model.File.substr(0, model.File.find('.'));
  // The writer is handed over with its animations, clips and segment already set, and the bytes
  // come back from this call, so build is not called here.
  return pieceSceneBytes(scene, model.Scenery, staging, w);
}

}  // namespace

std::vector<unsigned char> extraModelBytes(const SExtraModel& model) {
  if (!model.Scenery.empty()) return stagedExtraModelBytes(model);
  AnimationAssetWriter w;
  SAssetNodeRecords records;
  bool camera = false;
  for (const SExtraNode& n : model.Nodes) {
    // The node rests at its first position and rotation key, with unit scale.
    SNodeRecord node{n.Name, n.Name, {n.Positions[0], n.Positions[1], n.Positions[2]},
                     {n.Rotations[0], n.Rotations[1], n.Rotations[2], n.Rotations[3]}, {1, 1, 1}, false, 0, 0,
                     {0, 0, 0}, {0, 0, 0}};
    if (n.Camera) node.Instances.push_back({1, "#cam", {}});
    camera |= n.Camera;
    records.Nodes.push_back(node);
  }
  // However many camera nodes there are, they share this one record through the "#cam" instance.
  if (camera) records.Cameras.push_back({"cam", false, 60, 1.5f, 10, 100000, ""});
  writeAssetNodeRecords(w.writer(), records);
  AnimationDataBlock block;
  const int times = block.addS32(list(extra::KeyTimes));
  for (const SExtraNode& n : model.Nodes) {
    const int positions = block.addFloats(list(n.Positions));
    // Camera nodes get rotation keys here too, since without scenery no target node turns them.
    const int rotations = block.addFloats(list(n.Rotations));
    w.addAnimation(AnimationSpec(n.Name + "_move", n.Name, 1).sampler(kMsKeys, times, positions));
    w.addAnimation(AnimationSpec(n.Name + "_turn", n.Name, 5).sampler(kMsKeys, times, rotations));
  }
  for (const std::string& clip : model.Clips) w.addClip(clip, 0, extra::ClipEnd);
  w.setDefaultClip("all", 0, extra::ClipEnd);
  w.addSegment(0, extra::ClipEnd + 1, block.build(), false);
  return w.build();
}

}  // namespace kestrtest
