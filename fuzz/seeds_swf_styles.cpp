// Seed corpus for fuzz_swf_styles: every kind of fill and line style record from the
// style writer, for each shape tag type, with the kind byte the target reads before each.
#include <cstdio>
#include <string>
#include <vector>

#include "support/SwfStyleWriter.h"

using namespace kestrtest;

namespace {

// The order matters to main, which takes element 1 as a gradient: the solid fill is at 0, the
// gradients at 1 to 3 and the bitmap fills at 4 to 7.
std::vector<SwfFillStyle> fills() {
  std::vector<SwfFillStyle> out;
  SwfFillStyle solid;
  solid.color = {10, 20, 30, 40};
  out.push_back(solid);
  // These are the linear, radial and focal radial gradients. The format has a focal point only in
  // 0x13, though the loop sets it on all three.
  for (uint8_t type : {0x10, 0x12, 0x13}) {
    SwfFillStyle g;
    g.type = type;
    g.matrix.hasScale = g.matrix.hasRotate = true;
    g.matrix.scaleX = 40000;
    g.matrix.scaleY = -70000;
    g.matrix.rotateSkew0 = 1200;
    g.matrix.translateX = -300;
    g.records = {{0, {255, 0, 0, 255}}, {128, {0, 255, 0, 128}}, {255, {0, 0, 255, 0}}};
    g.modeBits = 0x9;
    g.focalPoint = -200;
    out.push_back(g);
  }
  for (uint8_t type : {0x40, 0x41, 0x42, 0x43}) {
    SwfFillStyle b;
    b.type = type;
    b.bitmapId = 3;
    b.matrix.hasScale = true;
    // 20 << 16 is 20.0 in 16.16 fixed point, which maps one bitmap pixel to 20 twips, one pixel on
    // screen.
    b.matrix.scaleX = b.matrix.scaleY = 20 << 16;
    out.push_back(b);
  }
  return out;
}

void write(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const int tags[] = {2, 22, 32, 83};
  for (int t = 0; t < 4; ++t) {
    SwfBitWriter out;
    for (const SwfFillStyle& f : fills()) {
      // Kind 0 announces a fill record and kind 1 a line record.
      out.u8(0);
      writeFillStyle(out, f, tags[t]);
    }
    SwfLineStyle line;
    line.width = 20;
    line.color = {1, 2, 3, 4};
    out.u8(1);
    writeLineStyle(out, line, tags[t]);
    // Join 2 is the miter join, the one that has a limit; 0x300 is 3.0 in 8.8 fixed point.
    line.join = 2;
    line.miterLimit = 0x300;
    line.startCap = 1;
    line.endCap = 2;
    line.noClose = line.pixelHinting = true;
    out.u8(1);
    writeLineStyle(out, line, tags[t]);
    // The same line object is built up from record to record, so this third one keeps the joins,
    // caps and flags set for the second.
    line.hasFill = true;
    line.fill = fills()[1];
    out.u8(1);
    writeLineStyle(out, line, tags[t]);
    std::vector<unsigned char> bytes = out.data();
    // The position in tags goes in front of all the records, once for the whole file.
    bytes.insert(bytes.begin(), static_cast<unsigned char>(t));
    write(dir + "styles_" + std::to_string(tags[t]), bytes);
    // Only the first byte differs between the two files. Bit 2 is free because t is at most 3, so
    // the byte becomes 4 to 7.
    bytes[0] = static_cast<unsigned char>(t | 4);
    write(dir + "styles_nobitmaps_" + std::to_string(tags[t]), bytes);
  }
  return 0;
}
