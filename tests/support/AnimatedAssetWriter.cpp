#include "AnimatedAssetWriter.h"

#include "AnimationWriter.h"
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

}  // namespace kestrtest
