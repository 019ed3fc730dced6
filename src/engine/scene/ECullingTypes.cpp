/*
 * Converts culling types to and from their attribute names by scanning two parallel arrays, where
 * the null after the last name ends both scans.
 */
#include "scene/ECullingTypes.h"

#include <cstring>

namespace strova {
namespace scene {

const char* const ECullingNames[] = {"false", "box", "frustum_box", "frustum_sphere", "frustum_box_3", nullptr};
// Has no end marker of its own, so it needs one value for every name before the null.
const int ECullingValues[] = {ECT_OFF, ECT_BOX, ECT_FRUSTUM_BOX, ECT_FRUSTUM_SPHERE, ECT_FRUSTUM_BOX_3};

const char* cullingTypeName(int value) {
  for (int i = 0; ECullingNames[i]; ++i)
    if (ECullingValues[i] == value) return ECullingNames[i];
  return ECullingNames[0];
}

E_CULLING_TYPE cullingTypeFromName(const char* name) {
  if (!name) return ECT_OFF;
  for (int i = 0; ECullingNames[i]; ++i)
    if (std::strcmp(ECullingNames[i], name) == 0) return static_cast<E_CULLING_TYPE>(ECullingValues[i]);
  return ECT_OFF;
}

}  // namespace scene
}  // namespace strova
