// The intrusive list of a node's children: each node carries its own sibling link, so
// linking and unlinking allocate nothing. A node is in at most one list at a time.
#pragma once

#include <cstdint>

namespace strova {
namespace scene {

class ISceneNode;

struct SSceneNodeLink {
  ISceneNode* Next = nullptr;
  ISceneNode* Prev = nullptr;
};

class SSceneNodeList {
 public:
  class const_iterator {
   public:
    explicit const_iterator(ISceneNode* node) : Node(node) {}
    ISceneNode* operator*() const { return Node; }
    const_iterator& operator++();
    bool operator==(const const_iterator& o) const { return Node == o.Node; }
    bool operator!=(const const_iterator& o) const { return Node != o.Node; }

   private:
    ISceneNode* Node;
  };

  const_iterator begin() const { return const_iterator(First); }
  const_iterator end() const { return const_iterator(nullptr); }
  ISceneNode* front() const { return First; }
  ISceneNode* back() const { return Last; }
  bool empty() const { return First == nullptr; }
  uint32_t size() const { return Count; }

  // Links node (in no list) at the end.
  void push_back(ISceneNode* node);
  // Unlinks node, which must be in this list.
  void erase(ISceneNode* node);
  // Forgets every link without touching the nodes' references.
  void clear();

 private:
  ISceneNode* First = nullptr;
  ISceneNode* Last = nullptr;
  uint32_t Count = 0;
};

}  // namespace scene
}  // namespace strova
