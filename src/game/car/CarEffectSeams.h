// The effect nodes a race car drives: scene files built through the game's scene manager
// (particle, crash and nitro scenes) with their clip animators, and the trail nodes of the
// game's render effects (TrailSceneNode, skid marks and nitro trails). CarEffectRouting.cpp
// answers the scenes and animators from the game scene manager and CustomAnimator, and
// the trail nodes from the current track scene's two trails.
//
//   ISceneNode* smoke = seam::CarEffects().BuildScene(wheelNode, "TireSmoke.bdae");
//   CustomAnimator* a = seam::CarEffects().CreateAnimator(scene, "Nitrointro.bdae");
//   seam::CarEffects().PlayClip(a, "Anim", false);
//
// Render thread only.
#pragma once

#include "core/quaternion.h"
#include "kestrbase/seam/WaitingNeighbour.h"
#include "video/SColor.h"

class CustomAnimator;
namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

namespace seam {

class CarEffectNodes {
 public:
  typedef strova::scene::ISceneNode Node;
  virtual ~CarEffectNodes() {}
  // The scene of file built under parent (the root when null); one reference for the
  // caller, null when the file cannot be built.
  virtual Node* BuildScene(Node* /*parent*/, const char* /*file*/) { KESTR_SEAM_WAITING(); return nullptr; }
  // Detaches the scene and drops the caller's reference.
  virtual void DropScene(Node* /*node*/) { KESTR_SEAM_WAITING(); }
  // The clip animator of file on node, null without one.
  virtual CustomAnimator* CreateAnimator(Node* /*node*/, const char* /*file*/) { KESTR_SEAM_WAITING(); return nullptr; }
  virtual void PlayClip(CustomAnimator*, const char* /*clip*/, bool /*loop*/) { KESTR_SEAM_WAITING(); }
  // A clip played every frame is looked up once: its index in the animator's clip table
  // (-1 without one), then PlayClipAt does what PlayClip does by name (nothing for -1).
  virtual int ClipIndex(CustomAnimator*, const char* /*clip*/) { KESTR_SEAM_WAITING(); return -1; }
  virtual void PlayClipAt(CustomAnimator*, int /*index*/, bool /*loop*/) { KESTR_SEAM_WAITING(); }
  virtual bool ClipEnded(CustomAnimator*) { KESTR_SEAM_WAITING(); return true; }
  virtual void DropAnimator(CustomAnimator*, Node* /*node*/) { KESTR_SEAM_WAITING(); }

  // A trail node under parent: kind 0 a skid trail, 1 and 2 the left and right nitro trail
  // of the given width; registered with the scene's trail of its kind. Null without one.
  virtual void* CreateTrail(Node* /*parent*/, int /*kind*/, float /*width*/) { KESTR_SEAM_WAITING(); return nullptr; }
  virtual void DropTrail(void*) { KESTR_SEAM_WAITING(); }
  virtual void ResetTrail(void*) { KESTR_SEAM_WAITING(); }
  virtual void ShowTrail(void*, bool) { KESTR_SEAM_WAITING(); }
  virtual void SetTrailAlpha(void*, int) { KESTR_SEAM_WAITING(); }
  virtual void SetTrailColor(void*, strova::video::SColor) { KESTR_SEAM_WAITING(); }
  // The band of the shared trail texture (v from, v to).
  virtual void SetTrailTextureBand(void*, float, float) { KESTR_SEAM_WAITING(); }
  virtual void SetTrailRotation(void*, const strova::core::quaternion&) { KESTR_SEAM_WAITING(); }
};

CarEffectNodes& CarEffects();
void SetCarEffects(CarEffectNodes* effects);

}  // namespace seam
