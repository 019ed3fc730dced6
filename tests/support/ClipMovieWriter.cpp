/*
 * Builds SWF tags as pairs of tag code and body bytes, then strings them together into a small
 * test movie around the caller's action block.
 */
#include "ClipMovieWriter.h"

namespace kestrtest {

SwfTag frameLabelTag(const std::string& label) {
  std::vector<unsigned char> body(label.begin(), label.end());
  body.push_back(0);
  return {43, body};
}

SwfTag exportTag(int id, const std::string& name) {
  // One export entry, then the id, both 16-bit with the low byte first: id 1 gives 1, 0, 1, 0.
  std::vector<unsigned char> body = {1, 0, static_cast<unsigned char>(id & 0xFF), static_cast<unsigned char>(id >> 8)};
  body.insert(body.end(), name.begin(), name.end());
  body.push_back(0);
  return {56, body};
}

namespace {

SwfTag place(int id, int depth, const char* name) {
  SwfPlacement placement;
  placement.characterId = id;
  placement.depth = depth;
  placement.name = name;
  return {26, writePlacement(placement)};
}

}  // namespace

std::vector<SwfTag> clipMovieTags(const std::vector<unsigned char>& code) {
  const SwfTag show = {1, {}};
  // A label or action block belongs to the frame that the next show tag closes, and a sprite must
  // be defined before it is placed.
  return {spriteTag(kClipMovieBall, 3,
                    {frameLabelTag("first"), show, frameLabelTag("second"), show, frameLabelTag("third"), show}),
          exportTag(kClipMovieBall, "Ball"),
          spriteTag(kClipMovieOther, 2, {show, show}),
          place(kClipMovieBall, 1, "mc"),
          place(kClipMovieOther, 2, "other"),
          {12, code},
          show,
          show};
}

}  // namespace kestrtest
