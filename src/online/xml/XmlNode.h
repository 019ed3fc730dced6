// A small, forgiving reader of XML text held in memory: a tree of nodes with lookups by
// name, and a writer that turns a tree back into indented text. The online client reads
// the service's RSS feeds with it.
//
//   slim::XmlDocument doc;
//   bool complete = doc.loadFromMemory(text, length);   // false: unclosed, BOM, ...
//   const slim::XmlNode* rss = doc.findChild("rss");    // the tree is kept as far as it got
//   std::string out; doc.writeNode(out, -1);            // tabs and CRLF, nothing escaped
//
// Names, values and character data are kept as they stand: entities are not decoded and
// white space stays. At most XmlDocument::kMaxDepth elements are open at once: a deeper
// text is refused (false) with the tree kept as far as the bound, so a hostile reply
// cannot build a tree that the recursive writer would run off the stack with. Freeing a
// tree does not recurse, whatever its depth.
//
// Not here: DTDs, namespaces, CDATA, escaping on writing, files.
#pragma once

#include <cstddef>
#include <list>
#include <string>

namespace slim {

enum NodeType { DOCUMENT = 0, ELEMENT = 1, COMMENT = 2 };

struct XmlAttribute {
  std::string name;
  std::string value;
};

class XmlNode {
 public:
  typedef std::list<XmlNode*>::const_iterator NodeIterator;

  XmlNode(NodeType type, XmlNode* parent);
  virtual ~XmlNode();
  XmlNode(const XmlNode&) = delete;
  XmlNode& operator=(const XmlNode&) = delete;

  NodeType getType() const { return m_type; }
  XmlNode* getParent() const { return m_parent; }
  const std::string& getName() const { return m_name; }
  const std::string& getValue() const { return m_value; }
  void setName(const std::string& name) { m_name = name; }
  void setValue(const std::string& value) { m_value = value; }
  bool hasChild() const { return !m_children.empty(); }
  const std::list<XmlNode*>& children() const { return m_children; }
  const std::list<XmlAttribute*>& attributes() const { return m_attributes; }

  // A new child of type ELEMENT or COMMENT (null name: empty); null for any other type.
  XmlNode* addChild(const char* name, NodeType type);
  XmlAttribute* addAttribute(const char* name, const char* value);
  // The first child (or attribute) whose name is exactly name, or null.
  XmlNode* findChild(const char* name) const;
  XmlAttribute* findAttribute(const char* name) const;
  // Walk the children named name: the first call sets position, the next advance it.
  XmlNode* findFirstChild(const char* name, NodeIterator& position) const;
  XmlNode* findNextChild(const char* name, NodeIterator& position) const;
  void clearChild();
  void clearAttribute();

  // Appends the node at depth tabs; a negative depth writes only the children, at depth 0.
  void writeNode(std::string& output, int depth) const;
  void writeChildNodes(std::string& output, int depth) const;

 private:
  XmlNode* findFrom(const char* name, NodeIterator& position) const;

  NodeType m_type;
  XmlNode* m_parent;
  std::string m_name;
  std::string m_value;
  std::list<XmlAttribute*> m_attributes;
  std::list<XmlNode*> m_children;
};

class XmlDocument : public XmlNode {
 public:
  // The service's feeds nest four deep (rss, channel, item, field): 256 leaves room for
  // any feed, and the writer's recursion over that many levels stays far inside a 1 MB
  // thread stack, where a 64 KiB reply of bare "<a>" would otherwise nest 21845 deep.
  enum { kMaxDepth = 256 };

  XmlDocument();

  // Clears the children and parses text; true when every opened element was closed.
  // Texts of 2 bytes or less, texts that start with a byte-order mark and texts that open
  // more than kMaxDepth elements at once are refused.
  bool loadFromMemory(const char* text, size_t length);
  // File and stream input are not offered: false without reading.
  bool loadFromFile(const char* fileName);
  bool loadFromStream(const void* stream);
  // Saving is not offered: true without writing.
  bool save(const char* fileName, int encoding) const;

  bool parse(const char* text, size_t length);
  // Reads an element's name and attributes from its label (the text between "<" and ">").
  static void parseLabel(XmlNode* node, const char* label, size_t length);
  // The next label from position (left bytes remain): its start and length, and the
  // position moved behind it; false when there is none.
  static bool findLabel(const char*& position, size_t& left, const char*& labelStart, size_t& labelLength);
};

// UTF-8 to wide characters (one-, two- and three-byte sequences); stops at the capacity,
// at a byte that starts no such sequence, or at a sequence cut by the end. The count written.
size_t utf8toutf16(const char* text, size_t length, wchar_t* out, size_t capacity);
// Wide characters to UTF-8 (one to three bytes each); stops when the next does not fit or
// lies above U+FFFF. The bytes written.
size_t utf16toutf8(const wchar_t* text, size_t length, char* out, size_t capacity);
// True when the bytes form well-formed sequences of one to four bytes.
bool detectUtf8(const char* text, size_t length);

}  // namespace slim
