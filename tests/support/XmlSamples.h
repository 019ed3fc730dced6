// XML texts for the reader's tests, fuzz seeds and benchmark, made by code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrtest {

// A small document with every node kind the engine's reader knows: declaration, comment,
// document type, elements with single- and double-quoted attributes, empty elements,
// entities, CDATA, text and indentation of one and two characters. ASCII only.
std::string sampleXmlDocument();

// A large document of about `elements` elements in nested groups, with attributes,
// entities, comments and text, from a fixed seed (the same bytes every run).
std::string generateLargeXml(size_t elements, uint32_t seed = 1);

// The ASCII text as UTF-16 or UTF-32 units of the given byte order, after a byte-order
// mark (one unit per byte of the text).
std::string encodeWithMark(const std::string& ascii, int unitSize, bool bigEndian);

}  // namespace kestrtest
