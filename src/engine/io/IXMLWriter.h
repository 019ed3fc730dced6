// Writer of the engine's XML files, element by element.
//
// Use: writeXMLHeader once, then writeElement / writeText / writeComment /
// writeClosingTag in document order, with writeLineBreak wherever a line should end (the
// writer breaks lines only after the header). Elements are indented with one tab per open
// element. Output is UTF-32 little-endian, every character four bytes, which the wide XML
// reader reads back.
//
// What it does NOT do: check nesting or names, report write errors, or close the file.
#pragma once

#include "IReferenceCounted.h"
#include "core/SAllocator.h"

namespace strova {
namespace io {

class IXMLWriter : public IReferenceCounted {
 public:
  // The byte-order mark, the XML declaration and a line break.
  virtual void writeXMLHeader() = 0;
  // An element with up to five attributes; a pair with a null name or value is skipped.
  virtual void writeElement(const wchar_t* name, bool empty = false,
                            const wchar_t* attr1Name = nullptr, const wchar_t* attr1Value = nullptr,
                            const wchar_t* attr2Name = nullptr, const wchar_t* attr2Value = nullptr,
                            const wchar_t* attr3Name = nullptr, const wchar_t* attr3Value = nullptr,
                            const wchar_t* attr4Name = nullptr, const wchar_t* attr4Value = nullptr,
                            const wchar_t* attr5Name = nullptr,
                            const wchar_t* attr5Value = nullptr) = 0;
  // An element with the attribute pairs of two lists, up to the shorter one's length.
  virtual void writeElement(const wchar_t* name, bool empty, const core::vector<core::stringw>& names,
                            const core::vector<core::stringw>& values) = 0;
  virtual void writeComment(const wchar_t* comment) = 0;
  virtual void writeClosingTag(const wchar_t* name) = 0;
  // The text with '&', '<', '>' and '"' escaped.
  virtual void writeText(const wchar_t* text) = 0;
  virtual void writeLineBreak() = 0;
};

}  // namespace io
}  // namespace strova
