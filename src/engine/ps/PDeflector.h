// Deflector: a bounded plane through the node's origin with normal Z, width along the X
// row and length along the Y row, scaled by the node. A particle whose step (velocity *
// dt) crosses the rectangle within the step bounces: its normal speed is reversed and
// scaled by the bounce (varied by a draw of the system's PSRandom), its tangential part is
// kept as far as friction allows (GetFrictionCoefficient), chaos turns the result by up to
// 90 * chaos degrees in each coordinate plane (kept in front of the plane), and the
// plane's own motion since the previous step is added by the inherited-velocity share.
// The particle is then placed 0.3 units in front of the plane, whichever side it came
// from.
//
// The law keeps the transformation of the previous step: the one the node had when the
// law was made, then the one of each apply.
//
//   PDeflector law(&block);                     // block.Transformation -> the node's matrix
//   law.apply(particles, particles + count, dt, system->getPRand());
#pragma once

#include <cmath>

#include "core/CMatrix4.h"
#include "core/vector3d.h"
#include "ps/GetFrictionCoefficient.h"
#include "ps/PSRandom.h"

namespace strova {
namespace ps {

// A deflector force node's block: its absolute transformation, then its parameters.
struct SDeflectorBlock {
  const core::CMatrix4<float>* Transformation;
  float Bounce;
  float Variation;
  float Chaos;
  float Friction;
  float InheritVelocity;
  float Width;
  float Length;
};

// Turns the coordinates (a, b) of a vector by degrees about the origin of their plane
// (cosine and sine in double precision).
inline void rotateInPlane(float& a, float& b, double degrees) {
  const double radians = degrees * (3.14159265358979323846 / 180.0);
  const double c = std::cos(radians), s = std::sin(radians);
  const double a0 = a, b0 = b;
  a = static_cast<float>(c * a0 - s * b0);
  b = static_cast<float>(s * a0 + c * b0);
}

class PDeflector {
 public:
  explicit PDeflector(const SDeflectorBlock* block) : Block(block), Previous(*block->Transformation) {}

  template <typename P>
  void apply(P* first, P* last, float dt, PSRandom& random) {
    const core::CMatrix4<float>& m = *Block->Transformation;
    const core::vector3df x(m[0], m[1], m[2]), y(m[4], m[5], m[6]), origin(m[12], m[13], m[14]);
    core::vector3df n(m[8], m[9], m[10]);
    n.normalize();
    // The half extents are world lengths, so the hit point is measured along the unit
    // axes; its plane coordinates (u, v) then lie in [-1, 1] on the rectangle whatever
    // the node's scale.
    const float halfWidth = 0.5f * Block->Width * x.getLength();
    const float halfLength = 0.5f * Block->Length * y.getLength();
    core::vector3df ux = x, uy = y;
    ux.normalize();
    uy.normalize();
    const core::vector3df previousX(Previous[0], Previous[1], Previous[2]),
        previousY(Previous[4], Previous[5], Previous[6]), previousOrigin(Previous[12], Previous[13], Previous[14]);
    const float bounce = Block->Bounce, spread = Block->Bounce * Block->Variation;
    for (P* p = first; p != last; ++p) {
      core::vector3df v = p->Velocity;
      const core::vector3df step = v * dt;
      const float across = step.dotProduct(n);
      if (across == 0) continue;
      const float t = (origin - p->Position).dotProduct(n) / across;
      if (!(t > 0 && t <= 1)) continue;
      const core::vector3df hit = p->Position + step * t;
      const core::vector3df local = hit - origin;
      const float pv = local.dotProduct(-uy) / halfLength;
      const float pu = local.dotProduct(ux) / halfWidth;
      if (!(pv >= -1 && pv <= 1 && pu >= -1 && pu <= 1)) continue;

      float k = bounce;
      if (spread != 0) k = k + spread * (random.Randf() - 0.5f);
      const float normalSpeed = v.dotProduct(n);
      const core::vector3df tangential = v - n * normalSpeed;
      const float s = -normalSpeed * k;
      const float c = GetFrictionCoefficient(Block->Friction, s, tangential.getLength(), (1 - t) * dt);
      v = tangential * c + n * s;

      if (Block->Chaos > 0) {
        const float degrees = 180.0f * Block->Chaos;
        const float r1 = random.Randf();
        rotateInPlane(v.X, v.Y, (r1 - 0.5f) * degrees);
        const float r2 = random.Randf();
        rotateInPlane(v.Y, v.Z, (r2 - 0.5f) * degrees);
        const float r3 = random.Randf();
        rotateInPlane(v.X, v.Z, (r3 - 0.5f) * degrees);
        const float facing = v.dotProduct(n);
        if (facing < 0) v -= n * (2 * facing);
      }

      if (Block->InheritVelocity > 0) {
        // The same plane coordinates on the previous step's plane.
        const core::vector3df was = previousOrigin + (-previousY) * (pv * 0.5f * Block->Length) +
                                    previousX * (pu * 0.5f * Block->Width);
        v += (hit - was) * Block->InheritVelocity;
      }

      p->Velocity = v;
      p->Position = hit + n * 0.3f;
    }
    Previous = m;
  }

  const SDeflectorBlock* getBlock() const { return Block; }
  const core::CMatrix4<float>& getPreviousTransformation() const { return Previous; }

 private:
  const SDeflectorBlock* Block;
  core::CMatrix4<float> Previous;
};

}  // namespace ps
}  // namespace strova
