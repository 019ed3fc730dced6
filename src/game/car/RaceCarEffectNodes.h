// The effect nodes a race car drives: scene files built through the game scene manager
// (particle, crash and nitro scenes) with their CustomAnimator clips, and the trail
// emitters (TrailSceneNode) that join the current track scene's skid trail (kind 0) or
// nitro trail (kinds 1 and 2, the left and the right streak, the right one with flipped
// edges).
//
//   ISceneNode* smoke = RaceCarEffectNodes::BuildScene(wheelNode, "TireSmoke.bdae");
//   CustomAnimator* a = RaceCarEffectNodes::CreateAnimator(scene, "Nitrointro.bdae");
//   RaceCarEffectNodes::PlayClip(a, "Anim", false);
//
// Render thread only.
#pragma once

#include "core/quaternion.h"
#include "video/SColor.h"

class CustomAnimator;
namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

class RaceCarEffectNodes {
 public:
  typedef strova::scene::ISceneNode Node;
  // The scene of file built under parent (the root when null); one reference for the
  // caller, null when the file cannot be built or there is no game scene manager.
  static Node* BuildScene(Node* parent, const char* file);
  // Detaches the scene and drops the caller's reference.
  static void DropScene(Node* node);
  // The clip animator of file on node, null without one.
  static CustomAnimator* CreateAnimator(Node* node, const char* file);
  static void PlayClip(CustomAnimator* animator, const char* clip, bool loop);
  // A clip played every frame is looked up once: its index in the animator's clip table
  // (-1 without one), then PlayClipAt does what PlayClip does by name (nothing for -1).
  static int ClipIndex(CustomAnimator* animator, const char* clip);
  static void PlayClipAt(CustomAnimator* animator, int index, bool loop);
  static bool ClipEnded(CustomAnimator* animator);
  static void DropAnimator(CustomAnimator* animator, Node* node);

  // A trail emitter under parent: kind 0 a skid trail, 1 and 2 the left and right nitro
  // trail of the given width; registered with the scene's trail of its kind. Null outside
  // a track scene or before its road effects are loaded.
  static void* CreateTrail(Node* parent, int kind, float width);
  static void DropTrail(void* trail);
  static void ResetTrail(void* trail);
  static void ShowTrail(void* trail, bool shown);
  static void SetTrailAlpha(void* trail, int alpha);
  static void SetTrailColor(void* trail, strova::video::SColor color);
  // The band of the shared trail texture (v from, v to).
  static void SetTrailTextureBand(void* trail, float from, float to);
  static void SetTrailRotation(void* trail, const strova::core::quaternion& rotation);
};
