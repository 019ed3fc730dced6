// Lookups over a node's subtree and the tree log.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "os/Printer.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

namespace {

// Null on either side is no match, which keeps null away from strcasecmp and means that a search
// for null finds nothing.
bool equalsNoCase(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// Depth first, the node before its children.
template <typename Node, typename Match>
Node* findInSubtree(Node* node, const Match& match) {
  // The first match ends the search, so sibling order matters: if the first child has a descendant
  // "x" and the second child is itself named "x", the descendant is returned.
  if (match(node)) return node;
  for (ISceneNode* child : node->getChildren())
    if (Node* found = findInSubtree<Node>(child, match)) return found;
  return nullptr;
}

}  // namespace

ISceneNode* ISceneNode::getSceneNodeFromName(const char* name) {
  return findInSubtree<ISceneNode>(this, [name](const ISceneNode* n) { return equalsNoCase(n->getName(), name); });
}

const ISceneNode* ISceneNode::getSceneNodeFromName(const char* name) const {
  // The cast only reuses the search above, which changes no node; the result is const again for
  // the caller.
  return const_cast<ISceneNode*>(this)->getSceneNodeFromName(name);
}

ISceneNode* ISceneNode::getSceneNodeFromUID(const char* uid) {
  return findInSubtree<ISceneNode>(this, [uid](const ISceneNode* n) { return equalsNoCase(n->getUID(), uid); });
}

const ISceneNode* ISceneNode::getSceneNodeFromUID(const char* uid) const {
  return const_cast<ISceneNode*>(this)->getSceneNodeFromUID(uid);
}

ISceneNode* ISceneNode::getSceneNodeFromScopeID(const char* scopeId) {
  return findInSubtree<ISceneNode>(this,
                                   [scopeId](const ISceneNode* n) { return equalsNoCase(n->getScopeID(), scopeId); });
}

const ISceneNode* ISceneNode::getSceneNodeFromScopeID(const char* scopeId) const {
  return const_cast<ISceneNode*>(this)->getSceneNodeFromScopeID(scopeId);
}

// The starting node is tested first, so ESNT_ANY returns this node itself.
ISceneNode* ISceneNode::getSceneNodeFromType(uint32_t type) {
  return findInSubtree<ISceneNode>(this,
                                   [type](const ISceneNode* n) { return type == ESNT_ANY || n->getType() == type; });
}

// Appends in the same order as the lookups, this node first, and does not clear out beforehand. No
// reference is taken on the nodes, so the pointers last only as long as the nodes do.
void ISceneNode::getSceneNodesFromType(uint32_t type, core::vector<ISceneNode*>& out) {
  if (type == ESNT_ANY || getType() == type) out.push_back(this);
  for (ISceneNode* child : Children) child->getSceneNodesFromType(type, out);
}

void ISceneNode::formatTreeLine(int depth, char* buffer, unsigned size) const {
  if (!buffer || size == 0) return;
  unsigned used = 0;
  // Indents one space per level and leaves at least one byte for the terminator. With size 4 and
  // depth 10 it writes three spaces, and snprintf then has room for the terminator alone.
  for (int i = 0; i < depth && used + 1 < size; ++i) buffer[used++] = ' ';
  // The type code is printed as four characters, lowest byte first: 0x64636261 appears as "abcd".
  const uint32_t type = getType();
  std::snprintf(buffer + used, size - used, "uid=%s name=%s scope=%s type=%c%c%c%c", getUID(), getName(), getScopeID(),
                static_cast<char>(type & 0xFF), static_cast<char>((type >> 8) & 0xFF),
                static_cast<char>((type >> 16) & 0xFF), static_cast<char>((type >> 24) & 0xFF));
}

// A maxDepth of 0 means no limit. Otherwise it is compared with the running depth, so logTree(0,
// 2) prints this node and its direct children.
void ISceneNode::logTree(int depth, int maxDepth) const {
  if (maxDepth != 0 && depth >= maxDepth) return;
  char line[256];
  formatTreeLine(depth, line, sizeof(line));
  os::Printer::print("%s", line);
  for (const ISceneNode* child : Children) child->logTree(depth + 1, maxDepth);
}

}  // namespace scene
}  // namespace strova
