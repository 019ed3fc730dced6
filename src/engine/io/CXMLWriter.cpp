/*
 * Turns XML write calls into 32-bit little-endian text in a file. A public call first gathers its
 * bytes in Out through the put helpers, then writeOut hands them to File in one write and empties
 * Out. Tabs and TextWrittenLast carry over between calls: the first sets the indent of the next
 * tag, the second keeps a closing tag tight against text before it. Element tags bring no line
 * break of their own, so callers ask for one with writeLineBreak.
 */
#include "io/CXMLWriter.h"

#include "io/IWriteFile.h"

namespace strova {
namespace io {

CXMLWriter::CXMLWriter(IWriteFile* file) : File(file) {
  if (File) File->grab();
}

CXMLWriter::~CXMLWriter() {
  if (File) File->drop();
}

// L'<' goes out as the bytes 3C 00 00 00, whatever the byte order of the machine.
void CXMLWriter::put(wchar_t c) {
  const uint32_t u = uint32_t(c);
  Out.push_back(static_cast<unsigned char>(u));
  Out.push_back(static_cast<unsigned char>(u >> 8));
  Out.push_back(static_cast<unsigned char>(u >> 16));
  Out.push_back(static_cast<unsigned char>(u >> 24));
}

void CXMLWriter::put(const wchar_t* text) {
  for (; *text; ++text) put(*text);
}

// An apostrophe stays as it is, since putAttribute encloses values in double quotes.
void CXMLWriter::putEscaped(const wchar_t* text) {
  for (; *text; ++text) {
    switch (*text) {
      case L'&':
        put(L"&amp;");
        break;
      case L'<':
        put(L"&lt;");
        break;
      case L'>':
        put(L"&gt;");
        break;
      case L'"':
        put(L"&quot;");
        break;
      default:
        put(*text);
    }
  }
}

void CXMLWriter::putAttribute(const wchar_t* name, const wchar_t* value) {
  put(L' ');
  put(name);
  put(L"=\"");
  putEscaped(value);
  put(L'"');
}

void CXMLWriter::writeOut() {
  if (!Out.empty()) File->write(Out.data(), unsigned(Out.size()));
  Out.clear();
}

void CXMLWriter::writeXMLHeader() {
  if (!File) return;
  // The byte-order mark comes out as FF FE 00 00, from which CXMLReaderImpl tells 32-bit
  // little-endian text, so it must be the first thing in the file.
  put(wchar_t(0xFEFF));
  put(L"<?xml version=\"1.0\"?>");
  writeOut();
  writeLineBreak();
  TextWrittenLast = false;
}

void CXMLWriter::openElement(const wchar_t* name) {
  for (int i = 0; i < Tabs; ++i) put(L'\t');
  put(L'<');
  put(name);
}

void CXMLWriter::closeElement(bool empty) {
  if (empty) {
    put(L" />");
  } else {
    put(L'>');
    // Only a non-empty element raises the depth, so an empty one must not be followed by
    // writeClosingTag.
    ++Tabs;
  }
  writeOut();
  TextWrittenLast = false;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const wchar_t* attr1Name,
                              const wchar_t* attr1Value, const wchar_t* attr2Name,
                              const wchar_t* attr2Value, const wchar_t* attr3Name,
                              const wchar_t* attr3Value, const wchar_t* attr4Name,
                              const wchar_t* attr4Value, const wchar_t* attr5Name,
                              const wchar_t* attr5Value) {
  if (!File || !name) return;
  openElement(name);
  const wchar_t* const pairs[5][2] = {{attr1Name, attr1Value},
                                      {attr2Name, attr2Value},
                                      {attr3Name, attr3Value},
                                      {attr4Name, attr4Value},
                                      {attr5Name, attr5Value}};
  for (const auto& pair : pairs) {
    // A pair with a null name or value is left out without ending the list; an empty value is
    // still written.
    if (pair[0] && pair[1]) putAttribute(pair[0], pair[1]);
  }
  closeElement(empty);
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty,
                              const core::vector<core::stringw>& names,
                              const core::vector<core::stringw>& values) {
  if (!File || !name) return;
  openElement(name);
  const size_t count = names.size() < values.size() ? names.size() : values.size();
  for (size_t i = 0; i < count; ++i) putAttribute(names[i].c_str(), values[i].c_str());
  closeElement(empty);
}

void CXMLWriter::writeComment(const wchar_t* comment) {
  if (!File || !comment) return;
  put(L"<!--");
  putEscaped(comment);
  put(L"-->");
  writeOut();
  TextWrittenLast = true;
}

void CXMLWriter::writeClosingTag(const wchar_t* name) {
  if (!File || !name) return;
  // The depth falls before the indent is written: an element opened at one tab raised Tabs to 2
  // and closes at 1 again.
  --Tabs;
  if (Tabs > 0 && !TextWrittenLast) {
    for (int i = 0; i < Tabs; ++i) put(L'\t');
  }
  put(L"</");
  put(name);
  put(L'>');
  writeOut();
  File->flush();
  TextWrittenLast = false;
}

void CXMLWriter::writeText(const wchar_t* text) {
  if (!File || !text) return;
  putEscaped(text);
  writeOut();
  TextWrittenLast = true;
}

void CXMLWriter::writeLineBreak() {
  if (!File) return;
  put(L'\n');
  writeOut();
}

}  // namespace io
}  // namespace strova
