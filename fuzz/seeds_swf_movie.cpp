// Seed corpus for fuzz_swf_movie: FWS and CWS movies from the SWF writer with frames,
// labels, unknown tags, long headers, lossless, JPEG and native bitmaps, buttons and an End
// tag.
#include <fstream>
#include <string>
#include <vector>

#include "support/SwfButtonWriter.h"
#include "support/SwfWriter.h"

using namespace kestrtest;

namespace {

// Binary mode keeps the bytes as they are on platforms that translate line ends. The folder in
// path must already exist, since an ofstream creates files but not directories.
void save(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  SwfHeader header;
  header.frameCount = 3;
  // Tag 1 ends a frame, so its three entries agree with the frameCount of 3 set above, and tag 0
  // closes the movie. Ids and counts inside bodies are little-endian 16-bit values: in tag 56, {1,
  // 0, 2, 0, 'H', 'i', 0} is one export, of character 2, under the zero-terminated name "Hi".
  std::vector<SwfTag> tags = {{9, {0x20, 0x40, 0x60}}, {43, {'s', 't', 'a', 'r', 't', 0}}, {12, {0x07, 0x00}},
                              {1, {}},                 {59, {1, 0, 0}},                    {3, {1, 2, 3}, true},
                              {1, {}},                 {56, {1, 0, 2, 0, 'H', 'i', 0}},    {1, {}},
                              {0, {}}};
  save(dir + "plain.swf", writeSwfFile(header, tags, false));
  save(dir + "compressed.swf", writeSwfFile(header, tags, true));
  SwfPlacement place;
  place.characterId = 2;
  place.hasMatrix = true;
  place.matrix.translateX = 100;
  place.name = "clip";
  place.hasActions = true;
  SwfClipAction press;
  // Bit 10 is the press event and bit 17 the key press event. A record with bit 17 set also
  // carries a key code, so keyCode has to be filled in along with it.
  press.flags = (1u << 10) | (1u << 17);
  press.keyCode = 13;
  press.actions = {0x06, 0};
  place.actions = {press};
  // A sprite body is its id, its frame count and then a nested run of tags. The id 2 is also the
  // character that the placement inside it names, so this sprite refers to itself.
  SwfBitWriter sprite;
  sprite.u16(2);
  sprite.u16(2);
  std::vector<unsigned char> inner = writePlacement(place);
  // The header holds the length of the body, so the placement is serialized first and measured
  // before either is appended.
  sprite.bytes(tagHeader(26, static_cast<int>(inner.size())));
  sprite.bytes(inner);
  sprite.bytes(tagHeader(1, 0));
  // Tag 28 removes whatever is at a depth; its two-byte body is the depth 1 written next.
  sprite.bytes(tagHeader(28, 2));
  sprite.u16(1);
  sprite.bytes(tagHeader(1, 0));
  SwfPlacement move;
  // Blend modes exist in the type 70 placement but not in type 26, so the type has to change
  // together with blendMode.
  move.type = 70;
  move.move = true;
  move.blendMode = 2;
  std::vector<SwfTag> timeline = {{39, sprite.data(), true}, {26, writePlacement(place)}, {1, {}},
                                  {70, writePlacement(move)}, {5, {2, 0, 1, 0}}, {1, {}}, {0, {}}};
  header.frameCount = 2;
  save(dir + "placements.swf", writeSwfFile(header, timeline, false));
  save(dir + "placements_compressed.swf", writeSwfFile(header, timeline, true));
  // An ADPCM sound of 3 samples and its start.
  SwfBitWriter sound;
  // The sound's fixed part is its id 9, one byte of packed fields (4 bits of format, 2 of rate, 1
  // of sample size, 1 of channels) and the sample count 3.
  sound.u16(9);
  sound.ub(4, 1);
  sound.ub(2, 2);
  sound.ub(1, 1);
  sound.ub(1, 0);
  sound.u32(3);
  // ADPCM data opens with a 2-bit code size stored less two, so 1 means 3-bit codes. The 16-bit
  // first sample 5 and the 6-bit step index 3 follow, then two 3-bit codes. The first sample and
  // two codes make the 3 samples announced above.
  sound.ub(2, 1);
  sound.sb(16, 5);
  sound.ub(6, 3);
  sound.ub(3, 5);
  sound.ub(3, 2);
  save(dir + "sound.swf", writeSwfFile(header, {{14, sound.data()}, {15, {9, 0, 0x04, 2, 0}}, {1, {}}}, false));
  // Lossless bitmaps in each format, and the JPEG tags.
  std::vector<SwfTag> bitmaps = {
      {20, writeLosslessBitmap({1, 3, 3, 2, 2, {10, 20, 30, 200, 100, 50, 0, 1, 1, 0, 1, 2, 0, 0}})},
      {36, writeLosslessBitmap({2, 3, 2, 1, 2, {10, 20, 30, 40, 1, 2, 3, 4, 1, 0, 0, 0}})},
      {20, writeLosslessBitmap({3, 4, 1, 2, 0, {0xFF, 0xFF, 0, 0, 0x1F, 0x07, 0, 0}})},
      {36, writeLosslessBitmap({4, 5, 2, 1, 0, {128, 64, 32, 0, 0, 10, 20, 30}})},
      {8, {}},
      {6, {5, 0, 0xFF, 0xD8}},
      {21, {6, 0, 0xFF, 0xD8}},
      {35, {7, 0, 0, 0, 0, 0}},
      {200, writeNativeImage(8, 2, 2, false, {0x89, 'P', 'N', 'G', 13, 10, 26, 10})},
      {200, writeNativeImage(9, 2, 2, true, {0x89, 'P', 'N', 'G', 13, 10, 26, 10})},
      {1, {}},
      {0, {}}};
  // The same header object serves several movies, so its frame count is set again before each
  // group of writes.
  header.frameCount = 1;
  save(dir + "bitmaps.swf", writeSwfFile(header, bitmaps, false));
  save(dir + "bitmaps_compressed.swf", writeSwfFile(header, bitmaps, true));
  // Here the header announces no frames although the body has one tag 1, and no tag 0 follows it.
  header.frameCount = 0;
  save(dir + "empty.swf", writeSwfFile(header, {{1, {}}}, true));
  // Buttons of both kinds with sounds, filters and condition actions, placed in frames.
  SwfHeader buttons;
  buttons.frameCount = 3;
  save(dir + "buttons.swf", writeSwfFile(buttons, buttonMovieTags(), false));
  save(dir + "buttons_compressed.swf", writeSwfFile(buttons, buttonMovieTags(), true));
  return 0;
}
