// The collision manager's tests that take whole cars: the crashed car's floor and wall
// tests, the hard-hit speed change, car against car, and the heading angle. They sit with
// the car's physics because they read and move the car's body.
#include <cmath>

#include "game/collision/CCollisionManager.h"
#include "game/physics/PhysicCar.h"

using strova::core::line3df;
using strova::core::vector3df;

namespace {

const float PI_F = 3.1415927f;

// Ry (ry) . Rx (rx) . Rz (rz) . v + position: about z first, then x, then y.
vector3df crashToWorld(const vector3df& v, const vector3df& angles, const vector3df& position) {
  const float cx = std::cos(angles.X), sx = std::sin(angles.X);
  const float cy = std::cos(angles.Y), sy = std::sin(angles.Y);
  const float cz = std::cos(angles.Z), sz = std::sin(angles.Z);
  vector3df p(v.X * cz - v.Y * sz, v.X * sz + v.Y * cz, v.Z);
  // Every argument is worked out from the old p before set stores the result, so a turn never
  // mixes old and new components.
  p.set(p.X, p.Y * cx - p.Z * sx, p.Y * sx + p.Z * cx);
  p.set(p.X * cy + p.Z * sy, p.Y, -p.X * sy + p.Z * cy);
  return p + position;
}

// A vector with no horizontal part comes back as zero instead of being divided by a zero length,
// and the atan2 calls fed from it then yield 0.
vector3df flatUnit(const vector3df& v) {
  vector3df f(v.X, 0, v.Z);
  if (f.getLength() != 0) f.normalize();
  return f;
}

float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// Moves both shapes by their pushes and tests the walls, a first and only when it finds
// nothing b; the sum of both wall corrections (x and z), or zero. The shapes are put back.
vector3df SharedWallCorrection(CCollisionManager& manager, CCollidable& ca, CCollidable& cb, const vector3df& pa,
                               const vector3df& pb) {
  const vector3df savedA = ca.m_center, savedB = cb.m_center;
  ca.m_center += pa;
  cb.m_center += pb;
  ca.m_dirtyFlags |= CCollidable::DIRTY_POSITION;
  cb.m_dirtyFlags |= CCollidable::DIRTY_POSITION;
  CCollisionResult scratchA = CCollisionResult(), scratchB = CCollisionResult();
  bool walls = manager.TestWallHybrid(ca, scratchA, true);
  if (!walls) walls = manager.TestWallHybrid(cb, scratchB, true);
  vector3df w(0, 0, 0);
  if (walls) {
    // A wall test corrects a shape by moving its centre, so the correction is read back as the
    // distance from the pushed position: with savedA.X 10 and pa.X 2, a centre left at 12.3 gives
    // 0.3.
    w = (ca.m_center - (savedA + pa)) + (cb.m_center - (savedB + pb));
    w.Y = 0;
  }
  ca.m_center = savedA;
  cb.m_center = savedB;
  ca.m_dirtyFlags |= CCollidable::DIRTY_POSITION;
  cb.m_dirtyFlags |= CCollidable::DIRTY_POSITION;
  // Without this the collision bodies would still describe the trial position.
  ca.ComputeCollisionBody();
  cb.ComputeCollisionBody();
  return w;
}

}  // namespace

bool CCollisionManager::TestFloorWithRot(PhysicCar& car) {
  CCollidable& c = car.m_collidable;
  const float wp = c.m_wheelSidePos, wn = c.m_wheelSideNeg, wf = c.m_wheelFront, wb = c.m_wheelBack;
  const vector3df corners[4] = {vector3df(-wp, 0, wf), vector3df(wn, 0, wf), vector3df(wn, 0, -wb),
                                vector3df(-wp, 0, -wb)};
  const float top = (c.m_box.MaxEdge.Y - c.m_box.MinEdge.Y) / 4;
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    // One floor found answers the test: the rays after it are not cast.
    if (!any) {
      // Both ends turn with the car: with a box 160 high the ray runs from 40 above the wheel
      // plane to 10 below it, and on an overturned car it points up in the world.
      line3df segment(crashToWorld(vector3df(corners[i].X, top, corners[i].Z), car.m_rotation, car.m_position),
                      crashToWorld(vector3df(corners[i].X, -10, corners[i].Z), car.m_rotation, car.m_position));
      vector3df scratch;
      TriangleSection section = TriangleSection();
      any = TestFloorRay(segment, scratch, false, &section, false);
    }
    // No height is computed, so the floor record stays empty.
    c.m_floorGroups[i] = 0;
    c.m_floorColors[i].set(0, 0, 0);
    c.m_floorNavLines[i] = 0;
  }
  const int diagonals[2][2] = {{0, 2}, {1, 3}};
  // The diagonals lie in the wheel plane and can meet ground that cuts through it between the
  // corners, which the corner rays miss.
  for (const auto& d : diagonals) {
    if (any) break;
    line3df segment(crashToWorld(corners[d[0]], car.m_rotation, car.m_position),
                    crashToWorld(corners[d[1]], car.m_rotation, car.m_position));
    vector3df scratch;
    TriangleSection section = TriangleSection();
    if (TestFloorRay(segment, scratch, false, &section, false)) any = true;
  }
  return any;
}

void CCollisionManager::UpdateCrashCollisions(PhysicCar& car, CCollisionResult& result, bool& onFloor, bool& onWall) {
  onFloor = TestFloorWithRot(car);
  int count = 0;
  GetWallCollisionTriangles(m_wallTriangles, MAX_WALL_TRIANGLES, count, car.m_collidable.m_box, nullptr);
  onWall = TestMesh(m_wallTriangles, count, car.m_collidable, result, false, 1);
}

// Scales the velocity by the speed difference relative to the car's own speed. At speed 100 with a
// difference of 20, f is 0.11, so the factor is 1.11 below 25 degrees and 0.89 above 155; in
// between, f is ignored and the loss is 5 percent per second of step time.
void CCollisionManager::BigHit(PhysicCar* car, float angleDegrees, float speedDifference) {
  const float a = std::fabs(angleDegrees);
  const float s = car->GetCurrentSpeed(false);
  if (s <= 1) return;
  float f = speedDifference / s * 0.55f;
  if (speedDifference > 25) {
    // While the timer runs f is 0, so a contact that lasts several steps does not apply the large
    // change again at each one.
    if (car->m_hardHitTimerMs <= 0)
      car->m_hardHitTimerMs = 500;
    else
      f = 0;
  }
  float factor;
  if (a < 25)
    factor = 1 + f;
  else if (a > 155)
    factor = 1 - f;
  else
    factor = 1 - 0.05f * car->m_stepSeconds;
  car->m_localVelocity *= factor;
}

bool CCollisionManager::CollideCars(PhysicCar* a, PhysicCar* b) {
  a->ComputeCollisionBody();
  b->ComputeCollisionBody();
  CCollisionBody& bodyA = a->m_collisionBody;
  CCollisionBody& bodyB = b->m_collisionBody;
  if (!TestSpheres(bodyA.m_center, bodyA.m_radius, bodyB.m_center, bodyB.m_radius)) return false;
  const float massA = a->m_attributes[CarAttributes::MASS], massB = b->m_attributes[CarAttributes::MASS];
  const float shareA = massA / (massA + massB);
  const float shareB = 1 - shareA;
  // The collision bodies hold x and z with the opposite sign to the positions, so a car going from
  // x 10 to 12 reports a move of -2. The pushes come back in that frame too, hence their negation
  // below.
  auto move = [](const PhysicCar* car) {
    return vector3df(car->m_previousPosition.X - car->m_position.X, car->m_position.Y - car->m_previousPosition.Y,
                     car->m_previousPosition.Z - car->m_position.Z);
  };
  vector3df pushA, pushB, contact, normal;
  int sideA = 0, sideB = 0;
  if (!CollideBodies(bodyA, move(a), shareA, bodyB, move(b), shareB, pushA, pushB, contact, sideA, sideB, normal))
    return false;
  vector3df pa(-pushA.X, 0, -pushA.Z), pb(-pushB.X, 0, -pushB.Z);

  // Both cars moved apart must stay out of the walls: one wall correction moves both.
  CCollidable& ca = a->m_collidable;
  CCollidable& cb = b->m_collidable;
  const vector3df w = SharedWallCorrection(*this, ca, cb, pa, pb);
  // The same w goes to both cars, which keeps the separation just found between them.
  pa += w;
  pb += w;

  // Own side in the low bits, the other car's four bits higher: sides 1 and 2 give a 0x21 and b
  // 0x12.
  a->m_collisionFlags |= static_cast<uint32_t>(sideA | (sideB << 4));
  b->m_collisionFlags |= static_cast<uint32_t>(sideB | (sideA << 4));
  a->SetPhysicPosition(a->m_position + pa);
  b->SetPhysicPosition(b->m_position + pb);

  const vector3df fa = flatUnit(ca.m_axisForward), fb = flatUnit(cb.m_axisForward);
  // Adding the position subtracts the car's centre in the mirrored frame, leaving the direction
  // from the car to the contact.
  const vector3df ua = flatUnit(vector3df(contact.X + a->m_position.X, 0, contact.Z + a->m_position.Z));
  const vector3df ub = flatUnit(vector3df(contact.X + b->m_position.X, 0, contact.Z + b->m_position.Z));
  // Signed angle between the forward axis and the contact: forward (0, 0, 1) with contact (1, 0,
  // 0) gives -pi/2.
  const float angleA = std::atan2(ua.Z * fa.X - ua.X * fa.Z, ua.X * fa.X + ua.Z * fa.Z);
  const float angleB = std::atan2(ub.Z * fb.X - ub.X * fb.Z, ub.X * fb.X + ub.Z * fb.Z);
  // Rounding can carry the dot product just past 1, where acos would return NaN.
  const float heading = std::acos(clampf(fa.X * fb.X + fa.Z * fb.Z, -1, 1));
  const float dv = std::fabs(a->GetCurrentSpeed(false) - b->GetCurrentSpeed(false));

  const bool shieldedA = a->IsInvincibleVSOtherCar(b) || a->GetNitroLevel(false) == 2;
  const bool shieldedB = b->IsInvincibleVSOtherCar(a) || b->GetNitroLevel(false) == 2;
  // Both crash states are read before NoteCarImpact runs, so what it changes in a cannot alter how
  // b is treated in this call.
  const bool crashingA = a->m_crashType != 0 || (a->m_collisionFlags & PhysicCar::COLLISION_CRASH_ENDED);
  const bool crashingB = b->m_crashType != 0 || (b->m_collisionFlags & PhysicCar::COLLISION_CRASH_ENDED);
  if (!crashingA && !shieldedA && !a->IsTrafficCar() && !crashingB) BigHit(a, angleA * 180 / PI_F, dv);
  if (!crashingB && !shieldedB && !b->IsTrafficCar() && !crashingA) BigHit(b, angleB * 180 / PI_F, dv);

  vector3df va = a->ComputePhysicDisplacementOneSecond(1), vb = b->ComputePhysicDisplacementOneSecond(1);
  va.Y = vb.Y = 0;
  const vector3df r = vb - va;
  vector3df n = r;
  if (n.getLength() != 0) n.normalize();
  const float sa = std::fabs(n.dotProduct(va)), sb = std::fabs(n.dotProduct(vb));
  // Each car's share follows its speed along the line of relative motion: velocities of 30 and 10
  // on one axis give 0.75 and 0.25. A standing car still takes 0.2, and equal velocities leave n
  // zero and split the impact evenly.
  const float impactA = sa + sb > 0.1f ? clampf(sa / (sa + sb), 0.2f, 0.8f) : 0.5f;
  const float impactB = 1 - impactA;
  if (!shieldedA && !crashingB) a->NoteCarImpact(impactA, r, angleA, heading, b);
  if (shieldedB || crashingA) return true;
  b->NoteCarImpact(impactB, -r, angleB, heading, a);
  return true;
}

// Measured from the car's backward direction and wrapped to run from 0 to 2 pi: with backward at
// (0, 0, -1), direction (1, 0, 0) gives pi/2 and (-1, 0, 0) gives 3 pi/2.
float CCollisionManager::GetLocalCarAngle(const vector3df& direction, PhysicCar& car) {
  const vector3df f = flatUnit(car.GetLocalToWorldVec(vector3df(0, 0, -1)));
  const vector3df w = flatUnit(direction);
  float angle = std::atan2(f.X * w.Z - f.Z * w.X, f.X * w.X + f.Z * w.Z);
  if (angle < 0) angle += 2 * PI_F;
  return angle;
}
