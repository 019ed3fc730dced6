// The reader: labels are found one after another and sorted by their first character.
#include <cstring>

#include "online/xml/XmlNode.h"

namespace slim {

namespace {

bool startsWithBom(const unsigned char* bytes, size_t length) {
  if (length >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) return true;
  return length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

// The first occurrence of part in [text, text + length), or null.
const char* findBytes(const char* text, size_t length, const char* part) {
  const size_t n = std::strlen(part);
  // Written as a sum because length - n would wrap around when part is longer than the text.
  for (size_t i = 0; i + n <= length; ++i)
    if (std::memcmp(text + i, part, n) == 0) return text + i;
  return nullptr;
}

}  // namespace

XmlDocument::XmlDocument() : XmlNode(DOCUMENT, nullptr) {}

bool XmlDocument::loadFromMemory(const char* text, size_t length) {
  // Comes before the checks, so a refused text also leaves the document without its former
  // children.
  clearChild();
  if (text == nullptr || length <= 2) return false;
  if (startsWithBom(reinterpret_cast<const unsigned char*>(text), length)) return false;
  return parse(text, length);
}

bool XmlDocument::loadFromFile(const char*) { return false; }
bool XmlDocument::loadFromStream(const void*) { return false; }
bool XmlDocument::save(const char*, int) const { return true; }

// Moves position and left only on success. A "<" that is never closed gives false just as a text
// without "<" does, and parse then stops.
bool XmlDocument::findLabel(const char*& position, size_t& left, const char*& labelStart, size_t& labelLength) {
  const char* open = static_cast<const char*>(std::memchr(position, '<', left));
  if (open == nullptr) return false;
  const size_t after = left - static_cast<size_t>(open - position) - 1;
  const char* label = open + 1;
  // A comment may contain ">", so its end is searched as "-->". The label keeps the two closing
  // dashes: "<!--hi-->" gives "!--hi--", length 7, from which parse cuts the five marker
  // characters to get "hi".
  if (after > 6 && std::memcmp(label, "!--", 3) == 0) {
    const char* close = findBytes(label + 3, after - 3, "-->");
    if (close == nullptr) return false;
    labelStart = label;
    labelLength = static_cast<size_t>(close + 2 - label);
    left -= static_cast<size_t>(close + 3 - position);
    position = close + 3;
    return true;
  }
  const char* close = static_cast<const char*>(std::memchr(label, '>', after));
  // An empty label "<>" counts as none. Every label handed out therefore has at least one
  // character, which parse needs for label[0] and label[labelLength - 1].
  if (close == nullptr || close == label) return false;
  labelStart = label;
  labelLength = static_cast<size_t>(close - label);
  left -= static_cast<size_t>(close + 1 - position);
  position = close + 1;
  return true;
}

void XmlDocument::parseLabel(XmlNode* node, const char* label, size_t length) {
  size_t i = 0;
  while (i < length && label[i] != '/' && label[i] != ' ' && label[i] != '>') ++i;
  node->setName(std::string(label, i));
  // Attributes are read only when a space ends the name, so "br/" is finished here.
  if (i >= length || label[i] != ' ') return;
  while (i < length) {
    while (i < length && label[i] == ' ') ++i;
    if (i >= length) return;
    const size_t nameStart = i;
    while (i < length && label[i] != '=' && label[i] != ' ' && label[i] != '/' && label[i] != '>') ++i;
    const std::string name(label + nameStart, i - nameStart);
    // Searching for the quote from the end of the name skips "=" and any spaces around it. For the
    // "/" that ends a label such as "a x="1" /" the name is empty and no quote follows, so nothing
    // is added.
    const char* open = static_cast<const char*>(std::memchr(label + i, '"', length - i));
    if (open == nullptr) return;
    const size_t valueStart = static_cast<size_t>(open - label) + 1;
    const char* close = static_cast<const char*>(std::memchr(open + 1, '"', length - valueStart));
    if (close == nullptr) return;
    const size_t valueEnd = static_cast<size_t>(close - label);
    node->addAttribute(name.c_str(), std::string(label + valueStart, valueEnd - valueStart).c_str());
    i = valueEnd + 1;
  }
}

// Walks the labels without recursion: current is the innermost open element, and depth counts the
// steps from it up to this document, so the two must change together.
bool XmlDocument::parse(const char* text, size_t length) {
  XmlNode* current = this;
  int depth = 0;
  const char* position = text;
  size_t left = length;
  const char* previousEnd = text;  // end of the previous label: where character data starts
  const char* label = nullptr;
  size_t labelLength = 0;
  while (left > 0 && findLabel(position, left, label, labelLength)) {
    switch (label[0]) {
      case '/':
        // With nothing open, current is the document, whose parent is null. Going on would leave
        // current null for the next label.
        if (depth == 0) return false;
        // Only an element without children gets a value, so white space between child elements is
        // dropped. In "<a>hi</a>" previousEnd is at 3 and label at 6, and label - 1 is the "<",
        // which leaves the two characters "hi".
        if (current->getType() == ELEMENT && !current->hasChild())
          current->setValue(std::string(previousEnd, static_cast<size_t>(label - 1 - previousEnd)));
        current = current->getParent();
        --depth;
        break;
      case '?':
        break;
      case '!':
        // Keeps the unsigned labelLength - 5 below from wrapping around.
        if (labelLength < 5) return false;
        current->addChild(std::string(label + 3, labelLength - 5).c_str(), COMMENT);
        break;
      default: {
        // A label ending in "/" adds its element but opens nothing, so it neither counts towards
        // kMaxDepth nor expects a closing label.
        const bool opens = label[labelLength - 1] != '/';
        if (opens && depth >= kMaxDepth) return false;
        XmlNode* element = current->addChild(nullptr, ELEMENT);
        parseLabel(element, label, labelLength);
        if (opens) {
          current = element;
          ++depth;
        }
        break;
      }
    }
    previousEnd = position;
  }
  // The loop also ends when no further label is found, so a text without labels gives true and an
  // empty tree.
  return depth == 0;
}

}  // namespace slim
