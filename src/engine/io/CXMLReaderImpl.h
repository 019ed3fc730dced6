// The pull parser behind IStrovaXMLReader, for 8-bit (char) and wide (wchar_t) characters.
//
// The whole source is read at construction, a piece at a time, each piece converted to the
// reader's characters as it arrives (so the source bytes are never held whole beside the
// text), always followed by a zero character: every scan below stops at the first zero, so
// no input can make the parser read past its buffer. Parsing then steps through that buffer
// in place and allocates only for node names and attributes.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/SAllocator.h"
#include "core/fast_atof.h"
#include "io/IStrovaXMLReader.h"

namespace strova {
namespace io {

template <class char_type, class super_class>
class CXMLReaderImpl : public IStrovaXMLReader<char_type, super_class> {
 public:
  typedef std::basic_string<char_type, std::char_traits<char_type>, core::SAllocator<char_type>>
      string_type;

  // Reads the whole source; the callback is not kept.
  explicit CXMLReaderImpl(IFileReadCallBack* callback);
  ~CXMLReaderImpl() override;

  bool read() override;
  bool readToNextElement() override;
  E_XML_NODE_TYPE getNodeType() const override { return CurrentNodeType; }
  int getAttributeCount() const override { return int(Attributes.size()); }
  const char_type* getAttributeName(int idx) const override;
  const char_type* getAttributeValue(int idx) const override;
  const char_type* getAttributeValue(const char_type* name) const override;
  const char_type* getAttributeValueSafe(const char_type* name) const override;
  int getAttributeValueAsInt(const char_type* name) const override;
  int getAttributeValueAsInt(int idx) const override;
  float getAttributeValueAsFloat(const char_type* name) const override;
  float getAttributeValueAsFloat(int idx) const override;
  const char_type* getNodeName() const override { return NodeName.c_str(); }
  const char_type* getNodeData() const override { return NodeName.c_str(); }
  bool isEmptyElement() const override { return IsEmptyElement; }
  E_TEXT_FORMAT getSourceFormat() const override { return SourceFormat; }
  E_TEXT_FORMAT getParserFormat() const override { return TargetFormat; }

 private:
  struct SAttribute {
    string_type Name;
    string_type Value;
  };

  // The source is read and converted this many bytes at a time.
  static const size_t ReadPieceSize = 64 * 1024;

  bool readFile(IFileReadCallBack* callback);
  size_t detectSourceFormat(const unsigned char* firstBytes);
  char_type convertUnit(const unsigned char* unit) const;
  bool parseCurrentNode();
  bool setText(const char_type* start, const char_type* end);
  void ignoreDefinition();
  bool parseCDATA();
  void parseComment();
  void parseOpeningXMLElement();
  void parseClosingXMLElement();
  string_type replaceSpecialCharacters(const char_type* begin, const char_type* end) const;
  const SAttribute* getAttributeByName(const char_type* name) const;
  void createSpecialCharacterList();

  static bool isWhiteSpace(char_type c) {
    return c == char_type(' ') || c == char_type('\t') || c == char_type('\n') ||
           c == char_type('\r');
  }
  static bool isLittleEndian(E_TEXT_FORMAT f) {
    return f == ETXF_ASCII || f == ETXF_UTF8 || f == ETXF_UTF16_LE || f == ETXF_UTF32_LE;
  }

  char_type* TextData = nullptr;         // owned; TextSize characters and a zero
  const char_type* P = nullptr;          // current position
  const char_type* TextBegin = nullptr;  // start of the text
  size_t TextSize = 0;                   // characters before the closing zero
  E_XML_NODE_TYPE CurrentNodeType = EXNT_NONE;
  E_TEXT_FORMAT SourceFormat = ETXF_ASCII;
  size_t SourceUnitSize = 1;
  E_TEXT_FORMAT TargetFormat;
  string_type NodeName;
  string_type EmptyString;
  core::vector<string_type> SpecialCharacters;  // replacement character, then name and ';'
  core::vector<SAttribute> Attributes;
  bool IsEmptyElement = false;
};

template <class char_type, class super_class>
CXMLReaderImpl<char_type, super_class>::CXMLReaderImpl(IFileReadCallBack* callback)
    : TargetFormat(sizeof(char_type) == 1 ? ETXF_UTF8 : ETXF_UTF32_LE) {
  if (!callback || !readFile(callback)) return;
  createSpecialCharacterList();
  P = TextBegin;
}

template <class char_type, class super_class>
CXMLReaderImpl<char_type, super_class>::~CXMLReaderImpl() {
  delete[] TextData;
}

// Reads the source in pieces of ReadPieceSize bytes. The first piece decides the format;
// each piece's units go straight into the text, a unit split between two pieces waits for
// the next. A read that gives less than asked ends the source, as does the first zero unit.
template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::readFile(IFileReadCallBack* callback) {
  const long size = callback->getSize();
  // The source's read takes an int count; four bytes of zeros follow the data.
  if (size < 0 || size > long(0x7fffffff) - 4) return false;
  unsigned char* piece = new (std::nothrow) unsigned char[ReadPieceSize + 4];
  if (!piece) return false;
  long left = size;
  int asked = int(std::min<long>(left, long(ReadPieceSize)));
  int got = callback->read(piece, asked);
  if (got <= 0 || got > asked) {
    delete[] piece;
    return false;
  }
  std::memset(piece + got, 0, 4);
  left -= got;
  bool more = got == asked && left > 0;
  const size_t skip = detectSourceFormat(piece);
  const size_t unitSize = SourceUnitSize;
  const size_t units = size_t(size) >= skip ? (size_t(size) - skip) / unitSize : 0;
  TextData = new (std::nothrow) char_type[units + 1];
  if (!TextData) {
    delete[] piece;
    return false;
  }
  size_t have = size_t(got), offset = skip, n = 0;
  bool ended = false;
  for (;;) {
    for (; offset + unitSize <= have && n < units; offset += unitSize) {
      const char_type c = convertUnit(piece + offset);
      if (c == 0) {
        ended = true;
        break;
      }
      TextData[n++] = c;
    }
    if (ended || !more || n >= units) break;
    const size_t rest = offset < have ? have - offset : 0;
    if (rest) std::memmove(piece, piece + offset, rest);
    asked = int(std::min<long>(left, long(ReadPieceSize - rest)));
    got = callback->read(piece + rest, asked);
    if (got <= 0 || got > asked) break;
    left -= got;
    more = got == asked && left > 0;
    have = rest + size_t(got);
    offset = 0;
  }
  delete[] piece;
  TextData[n] = 0;
  TextBegin = TextData;
  TextSize = n;
  return true;
}

// Decides the source format from the first four bytes (zeros past the end of a shorter
// source); the count of bytes of its byte-order mark.
template <class char_type, class super_class>
size_t CXMLReaderImpl<char_type, super_class>::detectSourceFormat(const unsigned char* b) {
  if ((b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) ||
      (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)) {
    SourceFormat = b[0] == 0xFF ? ETXF_UTF32_LE : ETXF_UTF32_BE;
    SourceUnitSize = 4;
  } else if (b[0] == 0xFE && b[1] == 0xFF) {
    SourceFormat = ETXF_UTF16_BE;
    SourceUnitSize = 2;
  } else if (b[0] == 0xFF && b[1] == 0xFE) {
    SourceFormat = ETXF_UTF16_LE;
    SourceUnitSize = 2;
  } else {
    SourceFormat = ETXF_ASCII;
    SourceUnitSize = 1;
    return 0;
  }
  return SourceUnitSize;
}

// One unit of the source as one character of the reader. The byte order of the units
// follows the source; reading them by byte position gives the swap that a different
// byte-order class needs. A unit wider than the reader's character keeps its low byte.
template <class char_type, class super_class>
char_type CXMLReaderImpl<char_type, super_class>::convertUnit(const unsigned char* u) const {
  if (SourceUnitSize == 1) {
    // 8-bit text: the bytes themselves, or widened with sign extension.
    return char_type(static_cast<signed char>(u[0]));
  }
  const bool little = isLittleEndian(SourceFormat);
  if (SourceUnitSize == 2) {
    const unsigned v = little ? unsigned(u[0]) | unsigned(u[1]) << 8 : unsigned(u[1]) | unsigned(u[0]) << 8;
    return sizeof(char_type) == 1 ? char_type(static_cast<signed char>(v & 0xFF)) : char_type(v);
  }
  const uint32_t v = little ? uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24
                            : uint32_t(u[3]) | uint32_t(u[2]) << 8 | uint32_t(u[1]) << 16 | uint32_t(u[0]) << 24;
  return sizeof(char_type) == 1 ? char_type(static_cast<signed char>(v & 0xFF)) : char_type(int32_t(v));
}

template <class char_type, class super_class>
void CXMLReaderImpl<char_type, super_class>::createSpecialCharacterList() {
  static const char* const entities[] = {"&amp;", "<lt;", ">gt;", "\"quot;", "'apos;"};
  for (const char* e : entities) {
    string_type s;
    for (; *e; ++e) s += char_type(*e);
    SpecialCharacters.push_back(s);
  }
}

template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::read() {
  if (IsEmptyElement) {
    // An empty-element tag is reported as a start and then an end.
    CurrentNodeType = EXNT_ELEMENT_END;
    IsEmptyElement = false;
    Attributes.clear();
    return true;
  }
  if (P && P < TextBegin + TextSize && *P) return parseCurrentNode();
  return false;
}

template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::readToNextElement() {
  while (read()) {
    if (CurrentNodeType == EXNT_ELEMENT) return true;
  }
  return false;
}

template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::parseCurrentNode() {
  const char_type* start = P;
  while (*P && *P != char_type('<')) ++P;
  if (!*P) return false;  // trailing text without a tag is not reported
  if (P != start && setText(start, P)) return true;
  ++P;
  switch (*P) {
    case char_type('/'):
      parseClosingXMLElement();
      break;
    case char_type('?'):
      ignoreDefinition();
      break;
    case char_type('!'):
      if (!parseCDATA()) parseComment();
      break;
    default:
      parseOpeningXMLElement();
      break;
  }
  return true;
}

// Text of one or two white-space characters (a line break and an indent) is not a node.
template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::setText(const char_type* start,
                                                     const char_type* end) {
  if (end - start < 3) {
    bool allWhite = true;
    for (const char_type* q = start; q != end; ++q) allWhite = allWhite && isWhiteSpace(*q);
    if (allWhite) return false;
  }
  NodeName = replaceSpecialCharacters(start, end);
  CurrentNodeType = EXNT_TEXT;
  return true;
}

template <class char_type, class super_class>
void CXMLReaderImpl<char_type, super_class>::ignoreDefinition() {
  CurrentNodeType = EXNT_UNKNOWN;
  while (*P && *P != char_type('>')) ++P;
  if (*P) ++P;
}

// P stands on the '!'. The eight characters of "![CDATA[" are skipped unchecked.
template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::parseCDATA() {
  if (P[1] != char_type('[')) return false;
  CurrentNodeType = EXNT_CDATA;
  for (int i = 0; i < 8 && *P; ++i) ++P;
  const char_type* begin = P;
  const char_type* contentEnd = nullptr;
  while (*P) {
    if (P[0] == char_type(']') && P[1] == char_type(']') && P[2] == char_type('>')) {
      contentEnd = P;
      P += 3;
      break;
    }
    ++P;
  }
  if (contentEnd)
    NodeName.assign(begin, contentEnd);
  else
    NodeName.clear();
  return true;
}

// P stands on the '!'. '<' and '>' are counted until they balance; the name leaves out
// the two characters after the '!' and the last three ("--" and '>').
template <class char_type, class super_class>
void CXMLReaderImpl<char_type, super_class>::parseComment() {
  CurrentNodeType = EXNT_COMMENT;
  ++P;
  const size_t begin = size_t(P - TextBegin) + 2;
  int count = 1;
  while (*P && count) {
    if (*P == char_type('>'))
      --count;
    else if (*P == char_type('<'))
      ++count;
    ++P;
  }
  const size_t here = size_t(P - TextBegin);
  // A comment that the text ends inside keeps everything up to the end.
  const size_t end = count == 0 ? (here >= 3 ? here - 3 : 0) : here;
  if (end > begin)
    NodeName.assign(TextBegin + begin, TextBegin + end);
  else
    NodeName.clear();
}

template <class char_type, class super_class>
void CXMLReaderImpl<char_type, super_class>::parseClosingXMLElement() {
  CurrentNodeType = EXNT_ELEMENT_END;
  IsEmptyElement = false;
  Attributes.clear();
  ++P;
  const char_type* begin = P;
  while (*P && *P != char_type('>')) ++P;
  NodeName.assign(begin, P);
  if (*P) ++P;
}

template <class char_type, class super_class>
void CXMLReaderImpl<char_type, super_class>::parseOpeningXMLElement() {
  CurrentNodeType = EXNT_ELEMENT;
  IsEmptyElement = false;
  Attributes.clear();

  const char_type* startName = P;
  while (*P && *P != char_type('>') && !isWhiteSpace(*P)) ++P;
  const char_type* endName = P;

  while (*P && *P != char_type('>')) {
    if (isWhiteSpace(*P)) {
      ++P;
      continue;
    }
    if (*P == char_type('/')) {
      IsEmptyElement = true;
      break;
    }
    const char_type* attributeNameBegin = P;
    while (*P && !isWhiteSpace(*P) && *P != char_type('=')) ++P;
    if (!*P) break;
    const char_type* attributeNameEnd = P;
    ++P;
    while (*P && *P != char_type('"') && *P != char_type('\'')) ++P;
    if (!*P) break;
    const char_type quote = *P;
    ++P;
    const char_type* valueBegin = P;
    while (*P && *P != quote) ++P;
    if (!*P) break;
    const char_type* valueEnd = P;
    ++P;
    SAttribute attribute;
    attribute.Name.assign(attributeNameBegin, attributeNameEnd);
    attribute.Value = replaceSpecialCharacters(valueBegin, valueEnd);
    Attributes.push_back(attribute);
  }

  // "<name/>": the name loses its '/' and the element is empty.
  if (endName > startName && endName[-1] == char_type('/')) {
    --endName;
    IsEmptyElement = true;
  }
  NodeName.assign(startName, endName);
  while (*P && *P != char_type('>')) ++P;
  if (*P) ++P;
}

template <class char_type, class super_class>
typename CXMLReaderImpl<char_type, super_class>::string_type
CXMLReaderImpl<char_type, super_class>::replaceSpecialCharacters(const char_type* begin,
                                                                 const char_type* end) const {
  const char_type* amp = begin;
  while (amp != end && *amp != char_type('&')) ++amp;
  if (amp == end) return string_type(begin, end);

  string_type result;
  const char_type* rest = begin;
  while (amp != end) {
    const size_t after = size_t(end - amp) - 1;  // characters after the '&'
    const string_type* match = nullptr;
    if (after >= 2) {
      for (const string_type& entity : SpecialCharacters) {
        const size_t nameLength = entity.size() - 1;
        if (after >= nameLength &&
            std::char_traits<char_type>::compare(amp + 1, entity.data() + 1, nameLength) == 0) {
          match = &entity;
          break;
        }
      }
    }
    if (match) {
      result.append(rest, amp);
      result += (*match)[0];
      rest = amp + match->size();  // after the entity's ';'
    } else {
      result.append(rest, amp + 1);
      rest = amp + 1;
    }
    amp = rest;
    while (amp != end && *amp != char_type('&')) ++amp;
  }
  result.append(rest, end);
  return result;
}

template <class char_type, class super_class>
const typename CXMLReaderImpl<char_type, super_class>::SAttribute*
CXMLReaderImpl<char_type, super_class>::getAttributeByName(const char_type* name) const {
  if (!name) return nullptr;
  const size_t length = std::char_traits<char_type>::length(name);
  for (const SAttribute& a : Attributes) {
    if (a.Name.size() == length &&
        std::char_traits<char_type>::compare(a.Name.data(), name, length) == 0)
      return &a;
  }
  return nullptr;
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeName(int idx) const {
  if (idx < 0 || idx >= int(Attributes.size())) return nullptr;
  return Attributes[size_t(idx)].Name.c_str();
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeValue(int idx) const {
  if (idx < 0 || idx >= int(Attributes.size())) return nullptr;
  return Attributes[size_t(idx)].Value.c_str();
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeValue(
    const char_type* name) const {
  const SAttribute* a = getAttributeByName(name);
  return a ? a->Value.c_str() : nullptr;
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeValueSafe(
    const char_type* name) const {
  const SAttribute* a = getAttributeByName(name);
  return a ? a->Value.c_str() : EmptyString.c_str();
}

template <class char_type, class super_class>
float CXMLReaderImpl<char_type, super_class>::getAttributeValueAsFloat(
    const char_type* name) const {
  const SAttribute* a = getAttributeByName(name);
  if (!a) return 0.0f;
  // The standard conversion works on 8-bit text: each character keeps its low 8 bits.
  core::stringc narrow;
  narrow.reserve(a->Value.size());
  for (char_type c : a->Value) narrow += char(c);
  return float(std::strtod(narrow.c_str(), nullptr));
}

template <class char_type, class super_class>
float CXMLReaderImpl<char_type, super_class>::getAttributeValueAsFloat(int idx) const {
  const char_type* value = getAttributeValue(idx);
  return value ? core::fast_atof(value) : 0.0f;
}

template <class char_type, class super_class>
int CXMLReaderImpl<char_type, super_class>::getAttributeValueAsInt(const char_type* name) const {
  return core::truncateToInt(getAttributeValueAsFloat(name));
}

template <class char_type, class super_class>
int CXMLReaderImpl<char_type, super_class>::getAttributeValueAsInt(int idx) const {
  return core::truncateToInt(getAttributeValueAsFloat(idx));
}

extern template class CXMLReaderImpl<char, IReferenceCounted>;
extern template class CXMLReaderImpl<wchar_t, IReferenceCounted>;

}  // namespace io
}  // namespace strova
