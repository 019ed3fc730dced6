// The records that nodes file into the render passes each frame, with the orders the
// passes are sorted in (operator< means "drawn before"). Entries hold their node and
// render data without owning them; a material, where present, is held by reference.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/vector3d.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace scene {

class ISceneNode;

// Registration order.
// Each record's default form is the all-zero entry that closes a list while it is drawn.

struct SUnsortedNodeEntry {
  SUnsortedNodeEntry() : Node(nullptr), RenderData(nullptr) {}
  SUnsortedNodeEntry(ISceneNode* node, void* renderData) : Node(node), RenderData(renderData) {}
  ISceneNode* Node;
  void* RenderData;
};

// Render data as an unsigned address value, ascending.
struct SRenderDataSortNodeEntry {
  SRenderDataSortNodeEntry() : Node(nullptr), RenderData(nullptr) {}
  SRenderDataSortNodeEntry(ISceneNode* node, void* renderData) : Node(node), RenderData(renderData) {}
  bool operator<(const SRenderDataSortNodeEntry& o) const {
    return reinterpret_cast<uintptr_t>(RenderData) < reinterpret_cast<uintptr_t>(o.RenderData);
  }
  ISceneNode* Node;
  void* RenderData;
};

// Distance ascending.
struct SDistanceNodeEntry {
  SDistanceNodeEntry() : Node(nullptr), RenderData(nullptr), Distance(0.0) {}
  SDistanceNodeEntry(ISceneNode* node, void* renderData, double distance)
      : Node(node), RenderData(renderData), Distance(distance) {}
  bool operator<(const SDistanceNodeEntry& o) const { return Distance < o.Distance; }
  ISceneNode* Node;
  void* RenderData;
  double Distance;
};

// The key meaning "the node's rendering layer".
const int RenderingLayerKey = 0x7FFFFFFF;

// Keys descending, then by material, then by vertex count, then in registration order.
struct SDefaultNodeEntry {
  SDefaultNodeEntry() : Node(nullptr), RenderData(nullptr), Key(0) {}
  SDefaultNodeEntry(ISceneNode* node, const boost::intrusive_ptr<video::CMaterial>& material, void* renderData,
                    int key);
  bool operator<(const SDefaultNodeEntry& o) const;
  ISceneNode* Node;
  void* RenderData;
  boost::intrusive_ptr<video::CMaterial> Material;
  int Key;
  // The entry's place in registration order, set before the list is sorted: entries that
  // are otherwise equal keep it, so the same frame always sorts (and batches) the same.
  uint32_t Order = 0;
};

// Keys descending, then far to near, then by material, then by vertex count. The
// distance is the squared distance to the camera plus the node's camera offset.
struct STransparentNodeEntry {
  STransparentNodeEntry() : Node(nullptr), RenderData(nullptr), Key(0), Distance(0.0f) {}
  STransparentNodeEntry(ISceneNode* node, const core::vector3df& cameraPosition,
                        const boost::intrusive_ptr<video::CMaterial>& material, void* renderData,
                        const core::vector3df* position, int key);
  bool operator<(const STransparentNodeEntry& o) const;
  ISceneNode* Node;
  void* RenderData;
  boost::intrusive_ptr<video::CMaterial> Material;
  int Key;
  float Distance;
  uint32_t Order = 0;  // as in SDefaultNodeEntry
};

}  // namespace scene
}  // namespace strova
