// What a shape offers the streaming tessellators: the whole outline fed path by path and
// edge by edge to an accepter that the caller supplies.
#pragma once

namespace swfcore {
namespace tesselate {
class trapezoid_accepter;
}
namespace tesselate_new {
class mesh_accepter;
}

namespace tesselate {

class tesselating_shape {
 public:
  virtual ~tesselating_shape() {}
  virtual void tesselate(float error_tolerance, trapezoid_accepter* accepter) const = 0;
  virtual void tesselate_new(float error_tolerance, tesselate_new::mesh_accepter* accepter) const = 0;
};

}  // namespace tesselate
}  // namespace swfcore
