// The pull that gravity and wind share: a direction and a strength per particle, from the
// force node's transformation. A planar pull (type 0) points along the node's Z row
// everywhere; any other type pulls towards the node's origin. With a decay above 0 the
// strength falls off exponentially with the distance from the plane or from the origin.
//
//   const PPull pull(*block.Transformation, block.Type, block.Strength, block.Decay);
//   core::vector3df d;
//   const float a = pull.at(particle.Position, d);   // velocity change = d * (a * dt)
#pragma once

#include <cmath>
#include <cstdint>

#include "core/CMatrix4.h"
#include "core/vector3d.h"

namespace strova {
namespace ps {

class PPull {
 public:
  static const int32_t Planar = 0;

  PPull(const core::CMatrix4<float>& transformation, int32_t type, float strength, float decay)
      : Origin(transformation[12], transformation[13], transformation[14]),
        Normal(transformation[8], transformation[9], transformation[10]),
        IsPlanar(type == Planar),
        Base(1000.0f * strength),
        Decay(decay) {
    Normal.normalize();
  }

  // The direction at position (zero at the origin of a point pull) and the strength there.
  float at(const core::vector3df& position, core::vector3df& direction) const {
    float distance;
    if (IsPlanar) {
      direction = Normal;
      distance = std::fabs((position - Origin).dotProduct(Normal));
    } else {
      direction = Origin - position;
      distance = direction.getLength();
      direction.normalize();
    }
    return Decay > 0 ? Base * std::exp(-Decay * distance) : Base;
  }

 private:
  core::vector3df Origin;
  core::vector3df Normal;
  bool IsPlanar;
  float Base;
  float Decay;
};

}  // namespace ps
}  // namespace strova
