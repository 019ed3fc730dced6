// Type codes of the scene nodes built from scene files.
#pragma once

#include "scene/ESceneNodeTypes.h"

namespace strova {
namespace collada {

enum E_COLLADA_SCENE_NODE_TYPE : uint32_t {
  ESNT_COLLADA_NODE = scene::makeSceneNodeType('d', 'a', 'e', 'n'),
  ESNT_COLLADA_ROOT = scene::makeSceneNodeType('d', 'a', 'e', 'r'),
  ESNT_COLLADA_MESH = scene::makeSceneNodeType('d', 'a', 'e', 'm'),
  ESNT_COLLADA_SKIN_MESH = scene::makeSceneNodeType('d', 'a', 'e', 's'),
  ESNT_COLLADA_MODULAR_SKIN_MESH = scene::makeSceneNodeType('d', 'a', 'e', 'M')
};

}  // namespace collada
}  // namespace strova
