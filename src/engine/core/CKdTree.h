// A kd-tree of boxed elements (an id and its box) whose split planes are the midpoints of
// the cells they cut. Elements sit only in the nodes reached at the tree's depth; the
// tree answers "farthest element from the box centre" and "k nearest elements to one"
// on element centres, and elements are removed as they are taken.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include <boost/pool/object_pool.hpp>

#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "memory/Memory.h"

namespace strova {
namespace core {

// The clustered element: an id (a triangle number) and its box.
typedef std::pair<uint32_t, aabbox3d<float>> SBoxedElement;

inline float elementCenter(const SBoxedElement& element, char axis) {
  const aabbox3d<float>& box = element.second;
  switch (axis) {
    case 0: return (box.MinEdge.X + box.MaxEdge.X) * 0.5f;
    case 1: return (box.MinEdge.Y + box.MaxEdge.Y) * 0.5f;
    default: return (box.MinEdge.Z + box.MaxEdge.Z) * 0.5f;
  }
}

inline float boxCenter(const aabbox3d<float>& box, char axis) {
  switch (axis) {
    case 0: return (box.MinEdge.X + box.MaxEdge.X) * 0.5f;
    case 1: return (box.MinEdge.Y + box.MaxEdge.Y) * 0.5f;
    default: return (box.MinEdge.Z + box.MaxEdge.Z) * 0.5f;
  }
}

// True when the element's centre on the axis is below the value.
inline bool lessThanPlane(const SBoxedElement& element, float value, char axis) {
  return elementCenter(element, axis) < value;
}

// Squared distance between the centres of two elements.
inline float distanceKdTree(const SBoxedElement& a, const SBoxedElement& b) {
  const float dx = elementCenter(a, 0) - elementCenter(b, 0);
  const float dy = elementCenter(a, 1) - elementCenter(b, 1);
  const float dz = elementCenter(a, 2) - elementCenter(b, 2);
  return dx * dx + dy * dy + dz * dz;
}

// Squared distance between the element's centre and the box's centre.
inline float distanceKdTree(const SBoxedElement& a, const aabbox3d<float>& box) {
  const float dx = elementCenter(a, 0) - boxCenter(box, 0);
  const float dy = elementCenter(a, 1) - boxCenter(box, 1);
  const float dz = elementCenter(a, 2) - boxCenter(box, 2);
  return dx * dx + dy * dy + dz * dz;
}

// Squared distance from the element's centre to the plane at the value on the axis.
inline float distanceKdTree(const SBoxedElement& a, float value, char axis) {
  const float d = elementCenter(a, axis) - value;
  return d * d;
}

template <typename T>
class CKdTree {
 public:
  struct SKdNode {
    vector<T> Elements;
    float Split = 0.0f;
    SKdNode* Left = nullptr;
    SKdNode* Right = nullptr;
    int8_t Axis = 0;
  };

  struct SKdDistance {
    float Distance;
    const T* Element;
    bool operator<(const SKdDistance& o) const { return Distance < o.Distance; }
  };

  typedef std::priority_queue<SKdDistance, std::vector<SKdDistance, SAllocator<SKdDistance>>,
                              std::less<SKdDistance>>
      SKdQueue;

  // Id and all six box values equal. Values that are bit for bit the same count as equal
  // too, so that an element whose box holds a NaN can still be removed.
  struct SEqPredicate {
    const T& Element;
    explicit SEqPredicate(const T& element) : Element(element) {}
    bool operator()(const T& o) const {
      if (o.first != Element.first) return false;
      if (o.second == Element.second) return true;
      return std::memcmp(&o.second, &Element.second, sizeof(o.second)) == 0;
    }
  };

  CKdTree(uint32_t depth, const aabbox3d<float>& box) : Pool(32, 0), Depth(depth), Box(box), Count(0) {
    Root.Axis = 0;
    Root.Split = boxCenter(box, 0);
  }
  CKdTree(const CKdTree&) = delete;
  CKdTree& operator=(const CKdTree&) = delete;

  void add(const T& element) {
    addElemInternal(element, &Root, Depth, Box);
    ++Count;
  }

  void addElemInternal(const T& element, SKdNode* node, uint32_t depth, aabbox3d<float> cellBox) {
    while (depth != 0) {
      const char axis = node->Axis;
      const bool left = lessThanPlane(element, node->Split, axis);
      // The child's cell is this cell cut at the split plane.
      float* edge = left ? axisOf(cellBox.MaxEdge, axis) : axisOf(cellBox.MinEdge, axis);
      *edge = node->Split;
      SKdNode*& child = left ? node->Left : node->Right;
      if (!child) {
        child = Pool.construct();
        if (!child) break;  // out of memory: the element stays at this node
        child->Axis = static_cast<int8_t>((axis + 1) % 3);
        child->Split = boxCenter(cellBox, child->Axis);
      }
      node = child;
      --depth;
    }
    node->Elements.push_back(element);
  }

  // Removes every element equal to this one from the node its centre leads to; returns
  // the number removed.
  uint32_t remove(const T& element) {
    SKdNode* node = &Root;
    for (;;) {
      const bool left = lessThanPlane(element, node->Split, node->Axis);
      SKdNode* next = left ? node->Left : node->Right;
      if (!next) break;
      node = next;
    }
    SEqPredicate equal(element);
    uint32_t removed = 0;
    vector<T>& list = node->Elements;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (equal(list[i])) {
        ++removed;
      } else {
        if (kept != i) list[kept] = list[i];
        ++kept;
      }
    }
    list.resize(kept);
    Count -= removed;
    return removed;
  }

  void findFarthestElemInternal(const T*& found, float& best, const SKdNode* node) const {
    while (node) {
      if (node->Left) {
        findFarthestElemInternal(found, best, node->Left);
        node = node->Right;
      } else if (node->Right) {
        node = node->Right;
      } else {
        for (const T& element : node->Elements) {
          const float d = distanceKdTree(element, Box);
          if (d > best) {
            best = d;
            found = &element;
          }
        }
        return;
      }
    }
  }

  void findKNearestElemsInternal(uint32_t& remaining, const T& query, SKdQueue& queue, const SKdNode* node,
                                 float& worst) const {
    if (node->Left || node->Right) {
      const bool below = lessThanPlane(query, node->Split, node->Axis);
      const SKdNode* nearSide = below ? node->Left : node->Right;
      const SKdNode* farSide = below ? node->Right : node->Left;
      if (nearSide) findKNearestElemsInternal(remaining, query, queue, nearSide, worst);
      if (farSide && (remaining != 0 || distanceKdTree(query, node->Split, node->Axis) < worst))
        findKNearestElemsInternal(remaining, query, queue, farSide, worst);
      return;
    }
    for (const T& element : node->Elements) {
      const float d = distanceKdTree(query, element);
      if (remaining == 0) {
        // A queue of no places keeps nothing.
        if (queue.empty() || !(d < queue.top().Distance)) continue;
        queue.pop();
        worst = queue.empty() ? 0.0f : queue.top().Distance;
        ++remaining;
      }
      if (d > worst) worst = d;
      queue.push(SKdDistance{d, &element});
      --remaining;
    }
  }

  const SKdNode& getRoot() const { return Root; }
  uint32_t getDepth() const { return Depth; }
  const aabbox3d<float>& getBox() const { return Box; }
  uint32_t getCount() const { return Count; }

 private:
  static float* axisOf(vector3d<float>& v, char axis) { return axis == 0 ? &v.X : axis == 1 ? &v.Y : &v.Z; }

  SKdNode Root;
  boost::object_pool<SKdNode, memory::SStrovaPoolAllocator> Pool;
  uint32_t Depth;
  aabbox3d<float> Box;
  uint32_t Count;
};

}  // namespace core

// Elements are equal when their ids are.
inline bool operator==(const core::SBoxedElement& a, const core::SBoxedElement& b) { return a.first == b.first; }

}  // namespace strova
