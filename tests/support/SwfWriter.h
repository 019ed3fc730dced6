// Writes SWF movies and their records for tests and sample data, from the format's own
// record layouts: bit fields most significant bit first, little-endian numbers, RECT,
// MATRIX and CXFORM records, short and long tag headers, and "FWS" and "CWS" files.
//
//   SwfBitWriter body;  writeRect(body, {0, 11000, 0, 8000});
//   std::vector<SwfTag> tags = {{9, {0xff, 0, 0}}, {1, {}}, {0, {}}};
//   std::vector<unsigned char> swf = writeSwfFile(SwfHeader{}, tags, true);   // CWS
#pragma once

#include <cstdint>
#include <vector>

namespace kestrtest {

class SwfBitWriter {
 public:
  void ub(int bits, uint32_t value);
  void sb(int bits, int32_t value);
  // Pads the current byte with zero bits.
  void align();
  void u8(uint8_t value);
  void u16(uint16_t value);
  void u32(uint32_t value);
  void bytes(const std::vector<unsigned char>& data);
  void text(const char* zeroTerminated);  // with its zero byte
  // The bytes written so far, the current byte padded.
  std::vector<unsigned char> data() const;

  // Bits an SB field needs for the value (at least 1); UB likewise (0 for 0).
  static int signedBits(int32_t value);
  static int unsignedBits(uint32_t value);

 private:
  std::vector<unsigned char> m_bytes;
  uint32_t m_current = 0;
  int m_used = 0;  // bits used in m_current
};

struct SwfRect {
  int32_t xMin, xMax, yMin, yMax;  // twips
};
// bits -1 picks the smallest field that holds every value.
void writeRect(SwfBitWriter& out, const SwfRect& rect, int bits = -1);

struct SwfMatrix {
  bool hasScale = false;
  int32_t scaleX = 0, scaleY = 0;  // 16.16 fixed
  bool hasRotate = false;
  int32_t rotateSkew0 = 0, rotateSkew1 = 0;  // 16.16 fixed
  int32_t translateX = 0, translateY = 0;    // twips
};
void writeMatrix(SwfBitWriter& out, const SwfMatrix& matrix);

struct SwfCxform {
  bool hasAdd = false, hasMultiply = false;
  int32_t multiply[4] = {256, 256, 256, 256};  // 8.8 fixed, red green blue alpha
  int32_t add[4] = {0, 0, 0, 0};
};
// The record without alpha (three values per group) or with it (four).
void writeCxform(SwfBitWriter& out, const SwfCxform& cxform, bool withAlpha);

// A tag header: short for lengths below 63 unless forceLong, else long.
std::vector<unsigned char> tagHeader(int type, int length, bool forceLong = false);

struct SwfTag {
  int type;
  std::vector<unsigned char> body;
  bool longHeader = false;
  // Set: a long header carrying this length in place of the body's (damaged movies).
  bool forgedLength = false;
  int32_t length = 0;
};

struct SwfHeader {
  int version = 8;
  SwfRect frame = {0, 11000, 0, 8000};
  uint16_t frameRate = 12 << 8;  // 8.8 fixed
  uint16_t frameCount = 1;
};

// The file: signature, version, the uncompressed file length, then the body (frame
// rectangle, rate, count, tags), zlib-compressed after the first 8 bytes for "CWS".
std::vector<unsigned char> writeSwfFile(const SwfHeader& header, const std::vector<SwfTag>& tags, bool compressed);
// A DefineSprite tag (39, long header): the id, the frame count, the inner tags and the
// closing end tag.
SwfTag spriteTag(int id, int frames, const std::vector<SwfTag>& inner);

}  // namespace kestrtest

namespace kestrtest {

// One clip-event record of a placement: flags, the key code for key presses, the action
// bytes (with their end code). lengthDelta skews the record length (damaged records).
struct SwfClipAction {
  uint32_t flags = 0;
  uint8_t keyCode = 0;
  std::vector<unsigned char> actions = {0};
  int lengthDelta = 0;
};

// The body of a PlaceObject2 (type 26) or PlaceObject3 (type 70); parts are written when set.
struct SwfPlacement {
  int type = 26;
  bool move = false;
  int depth = 1;
  int characterId = -1;  // -1: none
  bool hasMatrix = false;
  SwfMatrix matrix;
  bool hasCxform = false;
  SwfCxform cxform;
  int ratio = -1;
  const char* name = nullptr;
  int clipDepth = -1;
  int blendMode = -1;
  // PlaceObject3 only: a filter list of one blur filter per entry, that many pixels each
  // way, one pass.
  std::vector<int> blurs;
  bool hasFilters = false;
  bool hasActions = false;
  std::vector<SwfClipAction> actions;
  int version = 8;  // 32-bit event flags above version 5
};
std::vector<unsigned char> writePlacement(const SwfPlacement& placement);

}  // namespace kestrtest

namespace kestrtest {

// The zlib stream of data.
std::vector<unsigned char> zlibCompress(const std::vector<unsigned char>& data);

// The body of a DefineBitsLossless (20) or DefineBitsLossless2 (36): id, format, size, for
// format 3 the table size less one, then the decoded data (table, then rows as the format
// pads them) compressed with zlib.
struct SwfLosslessBitmap {
  int id = 1;
  int format = 5;
  int width = 1, height = 1;
  int tableEntries = 0;  // format 3 only
  std::vector<unsigned char> data;
};
std::vector<unsigned char> writeLosslessBitmap(const SwfLosslessBitmap& bitmap);

// The body of a native image tag (200): id, width, height, the compressed flag, the file's
// size, then the file as it is or deflated.
std::vector<unsigned char> writeNativeImage(int id, int width, int height, bool compressed,
                                            const std::vector<unsigned char>& file);

}  // namespace kestrtest
