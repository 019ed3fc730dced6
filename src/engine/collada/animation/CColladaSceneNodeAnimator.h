// The clip animator: plays every animation of one scene file on an instance of it. The
// asset's factory creates it, the database adds one track per animation, and attached to
// the instance's root it binds the tracks (ISceneNodeAnimator). Each frame it advances
// its own timeline, fetches the streamed data block covering the current clip time and
// applies every bound track's value there; or it computes the values into the caller's
// buffers instead, for a caller mixing several animators.
//
//   CSceneNodeAnimator* a = new CSceneNodeAnimator(db, &library->getClipLibrary());
//   a->addAnimationTrack(db.getAnimationEx(0));
//   root->addAnimator(a);                 // binds
//   a->drop();
//   root->onAnimate(ms);                  // animateNode: applyAnimationValues(ms)
//
// With a clip library the controller plays clip 0 first; without one, the asset's default
// clip. A shared-keys asset searches its key times once per pass: every track uses entry
// 0's key hint and one search cache. A pass whose block holds no data applies nothing.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "collada/animation/CColladaAnimationStreamingManager.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/animation/IColladaSceneNodeAnimator.h"
#include "collada/database/IObject.h"
#include "collada/database/SAnimation.h"
#include "core/SAllocator.h"

namespace strova {
namespace collada {

class CSceneNodeAnimator : public ISceneNodeAnimator, public collada::IObject {
 public:
  CSceneNodeAnimator(const CColladaDatabase& database, const SLibraryAnimationClips* clips);
  ~CSceneNodeAnimator() override;

  // "BlendOutWeight", "Start", "End", "Length" (seconds), "Interpolation Type", "Binded
  // to" (the bound node's UID) and "Source" (the asset's file name).
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override {
    (void)in, (void)options;
  }
  void animateNode(scene::ISceneNode* node, unsigned int timeMs) override;
  // Only with tracks: the timeline and the events.
  void updateTime(unsigned int timeMs) override;
  scene::ISceneNodeAnimator* createClone() override { return nullptr; }
  // Each bound track's value into the memory its target points to (a buffer of the
  // track's value size).
  void computeAnimationValues(unsigned int timeMs) override;
  // Each bound track's value onto its object.
  void applyAnimationValues(unsigned int timeMs) override;

  const SChannel* getAnimationTrack(int index) const override;
  const IAnimationTrackEx* getAnimationTrackEx(int index) const override;
  using ISceneNodeAnimator::setTarget;
  // Keeps its own copy of info.
  void setTarget(int index, void* target, CApplicatorInfo* info) override;
  const char* getBindURI(int index) const override;
  int getTargetCount() const override { return static_cast<int>(Tracks.size()); }
  int getTargetSize(int index) const override;
  int getTargetsSize() const override;
  // Track index's value at a clip time; the timeline is neither read nor moved.
  void getAnimationValue(int index, int timeMs, void* out) override;

  void addAnimationTrack(const SAnimation* animation);
  // The first entry of that animation goes; the others keep their order.
  void removeAnimationTrack(const SAnimation* animation);
  // Every entry's applicator info goes; the entries stay.
  void removeAnimationTracks();

  // The data block of the current clip at the time (clamped to the clip), or null.
  const SAnimationDataBlock* getAnimationData(int timeMs);
  const boost::intrusive_ptr<CAnimationBlock>& getCurrentBlock() const { return CurrentBlock; }
  // The target of track index (null when unbound), and its applicator info.
  void* getTarget(int index) const override;
  CApplicatorInfo* getApplicatorInfo(int index) const;
  float getBlendOutWeight() const { return BlendOutWeight; }
  void setBlendOutWeight(float weight) { BlendOutWeight = weight; }
  bool hasSharedKeys() const { return SharedKeys; }

 private:
  struct STrack {
    const SAnimation* Animation;
    void* Target;            // null when unbound
    CApplicatorInfo* Info;   // owned
    int32_t KeyHint;
  };

  bool validIndex(int index) const { return index >= 0 && static_cast<size_t>(index) < Tracks.size(); }
  void evaluate(unsigned int timeMs, bool apply);
  int clipTime(unsigned int timeMs) const;

  float BlendOutWeight;
  bool SharedKeys;
  int32_t Start;  // ms, of the default clip
  int32_t End;
  const SLibraryAnimationClips* ClipLibrary;  // not owned
  std::vector<STrack, core::SAllocator<STrack>> Tracks;
  boost::intrusive_ptr<CAnimationBlock> CurrentBlock;
};

}  // namespace collada
}  // namespace strova
