// The font files the menus' font table names, made from the installed Debian fonts:
// "Vera.ttf" and "Vera-Bold.ttf" (ttf-bitstream-vera), "NanumGothic.ttf" (fonts-nanum),
// "wqyzenhei.ttf" (face 0 of fonts-wqy-zenhei's collection, written out as a font file of
// its own), and "hemi_head_426.otf" and "CezanneProDB.ttf", stand-ins copied from DejaVu
// Sans Bold and the WenQuanYi face.
//
//   if (!kestrtest::writeMenuFontFiles(folder)) ...   // false when a source is missing
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

// The font of index face of a TrueType collection as a plain font file: the face's tables
// copied behind a fresh table directory, with the head table's checksum adjustment made
// again. Empty when the bytes are not a collection or the face is not there.
std::vector<unsigned char> extractCollectionFace(const std::vector<unsigned char>& collection, int face);

bool writeMenuFontFiles(const std::string& folder);

}  // namespace kestrtest
