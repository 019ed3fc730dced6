/*
 * Maintains a doubly linked chain of siblings, changing First, Last and Count together with the
 * nodes' links.
 */
#include "scene/SSceneNodeList.h"

#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

SSceneNodeList::const_iterator& SSceneNodeList::const_iterator::operator++() {
  // Step past a node before erasing it: erase nulls its Next, which would end the walk early.
  Node = Node->SiblingLink.Next;
  return *this;
}

void SSceneNodeList::push_back(ISceneNode* node) {
  node->SiblingLink.Prev = Last;
  node->SiblingLink.Next = nullptr;
  if (Last)
    Last->SiblingLink.Next = node;
  else
    First = node;
  Last = node;
  ++Count;
}

void SSceneNodeList::erase(ISceneNode* node) {
  SSceneNodeLink& link = node->SiblingLink;
  if (link.Prev)
    link.Prev->SiblingLink.Next = link.Next;
  else
    First = link.Next;
  if (link.Next)
    link.Next->SiblingLink.Prev = link.Prev;
  else
    Last = link.Prev;
  link.Next = link.Prev = nullptr;
  --Count;
}

void SSceneNodeList::clear() {
  // The nodes keep stale links, which push_back overwrites.
  First = Last = nullptr;
  Count = 0;
}

}  // namespace scene
}  // namespace strova
