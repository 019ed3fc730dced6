// Seed corpus for fuzz_swf_morph: morph bodies of both tag versions from the morph writer
// (every fill kind, line styles with and without a fill, split and curved outlines), and
// canvas operation sequences in the target's own encoding.
#include <cstdio>
#include <string>
#include <vector>

#include "support/SwfMorphWriter.h"
#include "support/SwfShapeWriter.h"

using namespace kestrtest;

namespace {

void write(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::vector<unsigned char> edges(int shift, bool split) {
  SwfShape shape;
  shape.fillBits = 2;
  shape.lineBits = 1;
  shape.moveTo(100 + shift, 100).fill0(1).line(1);
  shape.lineTo(3000 + shift, 200).curveTo(3900, 1800 + shift, 3000, 3200);
  if (split) shape.fill0(2);
  shape.lineTo(400, 3200 - shift).lineTo(100 + shift, 100);
  shape.moveTo(1200, 1200).fill1(1).lineTo(2000, 1200).lineTo(2000, 2000).lineTo(1200, 1200);
  return shape.glyphBody();
}

SwfMorphShape sample(int tagType) {
  SwfMorphShape m;
  m.tagType = tagType;
  m.startBounds = {100, 3900, 100, 3200};
  m.endBounds = {0, 4000, 0, 4000};
  m.startEdgeBounds = m.startBounds;
  m.endEdgeBounds = m.endBounds;
  m.usesScalingStrokes = true;
  SwfMorphFillStyle solid;
  solid.startColor = {255, 0, 0, 255};
  solid.endColor = {0, 0, 255, 128};
  SwfMorphFillStyle gradient;
  gradient.type = 0x12;
  gradient.startMatrix.hasScale = true;
  gradient.startMatrix.scaleX = gradient.startMatrix.scaleY = 1 << 15;
  gradient.endMatrix.hasRotate = true;
  gradient.endMatrix.rotateSkew0 = 3000;
  gradient.records = {{{0, {1, 2, 3, 4}}, {10, {5, 6, 7, 8}}}, {{255, {9, 9, 9, 9}}, {200, {0, 0, 0, 0}}}};
  SwfMorphFillStyle bitmap;
  bitmap.type = 0x42;
  bitmap.bitmapId = 3;
  m.fills = {solid, gradient, bitmap};
  SwfMorphLineStyle line;
  line.startWidth = 20;
  line.endWidth = 80;
  line.join = 2;
  line.miterLimit = 0x300;
  SwfMorphLineStyle filled = line;
  filled.hasFill = true;
  filled.fill = gradient;
  m.lines = {line};
  if (tagType == 84) m.lines.push_back(filled);
  m.startEdges = edges(0, false);
  m.endEdges = edges(300, true);
  return m;
}

// The body after the character id, as the target reads it.
std::vector<unsigned char> morphSeed(int tagType, const SwfMorphShape& m) {
  std::vector<unsigned char> body = writeMorphShape(1, m);
  std::vector<unsigned char> out = {static_cast<unsigned char>(tagType == 84 ? 2 : 0)};
  out.insert(out.end(), body.begin() + 2, body.end());
  return out;
}

void put16(std::vector<unsigned char>& out, int v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  for (int tagType : {46, 84}) {
    SwfMorphShape m = sample(tagType);
    write(dir + "morph" + std::to_string(tagType), morphSeed(tagType, m));
    m.longFillCount = m.longLineCount = true;
    m.endEdges = edges(0, false);
    m.endEdges.resize(m.endEdges.size() / 2);
    write(dir + "morph_short_end" + std::to_string(tagType), morphSeed(tagType, m));
  }
  // Canvas: fill, line style, move, lines, a curve, a display, end fill, a display.
  std::vector<unsigned char> c = {1};
  c.push_back(0);
  c.insert(c.end(), {255, 0, 0, 255});
  c.push_back(2);
  put16(c, 40);
  c.insert(c.end(), {0, 0, 255, 255});
  c.push_back(3);
  put16(c, 100);
  put16(c, 100);
  c.push_back(4);
  put16(c, 2000);
  put16(c, 100);
  c.push_back(5);
  put16(c, 3000);
  put16(c, 1000);
  put16(c, 2000);
  put16(c, 2000);
  c.push_back(0x17);
  c.push_back(4);
  put16(c, 100);
  put16(c, 2000);
  c.push_back(1);
  c.push_back(0x27);
  c.push_back(0x0e);
  c.push_back(0x84);  // a line to raw floats: infinity and NaN
  c.insert(c.end(), {0x00, 0x00, 0x80, 0x7f, 0x00, 0x00, 0xc0, 0x7f});
  c.push_back(7);
  write(dir + "canvas", c);
  return 0;
}
