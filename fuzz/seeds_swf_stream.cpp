// Seed corpus for fuzz_swf_stream: FWS and CWS movies from the SWF writer whose tag
// bodies select every read kind.
#include <string>
#include <vector>

#include "support/SwfWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

// The body is a run of records, each a selector byte from 0 to 12 followed by the data for that
// kind. A new kind needs its selector written first, or the bytes after it are taken for something
// else.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  SwfBitWriter records;
  records.u8(0);
  writeRect(records, {-20, 4000, 0, 3000});
  records.u8(1);
  SwfMatrix m;
  m.hasScale = m.hasRotate = true;
  // Matrix scales are 16.16 fixed point: 70000 / 65536 is about 1.07 and -30000 about -0.46.
  m.scaleX = 70000;
  m.scaleY = -30000;
  m.rotateSkew0 = 1000;
  m.rotateSkew1 = -5;
  m.translateX = 400;
  m.translateY = -200;
  writeMatrix(records, m);
  SwfCxform c;
  c.hasAdd = c.hasMultiply = true;
  c.add[0] = -40;
  records.u8(2);
  writeCxform(records, c, false);
  records.u8(3);
  writeCxform(records, c, true);
  records.u8(4);
  records.u32(0x11223344);
  records.u8(5);
  records.text("a string");
  records.u8(6);
  // This string is preceded by its length, so the zero byte in the middle is part of its 3 bytes
  // and does not end it.
  records.u8(3);
  records.bytes({'a', 0, 'b'});
  records.u8(7);
  // The length is stored seven bits to a byte, low bits first, with the top bit set while more
  // follow: 0x04 + (0x01 << 7) = 132, or 0x84, the number of bytes the loop writes. Change both
  // together.
  records.bytes({0x84, 0x01});
  for (int i = 0; i < 0x84; ++i) records.u8(static_cast<uint8_t>('a' + i % 26));
  records.u8(8);
  records.u16(0x3C00);
  records.u32(0x18000);
  records.u32(0x3F800000);
  records.u8(9);
  for (int i = 0; i < 14; ++i) records.u8(static_cast<uint8_t>(i * 17));
  records.u8(10);
  records.ub(6, 20);
  records.ub(21, 0x12345);
  records.u8(11);
  records.u8(33);
  records.u32(0xFFFFFFFF);
  records.u8(12);
  records.bytes(tagHeader(1, 3));
  records.bytes({15, 1, 2});
  std::vector<unsigned char> body = records.data();

  std::vector<SwfTag> tags = {{9, {0x10, 0x20, 0x30}}, {26, body}, {39, body, true}, {1, {}}, {0, {}}};
  writeWholeFile(dir + "records_fws.swf", writeSwfFile(SwfHeader{}, tags, false));
  writeWholeFile(dir + "records_cws.swf", writeSwfFile(SwfHeader{}, tags, true));
  SwfHeader small;
  small.version = 10;
  // Bounds are in twips, 20 to a pixel, so the frame is 10 by 5 pixels.
  small.frame = {0, 200, 0, 100};
  small.frameCount = 3;
  writeWholeFile(dir + "frames_cws.swf", writeSwfFile(small, {{1, {}}, {1, {}}, {1, {}}, {0, {}}}, true));
  return 0;
}
