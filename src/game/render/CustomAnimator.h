// The game's handle on the clip animator of an animation file: made and attached to a
// node in one call, then a few clip operations on the animator's timeline.
//
//   CustomAnimator anim = CustomAnimator::createAnimator(node, "Crash.bdae");
//   if (anim) anim.setAnimation("crash_01", false, false);
//   ... if (anim.isAnimEnded()) anim.removeAnimator(node);
//
// The handle holds the reference that construction returned; the node holds its own.
// Clip names compare without regard to case.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "collada/animation/IColladaSceneNodeAnimator.h"

namespace strova {
namespace io {
class IReadFile;
}
namespace scene {
class ISceneNode;
class ITimelineController;
}  // namespace scene
}  // namespace strova

class CustomAnimator {
 public:
  typedef strova::collada::ISceneNodeAnimator Animator;

  CustomAnimator() {}
  // Takes over one reference of animator.
  explicit CustomAnimator(Animator* animator) : m_animator(animator, false) {}

  // The file's clip animator built with the engine's default factory and added to node;
  // an empty handle (nothing added) when the file cannot be loaded.
  static CustomAnimator createAnimator(strova::scene::ISceneNode* node, const char* fileName);
  static CustomAnimator createAnimator(strova::scene::ISceneNode* node, strova::io::IReadFile* file);

  explicit operator bool() const { return m_animator != nullptr; }
  Animator* get() const { return m_animator.get(); }

  void removeAnimator(strova::scene::ISceneNode* node);
  // Null name: nothing, true. Empty: only the loop mode, true. Unknown: nothing, false.
  // Known: that clip from its start with the loop mode, true. The last flag is unused.
  bool setAnimation(const char* clipName, bool loop, bool unused);
  // The index of the clip of that name (case-insensitive), -1 when there is none: a clip
  // played every frame is looked up once and played by playClip.
  int getClipIndex(const char* clipName) const;
  // setAnimation for the clip at that index: from its start with the loop mode, true; an
  // index outside the clip table changes nothing, false.
  bool playClip(int clipIndex, bool loop);
  // The timeline's time is exactly the current clip's end.
  bool isAnimEnded() const;
  int getTimeLeft() const;
  bool hasAnimation(const char* clipName) const;
  // Jumps to t clamped to the current range's length; true when t was beyond it.
  bool jumpTo(int timeMs);

 private:
  strova::scene::ITimelineController* timeline() const;

  boost::intrusive_ptr<Animator> m_animator;
};
