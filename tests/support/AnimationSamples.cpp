/*
 * Builds a small data block and an asset whose animations cover many track types, key types and
 * value formats. The two functions are tied together by number: the samplers in
 * animationSampleAsset name sources by the order of the add calls in animationSampleBlock, so that
 * order must not change on one side alone. The asset takes the block as plain bytes and does not
 * look inside, so other bytes can be put in its place.
 */
#include "AnimationSamples.h"

#include "AnimationWriter.h"

namespace kestrtest {

std::vector<unsigned char> animationSampleBlock() {
  AnimationDataBlock b;
  b.addS32({0, 100, 200});
  b.addFloats({0.1f, 0.2f, 0.3f, 0.9f, 1, 2, 3, 0.5f, -1, 0.5f, 0.25f, 0.8f});
  b.addU8({0, 3, 6});
  b.addU16({0, 3, 6});
  // The first and third values are the ends of the s16 range, and the s8 source does the same with
  // -128 and 127, so a reader that loses the sign shows up.
  b.addS16({-32768, 0, 32767, 100, 200, -200, 5, 6, 7, 8, 9, 10});
  b.addS8({-128, 0, 127, 1, 2, 3, -1, -2, -3, 4, 5, 6});
  b.addU8({0, 10, 20, 255, 128, 64, 1, 2, 3, 200, 100, 50});
  b.addFloats({0.0f, 1.5f, 3.0f});
  // Eight sources give a header of 68 bytes and 132 bytes of padded elements, 200 in all.
  return b.build();
}

std::vector<unsigned char> animationSampleAsset(const std::vector<unsigned char>& block, bool onDemand) {
  const std::vector<float> three = {1, 2, 3}, axis = {0, 0, 1}, texture = {0, 0, 0, 1, 1};
  const std::vector<float> unit(4, 0.01f), zero(4, 0.0f);
  AnimationAssetWriter w;
  w.addAnimation(AnimationSpec("pos", "n", 1).sampler(4, 0, 1));
  // The key type goes with the time source: 4 with the s32 times, 1 with the u8 frames, 3 with the
  // u16 frames. The quantisation type goes with the value source in the same way, 1 for s16 and 0
  // for s8.
  w.addAnimation(AnimationSpec("pos16", "n", 1).sampler(1, 2, 4).setQuantisation(1, unit, zero));
  w.addAnimation(AnimationSpec("pos8", "n", 1).sampler(3, 3, 5).setQuantisation(0, unit, zero));
  w.addAnimation(AnimationSpec("posY", "n", 3).sampler(4, 0, 7).setDefault(0, 3, three));
  w.addAnimation(AnimationSpec("rot", "n", 5).sampler(4, 0, 1));
  w.addAnimation(AnimationSpec("rot16", "n", 5).sampler(4, 0, 4).setQuantisation(1, unit, zero));
  w.addAnimation(AnimationSpec("angle", "n", 9).sampler(1, 2, 7).setDefault(0, 3, axis));
  w.addAnimation(AnimationSpec("scale", "n", 10).sampler(4, 0, 1, 0));
  w.addAnimation(AnimationSpec("scaleZ", "n", 13).sampler(4, 0, 5).setDefault(0, 3, three).setQuantisation(0, unit, zero));
  w.addAnimation(AnimationSpec("weight", "m", 14).sampler(4, 0, 7));
  w.addAnimation(AnimationSpec("light", "l", 16).sampler(4, 0, 6).values(1, 3));
  w.addAnimation(AnimationSpec("visible", "n", 20).sampler(4, 0, 7));
  w.addAnimation(AnimationSpec("rate", "p", 30).sampler(3, 3, 7));
  w.addAnimation(AnimationSpec("direction", "p", 33).sampler(4, 0, 1));
  w.addAnimation(AnimationSpec("sizeY", "p", 53).sampler(4, 0, 7).setDefault(0, 3, three));
  AnimationSpec tint("tint", "mat", 104);
  tint.sampler(4, 0, 1).values(6, 4);
  tint.Channels[0].Parameter = "Tint";
  w.addAnimation(tint);
  AnimationSpec blue("blue", "mat", 104);
  blue.sampler(4, 0, 6).values(1, 1).setDefaultBytes(4, 4, {1, 2, 3, 4});
  blue.Channels[0].Parameter = "Tint";
  w.addAnimation(blue);
  AnimationSpec weights("weights", "mat", 104);
  weights.sampler(4, 0, 7).values(6, 1).setDefault(1, 1, {0});
  weights.Channels[0].Parameter = "Weights";
  w.addAnimation(weights);
  AnimationSpec uv("uv", "mat", 105);
  // The first sampler call belongs to the channel from the constructor and the second to the one
  // just added, so one animation mixes ms keys with u8 frames.
  uv.sampler(4, 0, 7).addChannel(107).sampler(1, 2, 1).setDefault(0, 5, texture);
  uv.Channels[0].Parameter = uv.Channels[1].Parameter = "World";
  w.addAnimation(uv);
  w.addClip("all", 0, 9999).setDefaultClip("all", 0, 9999);
  // The end is exclusive, one past the clip's last time of 9999.
  w.addSegment(0, 10000, block, onDemand);
  return w.build();
}

}  // namespace kestrtest
