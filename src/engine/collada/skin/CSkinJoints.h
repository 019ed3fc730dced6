// The nodes of a skin's joints, found under the node the skin is attached to. The skin
// does not own them (a joint node may hold the skin's own node below it): it watches each
// one as an animator bound to it would, and a joint whose node goes away is forgotten and
// uses the identity from then on, with the warning a joint never found gets.
//
//   joints.reset(&skin, count);      // every joint without node, nothing watched
//   joints.set(j, node);             // node's absolute transformation is joint j's
//   joints.transformation(j);        // null for a joint without node
#pragma once

#include <cstdint>

#include "core/CMatrix4.h"
#include "core/SAllocator.h"

namespace strova {
namespace scene {
class ISceneNode;
}  // namespace scene
namespace collada {

class SSkin;

namespace detail {

class CSkinJoints {
 public:
  CSkinJoints();
  ~CSkinJoints();
  CSkinJoints(const CSkinJoints&) = delete;
  CSkinJoints& operator=(const CSkinJoints&) = delete;

  // Lets every watched node go and makes count joints without node; the skin names them in
  // the warning.
  void reset(const SSkin* skin, uint32_t count);
  void set(uint32_t joint, scene::ISceneNode* node);
  // The joint's node's absolute transformation, null without node.
  const core::CMatrix4<float>* transformation(uint32_t joint) const;
  uint32_t size() const { return static_cast<uint32_t>(Nodes.size()); }
  // Logs once per skin that joint has no node.
  void reportMissing(uint32_t joint);

 private:
  class CWatch;
  void forget(scene::ISceneNode* node);
  void unwatchAll();

  const SSkin* Skin;
  core::vector<scene::ISceneNode*> Nodes;  // not owned, watched
  CWatch* Watch;                           // one reference, and one per watched node
  bool MissingReported;
};

}  // namespace detail
}  // namespace collada
}  // namespace strova
