// The render passes nodes register into each frame, drawn in this order.
#pragma once

namespace strova {
namespace scene {

enum E_SCENE_NODE_RENDER_PASS {
  ERP_CAMERA = 0,
  ERP_LIGHT = 1,
  ERP_SKY_BOX = 2,
  ERP_AUTOMATIC = 3,
  ERP_SOLID = 4,
  ERP_SHADOW_VOLUME = 5,
  ERP_RENDER_DATA_SORTED = 6,
  ERP_SHADOW_CASTER = 7,
  ERP_TRANSPARENT = 8,
  ERP_NONE = 9  // no pass is being rendered
};

}  // namespace scene
}  // namespace strova
