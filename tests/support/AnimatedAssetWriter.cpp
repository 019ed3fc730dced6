#include "AnimatedAssetWriter.h"

#include "AnimationWriter.h"
#include "AssetNodeRecords.h"
#include "BdaeWriter.h"

namespace kestrtest {

namespace {

template <typename T, size_t N>
std::vector<T> list(const T (&a)[N]) {
  return std::vector<T>(a, a + N);
}

// The channel kinds of the writer: 4 s32 ms keys; values 6 floats, 1 bytes.
const uint32_t kMsKeys = 4;
const int32_t kFloats = 6, kBytes = 1;

}  // namespace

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

const char* const AnimatedTexturedFragment =
    "precision mediump float;\n"
    "uniform sampler2D texture;\n"
    "uniform mediump vec4 tint;\n"
    "varying mediump vec2 vUV;\n"
    "varying lowp vec4 vColor;\n"
    "void main(void) { gl_FragColor = texture2D(texture, vUV) * vColor * tint; }\n";

SAnimatedAsset::SAnimatedAsset() {
  Scene.Staging = true;
  Scene.AnimatedTextured = true;
  Scene.Morph.Enabled = true;
  Scene.Skin.Enabled = true;
  Scene.Skin.Source = "#morph_q";
}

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
  w.addAnimation(AnimationSpec("sun_colour", "sun", 16).sampler(kMsKeys, times, sun).values(kBytes, 3));
  AnimationSpec tinted("tint", "mat_tex", 104);
  tinted.sampler(kMsKeys, times, tint).values(kBytes, 4).setDefaultBytes(15, 4, {255, 255, 255, 255});
  tinted.Channels[0].Parameter = "Tint";
  w.addAnimation(tinted);
  AnimationSpec transform("tex_transform", "mat_tex", 105);
  transform.sampler(kMsKeys, times, offsetU).values(kFloats, 1);
  transform.addChannel(107).sampler(kMsKeys, times, texRotation);
  for (AnimationSpec::Channel& c : transform.Channels) c.Parameter = "TexMatrix";
  transform.setDefault(0, 5, {0, 0, 0, 1, 1});
  w.addAnimation(transform);
  w.addAnimation(AnimationSpec("morph", "morph_q", 14).sampler(kMsKeys, times, weight));
  w.addAnimation(AnimationSpec("bone1_move", "bone1", 1).sampler(kMsKeys, times, bone));
  for (int i = 0; i < asset.ExtraTracks; ++i)
    w.addAnimation(AnimationSpec("extra" + std::to_string(i), "top", 1).sampler(kMsKeys, times, position));
  w.addClip("Loop", 0, ClipEnd);
  w.setDefaultClip("all", 0, ClipEnd);
  w.addSegment(0, ClipEnd + 1, block.build(), false);
  if (asset.Events) {
    std::vector<std::vector<std::string>> names;
    for (int k = 0; k < 3; ++k) names.push_back(animatedEventNames(k));
    BdaeWriter& bw = w.writer();
    bw.pointer(bw.root(), 0x2c, bw.addEvents(4, list(EventKeys), names));
  }
  return w.build();
}

namespace {

// A node standing still at a place.
SExtraNode still(const std::string& name, float x, float y, float z, bool camera = false) {
  SExtraNode n{name, {x, y, z, x, y, z, x, y, z}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, camera};
  return n;
}

// A node moving through three places, unturned.
SExtraNode moving(const std::string& name, const float (&at)[9], bool camera = false) {
  SExtraNode n = still(name, 0, 0, 0, camera);
  for (int i = 0; i < 9; ++i) n.Positions[i] = at[i];
  return n;
}

SExtraModel outroModel(const std::string& file) {
  SExtraModel m{file, {}, {"outro_anim", "outrocar_anim"}};
  const float cam[9] = {-600, 300, -600, 0, 250, -700, 600, 300, -600};
  m.Nodes.push_back(moving("outro_cam", cam, true));
  // The car drives 1000 units along x, a quarter turn about y over the clip.
  SExtraNode car{"outro_car", {0, 0, 0, 500, 0, 100, 1000, 0, 0},
                 {0, 0, 0, 1, 0, 0.38268343f, 0, 0.92387953f, 0, 0.70710678f, 0, 0.70710678f}};
  m.Nodes.push_back(car);
  // Its up node above it, leaning toward z at the middle key and toward -x at the end.
  const float up[9] = {0, 100, 0, 500, 100, 180, 900, 100, 0};
  m.Nodes.push_back(moving("UpNode", up));
  return m;
}

}  // namespace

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
  models.push_back(outroModel("outro.bdae"));
  models.push_back(outroModel("outronowin.bdae"));
  const float rank[9] = {0, 0, 0, 0, 50, 0, 0, 0, 0};
  models.push_back({"anim_1to6.bdae", {moving("rank", rank)}, {"rank_anim"}});
  return models;
}

std::vector<unsigned char> extraModelBytes(const SExtraModel& model) {
  AnimationAssetWriter w;
  SAssetNodeRecords records;
  bool camera = false;
  for (const SExtraNode& n : model.Nodes) {
    SNodeRecord node{n.Name, n.Name, {n.Positions[0], n.Positions[1], n.Positions[2]},
                     {n.Rotations[0], n.Rotations[1], n.Rotations[2], n.Rotations[3]}, {1, 1, 1}, false, 0, 0,
                     {0, 0, 0}, {0, 0, 0}};
    if (n.Camera) node.Instances.push_back({1, "#cam", {}});
    camera |= n.Camera;
    records.Nodes.push_back(node);
  }
  if (camera) records.Cameras.push_back({"cam", false, 60, 1.5f, 10, 100000, ""});
  writeAssetNodeRecords(w.writer(), records);
  AnimationDataBlock block;
  const int times = block.addS32(list(extra::KeyTimes));
  for (const SExtraNode& n : model.Nodes) {
    const int positions = block.addFloats(list(n.Positions));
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
