// The node tree: children, attributes, lookups and the writer.
#include "online/xml/XmlNode.h"

namespace slim {

// Only records the parent. The link from parent to child is made in addChild, which also makes the
// parent the owner.
XmlNode::XmlNode(NodeType type, XmlNode* parent) : m_type(type), m_parent(parent) {}

XmlNode::~XmlNode() {
  clearChild();
  clearAttribute();
}

// The new node belongs to this one, so the returned pointer is valid until clearChild or the
// destruction of an ancestor. For a COMMENT the name holds the comment's text.
XmlNode* XmlNode::addChild(const char* name, NodeType type) {
  if (type != ELEMENT && type != COMMENT) return nullptr;
  XmlNode* child = new XmlNode(type, this);
  if (name != nullptr) child->m_name = name;
  m_children.push_back(child);
  return child;
}

XmlAttribute* XmlNode::addAttribute(const char* name, const char* value) {
  XmlAttribute* attribute = new XmlAttribute;
  if (name != nullptr) attribute->name = name;
  if (value != nullptr) attribute->value = value;
  m_attributes.push_back(attribute);
  return attribute;
}

XmlNode* XmlNode::findChild(const char* name) const {
  NodeIterator position;
  return findFirstChild(name, position);
}

XmlAttribute* XmlNode::findAttribute(const char* name) const {
  if (name == nullptr) return nullptr;
  for (XmlAttribute* attribute : m_attributes)
    if (attribute->name == name) return attribute;
  return nullptr;
}

// Tests the child at position before moving on and leaves position on the match. A null name
// matches nothing and runs to the end.
XmlNode* XmlNode::findFrom(const char* name, NodeIterator& position) const {
  for (; position != m_children.end(); ++position)
    if (name != nullptr && (*position)->m_name == name) return *position;
  return nullptr;
}

XmlNode* XmlNode::findFirstChild(const char* name, NodeIterator& position) const {
  position = m_children.begin();
  return findFrom(name, position);
}

XmlNode* XmlNode::findNextChild(const char* name, NodeIterator& position) const {
  // A walk that has ended stays ended, since advancing past end() is undefined.
  if (position == m_children.end()) return nullptr;
  // Steps off the previous match, which findFrom would otherwise return again.
  ++position;
  return findFrom(name, position);
}

void XmlNode::clearChild() {
  // Without recursion, so that no depth of tree can exhaust the stack: each node's children
  // move to the end of the work list before the node is deleted, which leaves its own
  // destructor nothing to free but its attributes.
  std::list<XmlNode*> pending;
  pending.swap(m_children);
  while (!pending.empty()) {
    XmlNode* node = pending.front();
    pending.pop_front();
    // Splicing relinks the list entries without copying or allocating, and leaves the node's own
    // list empty.
    pending.splice(pending.end(), node->m_children);
    delete node;
  }
}

void XmlNode::clearAttribute() {
  for (XmlAttribute* attribute : m_attributes) delete attribute;
  m_attributes.clear();
}

void XmlNode::writeChildNodes(std::string& output, int depth) const {
  for (const XmlNode* child : m_children) child->writeNode(output, depth);
}

void XmlNode::writeNode(std::string& output, int depth) const {
  // Meant for a document, which has no tag of its own to write.
  if (depth < 0) {
    writeChildNodes(output, 0);
    return;
  }
  const std::string tabs(static_cast<size_t>(depth), '\t');
  output += tabs;
  if (m_type == COMMENT) {
    output += "<!--" + m_name + "-->\r\n";
    return;
  }
  output += "<" + m_name;
  for (const XmlAttribute* attribute : m_attributes) output += " " + attribute->name + "=\"" + attribute->value + "\"";
  // An element read from "<a></a>" has neither children nor value, so it is written back as
  // "<a/>".
  if (m_children.empty() && m_value.empty()) {
    output += "/>\r\n";
    return;
  }
  output += ">";
  // A value stays on the line of its tags, so no white space is added to it. Children get lines of
  // their own: a holding b with value "x" gives "<a>", then a tab and "<b>x</b>", then "</a>". A
  // value beside children is not written.
  if (m_children.empty()) {
    output += m_value;
  } else {
    output += "\r\n";
    writeChildNodes(output, depth + 1);
    output += tabs;
  }
  output += "</" + m_name + ">\r\n";
}

}  // namespace slim
