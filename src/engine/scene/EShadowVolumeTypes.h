// Kinds of stencil shadow volume, one bit each: static or animated geometry, depth-pass or
// depth-fail (capped) volumes, every lit edge or silhouette edges only.
#pragma once

namespace strova {
namespace scene {

enum E_SHADOW_VOLUME_TYPE {
  ESV_STATIC_ZPASS = 0x01,
  ESV_STATIC_ZFAIL = 0x02,
  ESV_STATIC_SILHOUETTE_ZPASS = 0x04,
  ESV_STATIC_SILHOUETTE_ZFAIL = 0x08,
  ESV_ZPASS = 0x10,
  ESV_ZFAIL = 0x20,
  ESV_SILHOUETTE_ZPASS = 0x40,
  ESV_SILHOUETTE_ZFAIL = 0x80
};

// The masks that decode a type.
const unsigned int ESV_MASK_STATIC = 0x0F;
const unsigned int ESV_MASK_ZFAIL = 0xAA;
const unsigned int ESV_MASK_SILHOUETTE = 0xCC;

}  // namespace scene
}  // namespace strova
