// Seed corpus for fuzz_swf_play: movies from the SWF writer whose frames place, move,
// replace and remove pictures, nested clips and buttons, with actions and init actions.
#include <fstream>
#include <string>
#include <vector>

#include "support/SwfButtonWriter.h"
#include "support/SwfWriter.h"

using namespace kestrtest;

namespace {

void save(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

SwfTag place(int depth, int id, bool move, int clipDepth = -1) {
  SwfPlacement p;
  p.depth = depth;
  p.characterId = id;
  p.move = move;
  p.hasMatrix = true;
  p.matrix.translateX = depth * 100;
  p.clipDepth = clipDepth;
  return {26, writePlacement(p), true};
}


}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  SwfLosslessBitmap bitmap;
  bitmap.data = {255, 1, 2, 3};
  const std::vector<unsigned char> stop = {0x07, 0x00};
  std::vector<SwfTag> tags = {{20, writeLosslessBitmap(bitmap), true},
                              spriteTag(5, 2, {place(1, 1, false), {1, {}}, place(1, 1, true), {1, {}}}),
                              place(1, 5, false, 3),
                              place(2, 5, false),
                              {12, stop},
                              {59, {5, 0, 0x06, 0x00}},
                              {1, {}},
                              place(2, 5, true),
                              place(3, 5, false),
                              {1, {}},
                              {28, {1, 0}},
                              {1, {}},
                              {0, {}}};
  SwfHeader header;
  header.frameCount = 3;
  save(dir + "clips.swf", writeSwfFile(header, tags, false));
  save(dir + "clips_compressed.swf", writeSwfFile(header, tags, true));
  // Buttons of both kinds with sounds, filters and condition actions, placed in frames.
  SwfHeader buttons;
  buttons.frameCount = 3;
  save(dir + "buttons.swf", writeSwfFile(buttons, buttonMovieTags(), false));
  save(dir + "buttons_compressed.swf", writeSwfFile(buttons, buttonMovieTags(), true));
  return 0;
}
