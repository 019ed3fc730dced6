// Small nodes, animators and glm conversions shared by the scene-graph tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "core/CMatrix4.h"
#include "core/aabbox3d.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"

namespace scenetest {

using strova::core::aabbox3df;
using strova::core::CMatrix4;
using strova::core::quaternion;
using strova::core::vector3df;

// A node with a box of its own; it counts registrations and can refuse them.
class TestNode : public strova::scene::ISceneNode {
 public:
  // The default box is a cube of side 2 centred on the node's local origin.
  explicit TestNode(int id = -1, const vector3df& position = vector3df(0, 0, 0),
                    const quaternion& rotation = quaternion(), const vector3df& scale = vector3df(1, 1, 1))
      : ISceneNode(id, position, rotation, scale), Box(-1, -1, -1, 1, 1, 1) {}

  void render(void*) override {}
  const aabbox3df& getBoundingBox() const override { return Box; }
  bool onRegisterSceneNode() override {
    // Counted before the hook runs, so a refused registration counts too.
    ++Registrations;
    // The hook's answer replaces the default true; returning false from it is how a test refuses
    // registration.
    if (OnRegister) return OnRegister(this);
    return true;
  }
  uint32_t getType() const override { return Type; }
  ISceneNode* clone() override {
    if (!Cloneable) return nullptr;
    // The copy starts from the defaults and gets Box and Type here. Registrations, OnRegister and
    // Cloneable are not carried over by these lines, so a copy of a node that was registered twice
    // starts counting at 0.
    TestNode* copy = new TestNode();
    copy->Box = Box;
    copy->Type = Type;
    copy->cloneMembers(this);
    return copy;
  }
  int getRenderVertexCount(void* renderData) const override {
    // The pointer's value is itself the count and is never dereferenced: a renderData made from
    // the integer 12 answers 12, and null answers 0.
    return static_cast<int>(reinterpret_cast<intptr_t>(renderData));
  }

  aabbox3df Box;
  uint32_t Type = strova::scene::ESNT_UNKNOWN;
  bool Cloneable = true;
  int Registrations = 0;
  std::function<bool(TestNode*)> OnRegister;
};

// An animator that records its calls and runs an optional action on each step.
class RecordingAnimator : public strova::scene::ISceneNodeAnimator {
 public:
  void animateNode(strova::scene::ISceneNode* node, unsigned int timeMs) override {
    // Logged before the action runs, so an action that reads Calls already finds its own step
    // there, as "animate 16" for timeMs 16.
    Calls.push_back("animate " + std::to_string(timeMs));
    if (Action) Action(node, timeMs);
  }
  void updateTime(unsigned int timeMs) override { Calls.push_back("time " + std::to_string(timeMs)); }
  // A clone is blank: it has no calls or action and its flags are at their defaults, whatever the
  // source was set to.
  ISceneNodeAnimator* createClone() override { return Cloneable ? new RecordingAnimator() : nullptr; }
  bool isEventReceiverEnabled() const override { return ReceivesEvents; }
  bool onEvent(const strova::SEvent&) override {
    Calls.push_back("event");
    return ConsumesEvents;
  }
  void onBind(strova::scene::ISceneNode*) override { Calls.push_back("bind"); }
  void onUnbind(strova::scene::ISceneNode*) override { Calls.push_back("unbind"); }

  std::vector<std::string> Calls;
  std::function<void(strova::scene::ISceneNode*, unsigned int)> Action;
  bool Cloneable = true;
  bool ReceivesEvents = false;
  bool ConsumesEvents = false;
};

// The engine keeps element (row r, column c) at 4c + r, as glm does; its rotation matrix is
// the one of the conjugate quaternion in glm's convention.
inline glm::mat4 toGlm(const CMatrix4<float>& m) {
  glm::mat4 g;
  // Both sides index by column first, so the x translation goes from m[12] to g[3][0].
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) g[c][r] = m[4 * c + r];
  return g;
}

inline glm::vec3 toGlm(const vector3df& v) { return glm::vec3(v.X, v.Y, v.Z); }

inline glm::mat4 glmRelative(const vector3df& position, const quaternion& rotation, const vector3df& scale) {
  // This glm constructor takes w first. Negating x, y and z gives the conjugate, without which
  // rotations would turn the opposite way.
  const glm::quat conjugate(rotation.W, -rotation.X, -rotation.Y, -rotation.Z);
  // Applied right to left: scale, rotation, translation. With scale 2, no rotation and position
  // (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
  return glm::translate(glm::mat4(1.0f), toGlm(position)) * glm::mat4_cast(conjugate) *
         glm::scale(glm::mat4(1.0f), toGlm(scale));
}

// The box around the eight transformed corners.
inline aabbox3df glmEightCornerBox(const glm::mat4& m, const aabbox3df& box) {
  aabbox3df out;
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of corner pick the maximum in X, Y and Z: corner 5 (binary 101) is max X,
    // min Y, max Z.
    const glm::vec4 p(corner & 1 ? box.MaxEdge.X : box.MinEdge.X, corner & 2 ? box.MaxEdge.Y : box.MinEdge.Y,
                      corner & 4 ? box.MaxEdge.Z : box.MinEdge.Z, 1.0f);
    // Only x, y and z of the result are used, with no division by w, so m must be affine.
    const glm::vec4 q = m * p;
    // The first corner resets the box, so its initial contents cannot widen the result.
    if (corner == 0)
      out.reset(q.x, q.y, q.z);
    else
      out.addInternalPoint(q.x, q.y, q.z);
  }
  return out;
}

// The largest absolute difference over the 16 elements. It is not relative, so large translations
// need a looser tolerance.
inline float maxDifference(const CMatrix4<float>& m, const glm::mat4& g) {
  float worst = 0;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) worst = std::max(worst, std::fabs(m[4 * c + r] - g[c][r]));
  return worst;
}

}  // namespace scenetest
