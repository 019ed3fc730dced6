/*
 * Builds a font file in memory from glyphs gathered beforehand. The add methods append to one
 * list, and a glyph's index there decides its place in the offset table. Pixels become runs only
 * when write() lays the records down, filling in the table as it goes and applying the damage
 * hooks.
 */
#include "GfntWriter.h"

namespace kestrtest {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// Overwrites four bytes already in the vector, so at + 4 must not pass its end.
void set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v >> 24);
  out[at + 1] = static_cast<uint8_t>(v >> 16);
  out[at + 2] = static_cast<uint8_t>(v >> 8);
  out[at + 3] = static_cast<uint8_t>(v);
}

}  // namespace

void GfntWriter::addGlyph(uint16_t originX, uint16_t rightX, const std::vector<GfntPixel>& pixels) {
  GfntGlyph g;
  g.originX = originX;
  g.rightX = rightX;
  g.pixels = pixels;
  glyphs.push_back(g);
}

// Takes up an index without pixels, so glyphs added later keep their places in the offset table.
void GfntWriter::addEmpty() {
  GfntGlyph g;
  g.present = false;
  glyphs.push_back(g);
}

void GfntWriter::addPatternGlyph(uint16_t originX, uint16_t rightX, uint32_t seed) {
  std::vector<GfntPixel> pixels(cellWidth * cellHeight);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Stretches of equal pixels and of varying ones, so both kinds of run appear.
    const uint32_t stretch = static_cast<uint32_t>(i) / 5;
    // Unsigned arithmetic wraps, so a seed gives the same sequence everywhere; it also advances in
    // odd stretches, which do not use it.
    seed = seed * 1103515245u + 12345u;
    const uint8_t v = (stretch % 2) ? static_cast<uint8_t>(stretch * 7) : static_cast<uint8_t>(seed >> 16);
    pixels[i] = {v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(i), static_cast<uint8_t>(v ^ 0x5A)};
  }
  addGlyph(originX, rightX, pixels);
}

std::vector<uint8_t> GfntWriter::encodeRuns(const std::vector<GfntPixel>& pixels) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < pixels.size()) {
    size_t same = 1;
    while (i + same < pixels.size() && same < 128 && pixels[i + same] == pixels[i]) ++same;
    if (same >= 2) {
      // The high bit marks a repeat run and the low seven bits hold its length less one: three
      // equal pixels give 0x82 and one value.
      out.push_back(static_cast<uint8_t>(0x80 | (same - 1)));
      out.insert(out.end(), pixels[i].begin(), pixels[i].end());
      i += same;
      continue;
    }
    // Stops before a pixel that equals its successor, leaving the pair to a repeat run: A B B
    // gives 0x00 A, then 0x81 B.
    size_t literal = 1;
    while (i + literal < pixels.size() && literal < 128 &&
           !(i + literal + 1 < pixels.size() && pixels[i + literal] == pixels[i + literal + 1]))
      ++literal;
    out.push_back(static_cast<uint8_t>(literal - 1));
    for (size_t k = 0; k < literal; ++k) out.insert(out.end(), pixels[i + k].begin(), pixels[i + k].end());
    i += literal;
  }
  return out;
}

std::vector<uint8_t> GfntWriter::write() const {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < 4; ++i) out.push_back(i < magic.size() ? static_cast<uint8_t>(magic[i]) : 0);
  put16(out, zeroField);
  for (int i = 0; i < 6; ++i) out.push_back(0);
  const uint32_t n = static_cast<uint32_t>(glyphs.size());
  // An overridden count changes this field only; the table still has n + 1 entries.
  put32(out, overrideCount ? glyphCount : n);
  put32(out, cellWidth);
  put32(out, cellHeight);
  put32(out, baseline);
  put32(out, fontHeight);
  put32(out, spacing);
  put32(out, firstCode);
  const size_t table = out.size();
  for (uint32_t i = 0; i <= n; ++i) put32(out, 0);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    // Taken before the record is written, so an empty glyph shares its offset with the next entry.
    // With two glyphs the table fills bytes 40 to 51 and the first record starts at 52.
    set32(out, table + 4 * i, static_cast<uint32_t>(out.size()));
    auto raw = rawRecords.find(i);
    if (raw != rawRecords.end()) {
      out.insert(out.end(), raw->second.begin(), raw->second.end());
      continue;
    }
    const GfntGlyph& g = glyphs[i];
    if (!g.present) continue;
    put16(out, g.originX);
    put16(out, g.rightX);
    const std::vector<uint8_t> runs = encodeRuns(g.pixels);
    out.insert(out.end(), runs.begin(), runs.end());
  }
  set32(out, table + 4 * n, static_cast<uint32_t>(out.size()));
  // Applied last, so that they replace the computed offsets.
  for (const auto& o : offsetOverrides)
    if (table + 4 * o.first + 4 <= out.size()) set32(out, table + 4 * o.first, o.second);
  return out;
}

}  // namespace kestrtest
