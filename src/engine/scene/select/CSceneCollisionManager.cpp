/*
 * Finds where a segment first hits a selector's triangles, where a moving ellipsoid ends after
 * sliding along them, and which node's bounding box a ray picks. For the ellipsoid, positions are
 * divided by its radii so that it becomes a unit sphere; collideWithWorld fetches triangles in
 * that space, testTriangleIntersection records the nearest contact in the shared SCollisionData,
 * and the remaining motion recurses along the contact plane. Picking turns a pixel or a camera
 * into a ray and walks the node tree with it. Both triangle searches reuse the member array
 * Triangles, so results are copied out of it before another search overwrites them.
 */
#include "scene/select/CSceneCollisionManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "scene/ITriangleSelector.h"
#include "video/IRenderTarget.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace scene {

namespace {

core::aabbox3df boxOf(const core::line3df& segment) {
  core::aabbox3df box(segment.start);
  box.addInternalPoint(segment.end);
  return box;
}

bool allOutside(const core::triangle3df& t, const core::aabbox3df& box) {
  // The comparisons are strict, so a triangle that touches a face is not outside. A false result
  // does not prove an overlap: a slanted triangle can pass a corner of the box without lying
  // beyond one single face.
  const core::vector3df& mn = box.MinEdge;
  const core::vector3df& mx = box.MaxEdge;
  return (t.pointA.X < mn.X && t.pointB.X < mn.X && t.pointC.X < mn.X) ||
         (t.pointA.Y < mn.Y && t.pointB.Y < mn.Y && t.pointC.Y < mn.Y) ||
         (t.pointA.Z < mn.Z && t.pointB.Z < mn.Z && t.pointC.Z < mn.Z) ||
         (t.pointA.X > mx.X && t.pointB.X > mx.X && t.pointC.X > mx.X) ||
         (t.pointA.Y > mx.Y && t.pointB.Y > mx.Y && t.pointC.Y > mx.Y) ||
         (t.pointA.Z > mx.Z && t.pointB.Z > mx.Z && t.pointC.Z > mx.Z);
}

core::vector3df normalizedUnlessZero(core::vector3df v) {
  // A zero vector stays zero instead of being divided by its length. Callers use this for motions
  // of no length and for triangles without area.
  if (v.getLengthSQ() != 0) v.normalize();
  return v;
}

// The sign bit of a float, as the inside test reads it.
bool signBit(float value) { return std::signbit(value); }

// The plane contact lies inside the triangle (barycentric test on the sign bits).
bool isPointInsideTriangle(const core::vector3df& point, const core::vector3df& p1, const core::vector3df& p2,
                           const core::vector3df& p3) {
  const core::vector3df e1 = p2 - p1;
  const core::vector3df e2 = p3 - p1;
  const core::vector3df w = point - p1;
  const float a = e1.dotProduct(e1);
  const float b = e1.dotProduct(e2);
  const float c = e2.dotProduct(e2);
  const float d = w.dotProduct(e1);
  const float e = w.dotProduct(e2);
  // x and y are the weights of p2 and p3, both scaled by a * c - b * b, which saves the division.
  // For p1 at the origin, unit legs and a point at (0.25, 0.25), x and y are 0.25 and z is -0.5,
  // so the point is inside.
  const float x = d * c - e * b;
  const float y = e * a - d * b;
  const float z = x + y - (a * c - b * b);
  // A zero counts by its sign bit: a point on the edge from p2 to p3 has z = +0 and is outside,
  // while x or y of +0 is still inside.
  return signBit(z) && !signBit(x) && !signBit(y);
}

}  // namespace

CSceneCollisionManager::CSceneCollisionManager(CSceneManager* sceneManager, video::IVideoDriver* driver)
    : SceneManager(sceneManager), Driver(driver) {
  // The driver is held by a reference count, paired with the drop in the destructor. A null driver
  // is allowed, and the screen conversions test for it.
  if (Driver) Driver->grab();
}

CSceneCollisionManager::~CSceneCollisionManager() {
  if (Driver) Driver->drop();
}

bool CSceneCollisionManager::getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector,
                                               core::vector3df& outIntersection, core::triangle3df& outTriangle) {
  if (!selector) return false;
  const int total = selector->getTriangleCount();
  if (total <= 0) return false;
  // The array grows here but does not shrink, so it may hold leftovers of an earlier search behind
  // the first count entries.
  if (Triangles.size() < static_cast<size_t>(total)) Triangles.resize(static_cast<size_t>(total));

  const core::aabbox3df box = boxOf(ray);
  int count = 0;
  selector->getTriangles(Triangles.data(), total, count, box, nullptr);
  // The count is clamped to the room that was offered, so the loop stays within the array.
  count = std::min(std::max(count, 0), total);

  const core::vector3df direction = normalizedUnlessZero(ray.getVector());
  const float lengthSQ = ray.getLengthSQ();
  // The nearest distance is held squared, as are the distances compared with it.
  float nearest = FLT_MAX;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    const core::triangle3df& triangle = Triangles[static_cast<size_t>(i)];
    if (allOutside(triangle, box)) continue;
    // Skip triangles wholly farther than the nearest hit so far.
    if (triangle.pointA.getDistanceFromSQ(ray.start) >= nearest &&
        triangle.pointB.getDistanceFromSQ(ray.start) >= nearest &&
        triangle.pointC.getDistanceFromSQ(ray.start) >= nearest)
      continue;
    core::vector3df hit;
    if (!triangle.getIntersectionWithLineSegment(ray, lengthSQ, direction, box, hit)) continue;
    const float distance = hit.getDistanceFromSQ(ray.start);
    // On equal distances the earlier triangle stays. The outputs are written here alone, so they
    // keep the caller's values when nothing is hit.
    if (distance < nearest) {
      nearest = distance;
      outIntersection = hit;
      outTriangle = triangle;
      found = true;
    }
  }
  return found;
}

core::vector3df CSceneCollisionManager::getCollisionResultPosition(
    ITriangleSelector* selector, const core::vector3df& ellipsoidPosition, const core::vector3df& ellipsoidRadius,
    const core::vector3df& ellipsoidDirectionAndSpeed, core::triangle3df& triout, bool& outFalling, float slidingSpeed,
    const core::vector3df& gravityDirectionAndSpeed) {
  // A zero radius would be a divisor later. This exit returns the position unchanged and leaves
  // triout and outFalling as the caller set them.
  if (!selector || ellipsoidRadius.X == 0 || ellipsoidRadius.Y == 0 || ellipsoidRadius.Z == 0) return ellipsoidPosition;
  return collideEllipsoidWithWorld(selector, ellipsoidPosition, ellipsoidRadius, ellipsoidDirectionAndSpeed,
                                   slidingSpeed, gravityDirectionAndSpeed, triout, outFalling);
}

core::vector3df CSceneCollisionManager::collideEllipsoidWithWorld(ITriangleSelector* selector,
                                                                  const core::vector3df& position,
                                                                  const core::vector3df& radius,
                                                                  const core::vector3df& velocity, float slidingSpeed,
                                                                  const core::vector3df& gravity,
                                                                  core::triangle3df& triout, bool& outFalling) {
  if (!selector || radius.X == 0 || radius.Y == 0 || radius.Z == 0) return position;

  SCollisionData data;
  data.eRadius = radius;
  data.R3Velocity = velocity;
  data.R3Position = position;
  data.slidingSpeed = slidingSpeed;
  data.selector = selector;
  data.nearestDistance = FLT_MAX;
  data.triangleHits = 0;

  // Dividing by the radii turns the ellipsoid into a sphere of radius 1: with radii (2, 4, 2) the
  // position (10, 8, 6) becomes (5, 2, 3).
  const core::vector3df eSpacePosition(position.X / radius.X, position.Y / radius.Y, position.Z / radius.Z);
  const core::vector3df eSpaceVelocity(velocity.X / radius.X, velocity.Y / radius.Y, velocity.Z / radius.Z);
  core::vector3df finalPos = collideWithWorld(0, data, eSpacePosition, eSpaceVelocity);

  // Without gravity there is no second pass, and the result is reported as not falling.
  outFalling = false;
  if (gravity.X != 0 || gravity.Y != 0 || gravity.Z != 0) {
    // The second pass builds its search box from these world values, so they must follow the first
    // pass; otherwise the triangles would be fetched around the old start.
    data.R3Position = core::vector3df(finalPos.X * radius.X, finalPos.Y * radius.Y, finalPos.Z * radius.Z);
    data.R3Velocity = gravity;
    // Clearing the count makes the falling test below depend on the gravity pass alone.
    data.triangleHits = 0;
    const core::vector3df eSpaceGravity(gravity.X / radius.X, gravity.Y / radius.Y, gravity.Z / radius.Z);
    finalPos = collideWithWorld(0, data, finalPos, eSpaceGravity);
    outFalling = data.triangleHits == 0;
  }

  // With gravity this is the count of the second pass, so triout stays as it was when gravity met
  // nothing, even if the first pass slid along a wall.
  if (data.triangleHits) {
    triout = data.intersectionTriangle;
    // The stored triangle is in ellipsoid space and is multiplied back by the radii, as the
    // returned position is.
    triout.pointA.set(triout.pointA.X * radius.X, triout.pointA.Y * radius.Y, triout.pointA.Z * radius.Z);
    triout.pointB.set(triout.pointB.X * radius.X, triout.pointB.Y * radius.Y, triout.pointB.Z * radius.Z);
    triout.pointC.set(triout.pointC.X * radius.X, triout.pointC.Y * radius.Y, triout.pointC.Z * radius.Z);
  }
  return core::vector3df(finalPos.X * radius.X, finalPos.Y * radius.Y, finalPos.Z * radius.Z);
}

core::vector3df CSceneCollisionManager::collideWithWorld(int recursionDepth, SCollisionData& colData,
                                                         core::vector3df pos, core::vector3df vel) {
  // slidingSpeed acts as a gap kept before the surface, measured in ellipsoid space: 0.01 with a
  // radius of 50 is half a world unit along that axis. It also ends slides that have become
  // shorter than it.
  const float veryCloseDistance = colData.slidingSpeed;
  // Ends a sphere that keeps bouncing between planes in a corner: after depths 0 to 5 the position
  // reached so far is returned and the remaining motion is dropped.
  if (recursionDepth >= 6) return pos;

  colData.velocity = vel;
  colData.normalizedVelocity = normalizedUnlessZero(vel);
  colData.basePoint = pos;
  // The contact is cleared for each step, since one left from the step before could beat the new
  // ones. triangleHits is not cleared, because it counts over the whole pass.
  colData.foundCollision = false;
  colData.nearestDistance = FLT_MAX;

  // The motion's box in world units, widened by the radii; the same for every step of a pass.
  core::aabbox3df box(colData.R3Position);
  box.addInternalPoint(colData.R3Position + colData.R3Velocity);
  box.MinEdge -= colData.eRadius;
  box.MaxEdge += colData.eRadius;

  const int total = colData.selector->getTriangleCount();
  Triangles.resize(total > 0 ? static_cast<size_t>(total) : 0);
  int count = 0;
  if (total > 0) {
    // Triangles come back in ellipsoid space.
    core::CMatrix4<float> scale(1.0f / colData.eRadius.X, 0, 0, 0, 0, 1.0f / colData.eRadius.Y, 0, 0, 0, 0,
                                1.0f / colData.eRadius.Z, 0, 0, 0, 0, 1, false);
    // The box is passed in world units although the scale matrix turns the returned triangles into
    // ellipsoid space.
    colData.selector->getTriangles(Triangles.data(), total, count, box, &scale);
    count = std::min(std::max(count, 0), total);
  }
  for (int i = 0; i < count; ++i) testTriangleIntersection(&colData, Triangles[static_cast<size_t>(i)]);

  // A free path takes the whole motion and ends the recursion.
  if (!colData.foundCollision) return pos + vel;

  const core::vector3df destinationPoint = pos + vel;
  core::vector3df newBasePoint = pos;
  if (colData.nearestDistance >= veryCloseDistance) {
    // The sphere stops short of the contact by the gap: a contact at 0.5 with a gap of 0.01 moves
    // it by 0.49. If the contact is nearer than the gap, the sphere stays at pos.
    core::vector3df v = colData.normalizedVelocity * (colData.nearestDistance - veryCloseDistance);
    newBasePoint = colData.basePoint + v;
    v.normalize();
    // The contact point moves back by the same gap as the sphere, so the direction between them
    // remains the one at the moment of touching, and the slide plane gets the right slope.
    colData.intersectionPoint -= v * veryCloseDistance;
  }

  // Slide along the plane through the contact, facing the sphere's centre.
  const core::vector3df slidePlaneOrigin = colData.intersectionPoint;
  // The normal runs from the contact to the centre and is not taken from the triangle, so contacts
  // on edges and vertices also give a plane to slide on.
  const core::vector3df slidePlaneNormal = normalizedUnlessZero(newBasePoint - colData.intersectionPoint);
  const core::plane3df slidingPlane(slidePlaneOrigin, slidePlaneNormal);
  // Takes away the part of the motion that goes through the plane: for a plane y = 0 facing up,
  // the destination (3, -2, 0) has distance -2 and becomes (3, 0, 0).
  const core::vector3df newDestinationPoint =
      destinationPoint - slidePlaneNormal * slidingPlane.getDistanceTo(destinationPoint);
  const core::vector3df newVelocityVector = newDestinationPoint - colData.intersectionPoint;

  if (newVelocityVector.getLength() < veryCloseDistance) return newBasePoint;
  return collideWithWorld(recursionDepth + 1, colData, newBasePoint, newVelocityVector);
}

// Gives the smallest solution of a*t^2 + b*t + c = 0 strictly between 0 and maxR, and writes root
// when it returns true. For a = 4, b = -4, c = 0.75 the solutions are 0.25 and 0.75, and 0.25 is
// returned if maxR is 1.
bool CSceneCollisionManager::getLowestRoot(float a, float b, float c, float maxR, float* root) {
  const float determinant = b * b - 4.0f * a * c;
  if (determinant < 0.0f) return false;
  const float sqrtD = std::sqrt(determinant);
  // An a of 0 gives infinities or NaN here, which fail both range tests, so the result is false.
  float r1 = (-b - sqrtD) / (2 * a);
  float r2 = (-b + sqrtD) / (2 * a);
  // A negative a, as the edge test passes, yields the larger root first; without the swap the
  // later time could be taken.
  if (r1 > r2) std::swap(r1, r2);
  if (r1 > 0 && r1 < maxR) {
    *root = r1;
    return true;
  }
  if (r2 > 0 && r2 < maxR) {
    *root = r2;
    return true;
  }
  return false;
}

// Sweeps the unit sphere along the step's velocity against one triangle, with t as the fraction of
// that velocity covered at contact. The face is tried first, then vertices and edges, and a
// contact nearer than the recorded one replaces it in colData.
void CSceneCollisionManager::testTriangleIntersection(SCollisionData* colData, const core::triangle3df& triangle) {
  const core::vector3df& p1 = triangle.pointA;
  const core::vector3df& p2 = triangle.pointB;
  const core::vector3df& p3 = triangle.pointC;
  // The winding decides which side is solid: with p1 at the origin, p2 on +X and p3 on +Y the
  // normal is -Z, so a motion toward +Z can hit the triangle. A triangle without area keeps a zero
  // normal and goes on to the vertex and edge tests.
  const core::vector3df normal = normalizedUnlessZero((p3 - p1).crossProduct(p2 - p1));
  // Only planes that face the motion count.
  if (!(normal.dotProduct(colData->normalizedVelocity) <= 0.0f)) return;

  const core::vector3df& velocity = colData->velocity;
  const core::vector3df& base = colData->basePoint;
  const core::plane3df plane(p1, normal);
  const float signedDistance = plane.getDistanceTo(base);
  const float normalDotVelocity = normal.dotProduct(velocity);

  bool found = false;
  float t = 1.0f;
  core::vector3df collisionPoint;
  bool embedded = false;
  // Motion parallel to the plane would divide by almost zero below. The distance then stays the
  // same, and at 1 or more the unit sphere cannot reach the plane.
  if (std::fabs(normalDotVelocity) <= 0.000001f) {
    if (std::fabs(signedDistance) >= 1.0f) return;
    embedded = true;  // the sphere sits in the plane: only vertices and edges can touch
  } else {
    // These are the times at which the sphere touches the plane on either side. For a distance of
    // 3 and a speed of -4 along the normal they are 1 and 0.5, sorted to 0.5 and 1, so the touch
    // begins halfway through the step.
    float t0 = (-1.0f - signedDistance) / normalDotVelocity;
    float t1 = (1.0f - signedDistance) / normalDotVelocity;
    if (t0 > t1) std::swap(t0, t1);
    // Contact that lies entirely after the step or before it is no hit.
    if (t0 > 1.0f || t1 < 0.0f) return;
    // A sphere that already cuts the plane has a negative first time, which becomes 0: the contact
    // is at the start.
    t0 = std::min(std::max(t0, 0.0f), 1.0f);
    // The sphere's point closest to the plane is one radius against the normal from the centre;
    // moved on by t0 it is the contact with the plane.
    const core::vector3df planeIntersectionPoint = base - normal + velocity * t0;
    // If that point is in the triangle nothing else of it can be touched sooner, so the vertex and
    // edge tests are skipped.
    if (isPointInsideTriangle(planeIntersectionPoint, p1, p2, p3)) {
      found = true;
      t = t0;
      collisionPoint = planeIntersectionPoint;
    }
  }

  if (!found || embedded) {
    const float velocitySQ = velocity.getLengthSQ();
    // Vertices: the first that the sweep reaches takes the contact.
    const core::vector3df* vertices[3] = {&p1, &p2, &p3};
    for (const core::vector3df* p : vertices) {
      // The equation asks when the centre is exactly 1 away from the vertex. With the vertex 3
      // ahead and a speed of 4, a = 16, b = -24 and c = 8 give roots 0.5 and 1, and at 0.5 the
      // distance left is 3 - 2 = 1.
      const float b = 2.0f * velocity.dotProduct(base - *p);
      const float c = p->getDistanceFromSQ(base) - 1.0f;
      float root;
      if (getLowestRoot(velocitySQ, b, c, 1.0f, &root)) {
        t = root;
        found = true;
        collisionPoint = *p;
        break;
      }
    }
    // Edges, each against the contact time so far.
    const core::vector3df* edges[3][2] = {{&p1, &p2}, {&p2, &p3}, {&p3, &p1}};
    for (const auto& edgeEnds : edges) {
      const core::vector3df& p = *edgeEnds[0];
      const core::vector3df edge = *edgeEnds[1] - p;
      const core::vector3df baseToVertex = p - base;
      const float edgeSQ = edge.getLengthSQ();
      const float edgeDotVelocity = edge.dotProduct(velocity);
      const float edgeDotBaseToVertex = edge.dotProduct(baseToVertex);
      // Solves for the time when the centre is 1 away from the endless line through the edge. An
      // edge of zero length makes a, b and c all 0, for which no root is found, so the division by
      // edgeSQ is not reached.
      const float a = edgeSQ * -velocitySQ + edgeDotVelocity * edgeDotVelocity;
      const float b =
          edgeSQ * (2.0f * velocity.dotProduct(baseToVertex)) - 2.0f * edgeDotVelocity * edgeDotBaseToVertex;
      const float c = edgeSQ * (1.0f - baseToVertex.getLengthSQ()) + edgeDotBaseToVertex * edgeDotBaseToVertex;
      float root;
      // Passing t as the limit lets an edge win just when it is touched earlier than what was
      // found so far; t is still 1 if no vertex was hit.
      if (getLowestRoot(a, b, c, t, &root)) {
        // f is the place of the contact along the edge, 0 at its first end and 1 at its second.
        // For an edge of length 2 touched 0.5 from its start f is 0.25; outside 0..1 the line is
        // touched beyond the edge.
        const float f = (edgeDotVelocity * root - edgeDotBaseToVertex) / edgeSQ;
        if (f >= 0.0f && f <= 1.0f) {
          t = root;
          found = true;
          collisionPoint = p + edge * f;
        }
      }
    }
  }

  if (!found) return;
  // The time becomes a length in ellipsoid space, from which collideWithWorld subtracts the gap.
  const float distance = static_cast<float>(t * std::sqrt(static_cast<double>(velocity.getLengthSQ())));
  if (!colData->foundCollision || distance < colData->nearestDistance) {
    colData->nearestDistance = distance;
    colData->intersectionPoint = collisionPoint;
    colData->intersectionTriangle = triangle;
    colData->foundCollision = true;
    // This counts improvements of the nearest contact and not triangles touched;
    // collideEllipsoidWithWorld just compares it with 0.
    ++colData->triangleHits;
  }
}

core::line3df CSceneCollisionManager::getRayFromScreenCoordinates(core::position2d<int> pos, ICameraSceneNode* camera) {
  // The early exits return this line of zero length, which getSceneNodeFromScreenCoordinatesBB
  // recognises by its equal ends.
  core::line3df ln(0, 0, 0, 0, 0, 0);
  if (!SceneManager) return ln;
  if (!camera) camera = SceneManager->getActiveCamera();
  if (!camera) return ln;
  const video::IRenderTarget* target = Driver ? Driver->getCurrentRenderTarget() : nullptr;
  if (!target) return ln;  // no viewport to measure the pixel against

  const SViewFrustum* f = camera->getViewFrustum();
  const core::plane3df& farPlane = f->Planes[SViewFrustum::VF_FAR_PLANE];
  core::vector3df farLeftUp(0, 0, 0), farRightUp(0, 0, 0), farLeftDown(0, 0, 0);
  // Three corners of the far rectangle are enough: the two edges that leave the upper left corner
  // reach every point of it.
  farPlane.getIntersectionWithPlanes(f->Planes[SViewFrustum::VF_TOP_PLANE], f->Planes[SViewFrustum::VF_LEFT_PLANE],
                                     farLeftUp);
  farPlane.getIntersectionWithPlanes(f->Planes[SViewFrustum::VF_TOP_PLANE], f->Planes[SViewFrustum::VF_RIGHT_PLANE],
                                     farRightUp);
  farPlane.getIntersectionWithPlanes(f->Planes[SViewFrustum::VF_BOTTOM_PLANE], f->Planes[SViewFrustum::VF_LEFT_PLANE],
                                     farLeftDown);
  const core::vector3df leftToRight = farRightUp - farLeftUp;
  const core::vector3df upToDown = farLeftDown - farLeftUp;

  const core::rect<int>& viewport = target->getViewport();
  const float width = static_cast<float>(viewport.LowerRightCorner.X - viewport.UpperLeftCorner.X);
  const float height = static_cast<float>(viewport.LowerRightCorner.Y - viewport.UpperLeftCorner.Y);
  if (width == 0 || height == 0) return ln;
  // The pixel becomes a fraction of the viewport, so x = 200 in a width of 800 gives 0.25. The
  // viewport's own corner is not subtracted, so pos counts from that corner.
  const float dx = static_cast<float>(pos.X) / width;
  const float dy = static_cast<float>(pos.Y) / height;

  // Orthogonal rays are parallel, so the start moves across the view with the pixel. The 0.5 is
  // subtracted because the camera position belongs to the middle of the view, while farLeftUp is a
  // corner.
  if (camera->isOrthogonal())
    ln.start = f->CameraPosition + leftToRight * (dx - 0.5f) + upToDown * (dy - 0.5f);
  else
    ln.start = f->CameraPosition;
  ln.end = farLeftUp + leftToRight * dx + upToDown * dy;
  return ln;
}

core::position2d<int> CSceneCollisionManager::getScreenCoordinatesFrom3DPosition(core::vector3df pos,
                                                                                 ICameraSceneNode* camera) {
  // A missing manager, driver, camera or target answers (-1000, -1000), and a point behind the
  // camera (-10000, -10000); callers have to tell these from real pixels.
  if (!SceneManager || !Driver) return core::position2d<int>(-1000, -1000);
  if (!camera) camera = SceneManager->getActiveCamera();
  const video::IRenderTarget* target = Driver->getCurrentRenderTarget();
  if (!camera || !target) return core::position2d<int>(-1000, -1000);

  const core::rect<int>& viewport = target->getViewport();
  const int halfWidth = (viewport.LowerRightCorner.X - viewport.UpperLeftCorner.X) >> 1;
  const int halfHeight = (viewport.LowerRightCorner.Y - viewport.UpperLeftCorner.Y) >> 1;

  core::CMatrix4<float> trans = camera->getProjectionMatrix();
  if (!camera->getViewMatrix().isIdentity()) trans = trans.mult(camera->getViewMatrix());

  // Multiplies out just the rows for w, x and y of the combined matrix, since the depth is not
  // needed.
  const float w = trans[3] * pos.X + trans[7] * pos.Y + trans[11] * pos.Z + trans[15];
  if (w < 0) return core::position2d<int>(-10000, -10000);  // behind the camera
  // A w of exactly 0 is divided as if it were 1, which keeps the result finite.
  const float zDiv = w == 0.0f ? 1.0f : 1.0f / w;
  const float cx = trans[0] * pos.X + trans[4] * pos.Y + trans[8] * pos.Z + trans[12];
  const float cy = trans[1] * pos.X + trans[5] * pos.Y + trans[9] * pos.Z + trans[13];
  // Adding 0.5 before floor rounds to the nearest pixel, for negative values as well.
  const float sx = std::floor(0.5f + zDiv * static_cast<float>(halfWidth) * cx);
  const float sy = std::floor(0.5f + static_cast<float>(halfHeight) * zDiv * cy);
  // Far off the screen the projection leaves the int range: keep to it.
  auto toInt = [](double value) { return static_cast<int>(std::max(-2147483648.0, std::min(2147483647.0, value))); };
  // The offsets count from the middle, and y is subtracted because screen rows grow downward. In
  // 800 x 600 a point at 0.5 on both axes gives offsets 200 and 150 and lands on (600, 150).
  return core::position2d<int>(toInt(static_cast<double>(halfWidth) + sx), toInt(static_cast<double>(halfHeight) - sy));
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromScreenCoordinatesBB(core::position2d<int> pos, int idBitMask,
                                                                        bool noDebugObjects) {
  const core::line3df ln = getRayFromScreenCoordinates(pos, nullptr);
  if (ln.start == ln.end) return nullptr;
  return getSceneNodeFromRayBB(ln, idBitMask, noDebugObjects, nullptr);
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromCameraBB(ICameraSceneNode* camera, int idBitMask,
                                                             bool noDebugObjects) {
  if (!camera) return nullptr;
  const core::vector3df start = camera->getAbsolutePosition();
  const core::vector3df direction = normalizedUnlessZero(camera->getTarget() - start);
  // The ray runs through the middle of the view and ends at the far distance, so nodes beyond it
  // are not picked.
  const core::vector3df end = start + direction * camera->getFarValue();
  return getSceneNodeFromRayBB(core::line3df(start, end), idBitMask, noDebugObjects, nullptr);
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromRayBB(core::line3df ray, int idBitMask, bool noDebugObjects,
                                                          ISceneNode* root) {
  float bestDistance = FLT_MAX;
  ISceneNode* bestNode = nullptr;
  if (!root && SceneManager) root = SceneManager->getRootSceneNode();
  // The walk begins with the children of root, so root itself is not a candidate. With neither a
  // root nor a scene manager the result is null.
  if (root) getPickedNodeBB(root, ray, idBitMask, noDebugObjects, bestDistance, bestNode);
  return bestNode;
}

bool CSceneCollisionManager::segmentCrossesBox(const core::line3df& segment, const core::aabbox3df& box) {
  const float starts[3] = {segment.start.X, segment.start.Y, segment.start.Z};
  const float ends[3] = {segment.end.X, segment.end.Y, segment.end.Z};
  const float lows[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
  const float highs[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
  // The part of the segment still inside shrinks axis by axis; the segment misses once the entry
  // lies after the exit. A segment entirely within the box keeps 0 to 1 and counts as crossing.
  float t0 = 0.0f, t1 = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float s = starts[axis], e = ends[axis], lo = lows[axis], hi = highs[axis];
    if (e > s) {
      if (e < lo || s > hi) return false;
      if (s < lo) t0 = std::max(t0, (lo - s) / (e - s));
      if (e > hi) t1 = std::min(t1, (hi - s) / (e - s));
    } else {
      if (e > hi || s < lo) return false;
      if (s > hi) t0 = std::max(t0, (hi - s) / (e - s));
      if (e < lo) t1 = std::min(t1, (lo - s) / (e - s));
    }
    if (t1 < t0) return false;
  }
  return true;
}

void CSceneCollisionManager::getPickedNodeBB(ISceneNode* root, const core::line3df& ray, int bits, bool noDebugObjects,
                                             float& outBestDistance, ISceneNode*& outBestNode) {
  for (ISceneNode* current : root->getChildren()) {
    // A hidden node takes its whole subtree out of the search.
    if (!current->isVisible()) continue;
    // A mask of 0 accepts every ID; otherwise one shared bit is enough, so mask 6 accepts ID 5
    // through bit 4. A node refused here still has its children searched below.
    const bool candidate =
        !(noDebugObjects && current->isDebugObject()) && (bits == 0 || (current->getID() & bits) != 0);
    if (candidate) {
      core::CMatrix4<float> inverse(core::CMatrix4<float>::EM4CONST_NOTHING);
      // Without an inverse the ray cannot be brought into the node's space, and the continue
      // passes over its children too.
      if (!current->getAbsoluteTransformation().getInverse(inverse)) continue;
      core::line3df local;
      // The ray is moved into the node's space so that the box can be tested along its own axes,
      // whatever the node's rotation.
      inverse.transformVect(local.start, ray.start);
      inverse.transformVect(local.end, ray.end);
      const core::aabbox3df& box = current->getBoundingBox();
      if (segmentCrossesBox(local, box)) {
        // The farthest corner, measured in the node's own space.
        float distance = 0.0f;
        for (int corner = 0; corner < 8; ++corner) {
          // Each bit of corner picks an edge: 5 has bits 1 and 4 and gives the highest X, the
          // lowest Y and the highest Z.
          const core::vector3df p(corner & 1 ? box.MaxEdge.X : box.MinEdge.X,
                                  corner & 2 ? box.MaxEdge.Y : box.MinEdge.Y,
                                  corner & 4 ? box.MaxEdge.Z : box.MinEdge.Z);
          distance = std::max(distance, p.getDistanceFromSQ(local.start));
        }
        // The best distance is shared by reference through the recursion, so nodes of all depths
        // compete; on a tie the node visited first stays.
        if (outBestDistance > distance) {
          outBestNode = current;
          outBestDistance = distance;
        }
      }
    }
    getPickedNodeBB(current, ray, bits, noDebugObjects, outBestDistance, outBestNode);
  }
}

}  // namespace scene
}  // namespace strova
