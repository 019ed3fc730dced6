// Hands out the triangles of some geometry for collision and picking: all of them, those
// near a box, or those a segment crosses, in world space (or through a further matrix the
// caller gives, applied after the node's). Scene nodes carry one; the collision manager
// queries it.
//
// Every query writes at most arraySize triangles, stores the number written in outCount
// and also returns it.
#pragma once

#include "IReferenceCounted.h"
#include "core/CMatrix4.h"
#include "core/aabbox3d.h"
#include "core/line3d.h"
#include "core/triangle3d.h"

namespace strova {
namespace scene {

class ITriangleSelector : public virtual IReferenceCounted {
 public:
  ~ITriangleSelector() override {}

  virtual int getTriangleCount() const = 0;
  virtual int getTriangles(core::triangle3df* triangles, int arraySize, int& outCount,
                           const core::CMatrix4<float>* transform) const = 0;
  virtual int getTriangles(core::triangle3df* triangles, int arraySize, int& outCount, const core::aabbox3df& box,
                           const core::CMatrix4<float>* transform) const = 0;
  virtual int getTriangles(core::triangle3df* triangles, int arraySize, int& outCount, const core::line3df& line,
                           const core::CMatrix4<float>* transform) const = 0;
};

}  // namespace scene
}  // namespace strova
