#include "kestrbase/seam/WaitingNeighbour.h"
#include "swfcore/shape_character_def.h"

namespace swfcore {

// The streaming tessellators that these feed are not in the player yet: nothing is fed.
void shape_character_def::tesselate(float, tesselate::trapezoid_accepter*) const {
  kestr::reportWaiting("streaming trapezoid tessellator", "shape_character_def::tesselate");
}

void shape_character_def::tesselate_new(float, tesselate_new::mesh_accepter*) const {
  kestr::reportWaiting("streaming triangle-list tessellator", "shape_character_def::tesselate_new");
}

}  // namespace swfcore
