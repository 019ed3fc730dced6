// Pull reader for the engine's XML files (attribute files, scenes, GUI files, technique maps,
// shader descriptions).
//
// Use: create a reader over a read file (createIXMLReader for wide characters,
// createIXMLReaderUTF8 for 8-bit ones), call read() until it returns false, and inspect
// each node with getNodeType, getNodeName and the attribute queries; drop the reader.
//
// The whole file is read and converted to the reader's characters at creation: 8-bit text
// without a byte-order mark, UTF-16 and UTF-32 (either byte order) with one. Each 16- or
// 32-bit unit becomes one character (low 8 bits in the 8-bit reader); 8-bit text is widened
// byte by byte with sign extension. There is no UTF-8 decoding.
//
// What it does NOT do: validate, report errors, decode numeric character references or
// combine surrogate pairs. Malformed input gives fewer or shorter nodes.
#pragma once

#include "IReferenceCounted.h"

namespace strova {
namespace io {

class IReadFile;

enum E_XML_NODE_TYPE {
  EXNT_NONE = 0,  // before the first read
  EXNT_ELEMENT = 1,
  EXNT_ELEMENT_END = 2,
  EXNT_TEXT = 3,
  EXNT_COMMENT = 4,
  EXNT_CDATA = 5,
  EXNT_UNKNOWN = 6,  // processing instructions and the XML declaration
};

enum E_TEXT_FORMAT {
  ETXF_ASCII = 0,
  ETXF_UTF8 = 1,
  ETXF_UTF16_BE = 2,
  ETXF_UTF16_LE = 3,
  ETXF_UTF32_BE = 4,
  ETXF_UTF32_LE = 5,
};

// The reader's source of bytes.
class IFileReadCallBack {
 public:
  virtual ~IFileReadCallBack() {}
  // Reads up to sizeToRead bytes into buffer; returns the number read.
  virtual int read(void* buffer, int sizeToRead) = 0;
  // Size of the source in bytes; negative when unknown.
  virtual long getSize() = 0;
};

template <class char_type, class super_class>
class IStrovaXMLReader : public super_class {
 public:
  virtual ~IStrovaXMLReader() {}

  // Advances to the next node; false at the end.
  virtual bool read() = 0;
  // Advances to the next element start; false at the end.
  virtual bool readToNextElement() = 0;
  virtual E_XML_NODE_TYPE getNodeType() const = 0;
  virtual int getAttributeCount() const = 0;
  virtual const char_type* getAttributeName(int idx) const = 0;
  virtual const char_type* getAttributeValue(int idx) const = 0;
  virtual const char_type* getAttributeValue(const char_type* name) const = 0;
  // The value, or an empty string when the attribute is missing.
  virtual const char_type* getAttributeValueSafe(const char_type* name) const = 0;
  virtual int getAttributeValueAsInt(const char_type* name) const = 0;
  virtual int getAttributeValueAsInt(int idx) const = 0;
  // By name: the standard library's decimal conversion; by index: the engine's fast one.
  virtual float getAttributeValueAsFloat(const char_type* name) const = 0;
  virtual float getAttributeValueAsFloat(int idx) const = 0;
  // Element name, or the text of a text, comment or CDATA node.
  virtual const char_type* getNodeName() const = 0;
  virtual const char_type* getNodeData() const = 0;
  virtual bool isEmptyElement() const = 0;
  virtual E_TEXT_FORMAT getSourceFormat() const = 0;
  virtual E_TEXT_FORMAT getParserFormat() const = 0;
};

typedef IStrovaXMLReader<wchar_t, IReferenceCounted> IXMLReader;
typedef IStrovaXMLReader<char, IReferenceCounted> IXMLReaderUTF8;

// Both read the whole file at once and do not keep it; null for a null file.
IXMLReader* createIXMLReader(IReadFile* file);
IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file);

}  // namespace io
}  // namespace strova
