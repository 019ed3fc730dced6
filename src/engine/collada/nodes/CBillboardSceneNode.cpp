/*
 * Builds a node's absolute matrix from the active camera at each update and gives it bounds that
 * allow for the turn. An update reads mode and axes from the settings block, carries the axes
 * through the parent's rotation and scale, derives a turn R and multiplies translation, R, the
 * parent's remainder and the relative transformation in that order. Parent and camera must be up
 * to date beforehand, because their matrices are read as they stand. The bounds ignore the camera:
 * the local box is widened and then placed by the parent's matrix.
 */
#include "collada/nodes/CBillboardSceneNode.h"

#include <algorithm>
#include <cmath>

#include "collada/file/SceneRecords.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"

namespace strova {
namespace collada {

namespace {

// A zero vector stays zero. Cross products of parallel axes arrive here and must not be divided by
// a zero length.
core::vector3df normalized(core::vector3df v) {
  if (v.X != 0 || v.Y != 0 || v.Z != 0) v.normalize();
  return v;
}

// Uses only the 3x3 part of m, stored by columns, so a translation in m[12] to m[14] has no
// effect.
core::vector3df direction(const core::CMatrix4<float>& m, const core::vector3df& v) {
  return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
                         v.X * m[2] + v.Y * m[6] + v.Z * m[10]);
}

core::vector3df vector(const res::Record& r, uint32_t offset) {
  return core::vector3df(r.f32(offset), r.f32(offset + 4), r.f32(offset + 8));
}

// A matrix with the three given vectors as its first three columns and M15 = 1.
core::CMatrix4<float> frame(const core::vector3df& c0, const core::vector3df& c1, const core::vector3df& c2) {
  return core::CMatrix4<float>(c0.X, c0.Y, c0.Z, 0, c1.X, c1.Y, c1.Z, 0, c2.X, c2.Y, c2.Z, 0, 0, 0, 0, 1, false);
}

// The turn about the unit axis w by angle (quaternion layout of the engine).
core::CMatrix4<float> turnAbout(const core::vector3df& w, float angle) {
  const float sn = std::sin(angle / 2), cs = std::cos(angle / 2);
  const float X = w.X * sn, Y = w.Y * sn, Z = w.Z * sn, W = cs;
  // The sign convention matters to the caller: with w = (0, 0, 1) and 90 degrees, direction()
  // takes (1, 0, 0) to (0, -1, 0).
  return core::CMatrix4<float>(1 - 2 * Y * Y - 2 * Z * Z, 2 * X * Y - 2 * W * Z, 2 * X * Z + 2 * W * Y, 0,
                               2 * X * Y + 2 * W * Z, 1 - 2 * X * X - 2 * Z * Z, 2 * Y * Z - 2 * W * X, 0,
                               2 * X * Z - 2 * W * Y, 2 * Y * Z + 2 * W * X, 1 - 2 * X * X - 2 * Y * Y, 0, 0, 0, 0,
                               1, false);
}

}  // namespace

CBillboardSceneNode::CBillboardSceneNode(const CColladaDatabase& database, const res::Record& node)
    : CSceneNode(database, node) {}

CBillboardSceneNode::~CBillboardSceneNode() {}

res::Record CBillboardSceneNode::settings() const { return getNodeRecord().ref(rec::node::Billboard); }

void CBillboardSceneNode::updateAbsolutePosition(bool recursive) {
  scene::ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
  if (!camera) {
    ISceneNode::updateAbsolutePosition(recursive);
    return;
  }
  const res::Record block = settings();
  const bool axisMode = block.u32(rec::billboard::Mode) == EBM_AXIS;
  const bool viewAxes = block.u32(rec::billboard::Facing) == EBF_VIEW_AXES;

  // A parentless billboard turns as if its parent were the identity.
  core::CMatrix4<float> P = Parent ? Parent->getAbsoluteTransformation() : core::IdentityMatrix;
  // The parent's position is taken out here and returns as q in T, so that R turns about the
  // parent's origin and not the world's.
  P[12] = P[13] = P[14] = 0;
  P.setDefinitelyIdentityMatrix(false);
  const core::vector3df q = Parent ? Parent->getAbsolutePosition() : core::vector3df(0, 0, 0);
  const core::vector3df e = camera->getAbsolutePosition();
  const core::CMatrix4<float> V = camera->getViewMatrix();

  const core::vector3df u = normalized(direction(P, vector(block, rec::billboard::Axis)));
  const core::vector3df w = normalized(direction(P, vector(block, rec::billboard::ReferenceAxis)));
  // n, m and u are built in the same order as x, y and z in the free mode below, which lets one
  // frame be mapped onto the other.
  const core::vector3df n = normalized(w.crossProduct(u));
  const core::vector3df m = normalized(u.crossProduct(n));

  core::CMatrix4<float> R(core::CMatrix4<float>::EM4CONST_NOTHING);
  if (axisMode) {
    const core::vector3df d = viewAxes ? -core::vector3df(V[2], V[6], V[10]) : normalized(e - q);
    const core::vector3df p = normalized(w.crossProduct(d).crossProduct(w));
    // t and p are the parts of u and d at right angles to w; the angle between them is the turn.
    const core::vector3df t = normalized(n.crossProduct(w));
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    float theta = std::acos(std::min(1.0f, std::max(-1.0f, p.dotProduct(t))));
    // acos does not tell the side, so the triple product does. With w = (0, 0, 1), t = (1, 0, 0)
    // and p = (0, 1, 0) it is 1, theta becomes -90 degrees, and turnAbout then takes t to p.
    if (t.crossProduct(p).dotProduct(w) >= 0) theta = -theta;
    R = turnAbout(w, theta);
  } else {
    core::vector3df x, y, z;
    if (viewAxes) {
      x = core::vector3df(V[0], V[4], V[8]);
      y = core::vector3df(V[1], V[5], V[9]);
      z = -core::vector3df(V[2], V[6], V[10]);
    } else {
      z = normalized(e - q);
      x = normalized(core::vector3df(V[1], V[5], V[9]).crossProduct(z));
      y = normalized(z.crossProduct(x));
    }
    const core::CMatrix4<float> B = frame(x, y, z);
    const core::CMatrix4<float> F = frame(n, m, u);
    core::CMatrix4<float> inverse(core::CMatrix4<float>::EM4CONST_NOTHING);
    // B times the inverse of F takes n to x, m to y and u to z. If the two axes are parallel or
    // one is zero, n is zero, F has no inverse and the zero R flattens the geometry.
    if (F.getInverse(inverse))
      B.mult34(inverse, R);
    else
      R = core::CMatrix4<float>(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false);
  }

  core::CMatrix4<float> T;
  T.setTranslation(q);
  core::CMatrix4<float> A1(core::CMatrix4<float>::EM4CONST_NOTHING), A2(core::CMatrix4<float>::EM4CONST_NOTHING);
  T.mult34(R, A1);
  A1.mult34(P, A2);
  // Set at each turn, because a camera move changes the result while node and parent stay still.
  Flags |= scene::ESNF_ABSOLUTE_CHANGED;
  A2.mult34(getRelativeTransformation(), AbsoluteTransformation);

  // The children build on AbsoluteTransformation, so they follow once it is written.
  if (recursive)
    for (ISceneNode* child : Children) child->updateAbsolutePosition(true);
}

void CBillboardSceneNode::computeBoundingBox() {
  CSceneNode::computeBoundingBox();
  // lo and hi refer into Box itself, so Box may be replaced only after their last use.
  const core::vector3df& lo = Box.MinEdge;
  const core::vector3df& hi = Box.MaxEdge;
  const double lengthLo = std::sqrt(double(lo.X) * lo.X + double(lo.Y) * lo.Y + double(lo.Z) * lo.Z);
  const double lengthHi = std::sqrt(double(hi.X) * hi.X + double(hi.Y) * hi.Y + double(hi.Z) * hi.Z);
  // With corners (0, 0, 0) and (3, 4, 0) the lengths are 0 and 5, giving a cube from -5 to 5;
  // turning about (0, 1, 0) then restores Y to 0..4.
  const float r = static_cast<float>(std::max(lengthLo, lengthHi));
  core::aabbox3df box(core::vector3df(-r, -r, -r), core::vector3df(r, r, r));
  const res::Record block = settings();
  if (block.u32(rec::billboard::Mode) == EBM_AXIS) {
    // The axis is compared as stored, so a slanted or negated one such as (0, -1, 0) keeps the
    // full cube.
    const core::vector3df b = vector(block, rec::billboard::ReferenceAxis);
    // Turning about a main axis leaves that axis's extent as it was.
    if (b == core::vector3df(1, 0, 0)) {
      box.MinEdge.X = lo.X;
      box.MaxEdge.X = hi.X;
    } else if (b == core::vector3df(0, 1, 0)) {
      box.MinEdge.Y = lo.Y;
      box.MaxEdge.Y = hi.Y;
    } else if (b == core::vector3df(0, 0, 1)) {
      box.MinEdge.Z = lo.Z;
      box.MaxEdge.Z = hi.Z;
    }
  }
  Box = box;
}

// The result is cached: it is recomputed only while the dirty flag is set, so whatever moves the
// parent or changes the box has to set that flag.
const core::aabbox3df& CBillboardSceneNode::getTransformedBoundingBox() const {
  if (Flags & scene::ESNF_BOUNDING_BOX_DIRTY) {
    const core::aabbox3df& local = getBoundingBox();
    const core::CMatrix4<float>& m = Parent ? Parent->getAbsoluteTransformation() : core::IdentityMatrix;
    const float mins[3] = {local.MinEdge.X, local.MinEdge.Y, local.MinEdge.Z};
    const float maxs[3] = {local.MaxEdge.X, local.MaxEdge.Y, local.MaxEdge.Z};
    float outMin[3], outMax[3];
    for (int i = 0; i < 3; ++i) {
      outMin[i] = outMax[i] = m[12 + i];
      for (int j = 0; j < 3; ++j) {
        // A negative element swaps the ends: -1 times the range 2..3 gives -2 and -3, so the
        // smaller product goes to the minimum.
        const float a = m[4 * j + i] * mins[j];
        const float b = m[4 * j + i] * maxs[j];
        outMin[i] += std::min(a, b);
        outMax[i] += std::max(a, b);
      }
    }
    TransformedBoundingBox = core::aabbox3df(core::vector3df(outMin[0], outMin[1], outMin[2]),
                                             core::vector3df(outMax[0], outMax[1], outMax[2]));
    Flags &= ~scene::ESNF_BOUNDING_BOX_DIRTY;
  }
  return TransformedBoundingBox;
}

}  // namespace collada
}  // namespace strova
