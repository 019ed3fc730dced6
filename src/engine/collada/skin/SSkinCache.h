// What the skin techniques of one skinned mesh share: per-buffer entries and the per-frame
// joint data behind stale bits, so that every buffer of the mesh uses the same matrices,
// dual quaternions and bone texture and each is computed at most once per frame.
#pragma once

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "collada/skin/CSkinJoints.h"
#include "core/CMatrix4.h"
#include "core/SAllocator.h"
#include "core/dual_quaternion.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/ITexture.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace collada {

namespace detail {
class IColladaSkinTechnique;
}  // namespace detail

// One buffer of a skinned mesh: the proxy that is drawn, its material and the technique
// chosen for the material's current technique.
struct SSkinBuffer {
  static const uint8_t None = 255;

  boost::intrusive_ptr<scene::CMeshBuffer> Proxy;
  boost::intrusive_ptr<video::CMaterial> Material;
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> Map;
  detail::IColladaSkinTechnique* Technique = nullptr;
  uint8_t ChosenFor = None;       // the material technique the choice was made for
  uint8_t InitialisedFor = None;  // the material technique the chosen one was initialised for
  uint8_t SkinIndexSlot = None;   // the SkinIndices stream's position in the proxy's set
};

struct SSkinCache {
  enum E_STALE : uint32_t {
    ES_MATRICES = 1u << 0,
    ES_DUAL_QUATERNIONS = 1u << 1,
    ES_BONE_TEXTURE = 1u << 2,
    ES_BOUNDING_BOX = 1u << 3,
    ES_FRAME = 0xffffu,  // what a new frame makes stale
    ES_JOINTS = 1u << 16
  };

  uint32_t Flags = ~0u;
  core::vector<core::CMatrix4<float>> Matrices;
  // The joints' nodes; none for a joint whose node is not found or went away.
  detail::CSkinJoints Joints;
  core::vector<core::dual_quaternion> DualQuaternions;
  boost::intrusive_ptr<video::ITexture> BoneTexture;
};

}  // namespace collada
}  // namespace strova
