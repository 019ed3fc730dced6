// Seed corpus for fuzz_swf_shape: shapes of every tag type from the shape writer (curves,
// holes, several styles, new-styles layers, every record kind), some as glyph outlines, and
// some followed by a cache file of the kind a shape writes.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/SwfShapeWriter.h"

using namespace kestrtest;

namespace {

void write(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Each arc is one quadratic curve whose control point lies where the tangents at its ends meet, at
// distance r / cos(step / 2) from the centre. With r 800 and 6 arcs the step is 60 degrees and
// that distance about 924, so around (2000, 2000) the first control point is near (2800, 2462) and
// the first end near (2400, 2693). The last arc ends on the exact start point, since truncated
// coordinates could leave the outline open. Use at least 3 arcs: with 2 the cosine is practically
// zero.
void circle(SwfShape& s, int cx, int cy, int r, int arcs) {
  s.moveTo(cx + r, cy);
  const double step = 2 * M_PI / arcs;
  for (int i = 1; i <= arcs; ++i) {
    const double rc = r / std::cos(step / 2);
    s.curveTo(static_cast<int>(cx + rc * std::cos(step * (i - 0.5))), static_cast<int>(cy + rc * std::sin(step * (i - 0.5))),
              i == arcs ? cx + r : static_cast<int>(cx + r * std::cos(step * i)),
              i == arcs ? cy : static_cast<int>(cy + r * std::sin(step * i)));
  }
}

SwfShape sample(int tag) {
  SwfShape s;
  s.tagType = tag;
  s.bounds = {0, 4000, 0, 4000};
  // Only tag 83 has edge bounds and flags in its format; they are set for each type so that one
  // sample serves all four.
  s.edgeBounds = {0, 4000, 0, 4000};
  s.flags = 1;
  s.fills = {solidFill(255, 0, 0), solidFill(0, 255, 0, 128)};
  SwfFillStyle gradient;
  gradient.type = 0x10;
  gradient.records = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}};
  s.fills.push_back(gradient);
  s.lines = {solidLine(20, 0, 0, 255)};
  // Style numbers start at 1, with 0 meaning none, so this selects the red fill and the only line
  // style.
  s.fill0(1).line(1);
  s.moveTo(400, 400).lineTo(3600, 400).lineTo(3600, 3600).lineTo(400, 3600).lineTo(400, 400);
  circle(s, 2000, 2000, 800, 6);
  s.fill1(2).moveTo(100, 100).lineTo(900, 700, true).curveTo(1200, 100, 100, 100);
  // Tag 2 has no way to bring in new style arrays in the middle of a shape, so this layer is left
  // out for it.
  if (tag != 2) {
    s.newStyles({solidFill(1, 2, 3)}, {solidLine(40, 4, 5, 6)});
    // Style numbers now count within the new arrays, so 1 is the fill (1, 2, 3) and no longer red.
    // The styles have to be selected again after the switch.
    s.fill0(1).line(1);
    circle(s, 2500, 2500, 1200, 5);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const int tags[] = {2, 22, 32, 83};
  for (int t = 0; t < 4; ++t) {
    SwfShape s = sample(tags[t]);
    // The leading byte is the position in tags, not the tag code: 2 for a shape of tag 32.
    std::vector<unsigned char> bytes = {static_cast<unsigned char>(t)};
    std::vector<unsigned char> body = s.body();
    bytes.insert(bytes.end(), body.begin(), body.end());
    write(dir + "shape_" + std::to_string(tags[t]), bytes);

    // Bit 2 marks the glyph form. As t is at most 3 the two never overlap, and the byte runs from
    // 4 to 7.
    std::vector<unsigned char> glyph = {static_cast<unsigned char>(t | 4)};
    std::vector<unsigned char> outline = s.glyphBody();
    glyph.insert(glyph.end(), outline.begin(), outline.end());
    write(dir + "glyph_" + std::to_string(tags[t]), glyph);

    // A cache of one set: tolerance 15, one layer, one mesh of one triangle, one line strip.
    std::vector<unsigned char> cached = bytes;
    SwfBitWriter cache;
    cache.u32(1);
    cache.u32(0x41700000);  // 15.0f
    cache.u32(1);
    cache.u32(1);
    cache.u8(1);
    cache.u32(0);
    cache.u32(6);
    // Floats are written as their raw bits, and 0x44fa0000 is 2000.0f. The six values are the
    // corners (0, 0), (2000, 0) and (0, 2000), which the three 16-bit indices below join into the
    // triangle.
    for (unsigned v : {0x00000000u, 0x00000000u, 0x44fa0000u, 0x00000000u, 0x00000000u, 0x44fa0000u}) cache.u32(v);
    cache.u32(3);
    cache.u16(0);
    cache.u16(1);
    cache.u16(2);
    cache.u32(1);
    cache.u32(0);
    // Four floats make the two points of the strip, (0, 0) and (2000, 2000).
    cache.u32(4);
    for (unsigned v : {0x00000000u, 0x00000000u, 0x44fa0000u, 0x44fa0000u}) cache.u32(v);
    std::vector<unsigned char> c = cache.data();
    cached.insert(cached.end(), c.begin(), c.end());
    write(dir + "cached_" + std::to_string(tags[t]), cached);
  }
  return 0;
}
