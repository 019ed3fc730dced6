// Four-character type codes of scene nodes: the first character sits in the lowest byte,
// so 'emty' is 0x79746D65. ESNT_ANY matches every node in type lookups.
#pragma once

#include <cstdint>

namespace strova {
namespace scene {

// Each character passes through unsigned char first, because a negative char would sign-extend and
// set all the higher bytes. Widening to 32 bits before the shift keeps a character moved up by 24
// from overflowing int.
constexpr uint32_t makeSceneNodeType(char c0, char c1, char c2, char c3) {
  return static_cast<uint32_t>(static_cast<unsigned char>(c0)) |
         static_cast<uint32_t>(static_cast<unsigned char>(c1)) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(c2)) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(c3)) << 24;
}

enum E_SCENE_NODE_TYPE : uint32_t {
  ESNT_UNKNOWN = makeSceneNodeType('u', 'n', 'k', 'n'),
  ESNT_EMPTY = makeSceneNodeType('e', 'm', 't', 'y'),
  ESNT_SCENE_MANAGER = makeSceneNodeType('s', 'm', 'g', 'r'),
  ESNT_CAMERA = makeSceneNodeType('c', 'a', 'm', '_'),
  // An ordinary code, 0x5F796E61, not a bit mask: a plain equality test against it matches no
  // other type, so a lookup has to check for it explicitly.
  ESNT_ANY = makeSceneNodeType('a', 'n', 'y', '_'),
  ESNT_MESH = makeSceneNodeType('m', 'e', 's', 'h'),
  ESNT_LIGHT = makeSceneNodeType('l', 'g', 'h', 't'),
  ESNT_SKY_BOX = makeSceneNodeType('s', 'k', 'y', '_'),
  ESNT_CUBE = makeSceneNodeType('c', 'u', 'b', 'e'),
  ESNT_SPHERE = makeSceneNodeType('s', 'p', 'h', 'r'),
  ESNT_TEXT = makeSceneNodeType('t', 'e', 'x', 't'),
  ESNT_TERRAIN = makeSceneNodeType('t', 'e', 'r', 'r'),
  ESNT_SHADOW_VOLUME = makeSceneNodeType('s', 'h', 'd', 'w'),
  ESNT_DUMMY_TRANSFORMATION = makeSceneNodeType('d', 'm', 'm', 'y'),
  ESNT_BILLBOARD = makeSceneNodeType('b', 'i', 'l', 'l'),
  ESNT_ANIMATED_MESH = makeSceneNodeType('a', 'm', 's', 'h'),
  ESNT_PARTICLE_SYSTEM = makeSceneNodeType('p', 't', 'c', 'l'),
  // Shares its low three bytes with ESNT_CAMERA and differs in the top one, 0x4D6D6163 against
  // 0x5F6D6163, so comparing with ESNT_CAMERA misses this kind and ESNT_CAMERA_FPS.
  ESNT_CAMERA_MAYA = makeSceneNodeType('c', 'a', 'm', 'M'),
  ESNT_CAMERA_FPS = makeSceneNodeType('c', 'a', 'm', 'F'),
};

}  // namespace scene
}  // namespace strova
