/*
 * Builds the sort records of the default and transparent passes and decides which of two is drawn
 * first. The constructors fix key, material and distance once, but comparisons may still ask the
 * node for its vertex count, so nodes must stay alive until sorting is done.
 */
#include "scene/SNodeEntries.h"

#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

namespace {

// Only RenderingLayerKey is swapped for the node's layer; a key of 5 stays 5 without reading the
// node.
int keyOf(const ISceneNode* node, int key) { return key == RenderingLayerKey ? node->getRenderingLayer() : key; }

// Entries without a material first; between two without, the smaller node address.
bool materialLessNone(const ISceneNode* a, const video::CMaterial* ma, const ISceneNode* b,
                      const video::CMaterial* mb) {
  if (!ma && !mb) return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
  return !ma;
}

// The smaller vertex count first; equal counts in registration order.
bool fewerVerticesOrEarlier(const ISceneNode* a, void* dataA, uint32_t orderA, const ISceneNode* b, void* dataB,
                            uint32_t orderB) {
  const int va = a->getRenderVertexCount(dataA), vb = b->getRenderVertexCount(dataB);
  return va != vb ? va < vb : orderA < orderB;
}

}  // namespace

SDefaultNodeEntry::SDefaultNodeEntry(ISceneNode* node, const boost::intrusive_ptr<video::CMaterial>& material,
                                     void* renderData, int key)
    : Node(node), RenderData(renderData), Material(material), Key(keyOf(node, key)) {}

bool SDefaultNodeEntry::operator<(const SDefaultNodeEntry& o) const {
  if (Key != o.Key) return Key > o.Key;
  if (Material && o.Material) {
    // Materials with equal hash codes are treated as one here, leaving vertex count and then Order
    // to decide.
    if (Material->getHashCode() == o.Material->getHashCode())
      return fewerVerticesOrEarlier(Node, RenderData, Order, o.Node, o.RenderData, o.Order);
    return *Material < *o.Material;
  }
  // One node filed twice without a material has equal addresses, so only Order can tell its
  // entries apart.
  if (!Material && !o.Material && Node == o.Node) return Order < o.Order;
  return materialLessNone(Node, Material.get(), o.Node, o.Material.get());
}

STransparentNodeEntry::STransparentNodeEntry(ISceneNode* node, const core::vector3df& cameraPosition,
                                             const boost::intrusive_ptr<video::CMaterial>& material, void* renderData,
                                             const core::vector3df* position, int key)
    : Node(node), RenderData(renderData), Material(material), Key(keyOf(node, key)) {
  // A caller's position takes the place of the node's own: from a camera at the origin, (3, 4, 0)
  // with offset 10 gives 25 + 10 = 35.
  const core::vector3df p = position ? *position : node->getAbsoluteTransformation().getTranslation();
  // The offset is added to the squared distance, not to the distance.
  Distance = p.getDistanceFromSQ(cameraPosition) + node->getCameraOffset();
}

bool STransparentNodeEntry::operator<(const STransparentNodeEntry& o) const {
  if (Key != o.Key) return Key > o.Key;
  // Greater first: 35 is drawn before 20, so nearer surfaces blend over farther ones.
  if (Distance != o.Distance) return Distance > o.Distance;
  if (Material && o.Material) {
    if (*Material == *o.Material)
      return fewerVerticesOrEarlier(Node, RenderData, Order, o.Node, o.RenderData, o.Order);
    return *Material < *o.Material;
  }
  if (!Material && !o.Material && Node == o.Node) return Order < o.Order;
  return materialLessNone(Node, Material.get(), o.Node, o.Material.get());
}

}  // namespace scene
}  // namespace strova
