// How a node is tested against the active camera's view before it registers.
#pragma once

namespace strova {
namespace scene {

enum E_CULLING_TYPE {
  ECT_OFF = 0,             // never culled
  ECT_BOX = 1,             // the box against the frustum's bounding box only
  ECT_FRUSTUM_BOX = 2,     // then against all six planes
  ECT_FRUSTUM_SPHERE = 4,  // no test: never culled
  ECT_FRUSTUM_BOX_3 = 8,   // then against the left, right and far planes
};

// The "AutomaticCulling" attribute's names, in this order (null-terminated); name i is
// the value ECullingValues[i].
extern const char* const ECullingNames[];
extern const int ECullingValues[];

// The attribute name of a culling value ("false" for a value without a name), and back
// (ECT_OFF for an unknown name).
const char* cullingTypeName(int value);
E_CULLING_TYPE cullingTypeFromName(const char* name);

}  // namespace scene
}  // namespace strova
