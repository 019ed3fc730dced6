// The XML writer over an engine write file (one reference, may be null: then every call
// writes nothing).
#pragma once

#include "io/IXMLWriter.h"

namespace strova {
namespace io {

class IWriteFile;

class CXMLWriter : public IXMLWriter {
 public:
  explicit CXMLWriter(IWriteFile* file);
  ~CXMLWriter() override;

  void writeXMLHeader() override;
  void writeElement(const wchar_t* name, bool empty, const wchar_t* attr1Name,
                    const wchar_t* attr1Value, const wchar_t* attr2Name, const wchar_t* attr2Value,
                    const wchar_t* attr3Name, const wchar_t* attr3Value, const wchar_t* attr4Name,
                    const wchar_t* attr4Value, const wchar_t* attr5Name,
                    const wchar_t* attr5Value) override;
  void writeElement(const wchar_t* name, bool empty, const core::vector<core::stringw>& names,
                    const core::vector<core::stringw>& values) override;
  void writeComment(const wchar_t* comment) override;
  void writeClosingTag(const wchar_t* name) override;
  void writeText(const wchar_t* text) override;
  void writeLineBreak() override;

 private:
  // Output of one operation is gathered as little-endian 32-bit units, then written once.
  void put(wchar_t c);
  void put(const wchar_t* text);
  void putEscaped(const wchar_t* text);
  void putAttribute(const wchar_t* name, const wchar_t* value);
  void openElement(const wchar_t* name);
  void closeElement(bool empty);
  void writeOut();

  IWriteFile* File;
  int Tabs = 0;  // open elements
  bool TextWrittenLast = false;
  core::vector<unsigned char> Out;
};

}  // namespace io
}  // namespace strova
