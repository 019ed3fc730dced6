// The clip animator of a scene file: made by the factory over the file's clip library, given
// one track per animation that has one, and the file's events manager when it has events.
#include "collada/animation/CAnimationLibrary.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/animation/CColladaSceneNodeAnimator.h"
#include "collada/animation/CEventsManager.h"
#include "collada/file/CResFileManager.h"
#include "collada/file/SAutoUnloadSuspension.h"
#include "collada/file/SceneRecords.h"

namespace strova {
namespace collada {

namespace {

const uint32_t kImageFileList = 1;

// The caller only compares the count with zero: one such image is enough for a file without
// animations or events to get an animator.
int32_t countImageFileLists(const res::Record& root) {
  const res::vector images = root.list(rec::root::Images, rec::ImageSize);
  int32_t count = 0;
  for (int32_t i = 0; i < images.size(); ++i)
    if (images[i].u32(rec::image::Kind) == kImageFileList) ++count;
  return count;
}

// A null file stands for a missing manager, a null argument or a failed load, so the public
// overloads need no checks of their own. Locals are destroyed in reverse order, so the suspension,
// declared first, still holds while the database goes away.
CSceneNodeAnimator* oneShot(CResFile* file, CColladaFactory* factory) {
  if (!file) return nullptr;
  SAutoUnloadSuspension suspended;
  const CColladaDatabase database(file, factory ? factory : &CColladaDatabase::DefaultFactory);
  return database.constructAnimator();
}

}  // namespace

// Returns null when there is nothing to play; an events record alone is enough to get an animator.
// The caller owns the returned reference and drops it after handing the animator to a node.
CSceneNodeAnimator* CColladaDatabase::constructAnimator() const {
  if (!File) return nullptr;
  const res::Record root = getRoot();
  const res::Record events = root.ref(rec::root::Events);
  const res::vector animations = root.list(rec::root::Animations, rec::AnimationSize);
  if (animations.empty() && countImageFileLists(root) == 0 && !events) return nullptr;

  CAnimationLibrary* library = getAnimationLibrary();
  // Without a library the clip pointer is null, and the default animator then plays a plain range
  // instead of clips.
  CSceneNodeAnimator* animator = Factory->createAnimator(*this, library ? &library->getClipLibrary() : nullptr);
  if (!animator) return nullptr;
  if (library) {
    for (int32_t i = 0; i < library->getAnimationCount(); ++i) {
      const SAnimation* animation = library->getAnimation(i);
      // Animations without a track are left out, so track indices can differ from library indices:
      // if animation 1 of 0, 1, 2 has none, animation 2 becomes track 1.
      if (animation->Track) animator->addAnimationTrack(animation);
    }
  }
  animator->setEventsManager(nullptr);
  if (events) {
    // The manager starts with the callback the animator has now.
    CEventsManager* manager = new CEventsManager(events);
    manager->setCallback(animator->getEventsCallback(), animator->getEventsCallbackUserData());
    animator->setEventsManager(manager);
  }
  return animator;
}

// The inPlace flag goes to the file manager unchanged; the overload without it passes false.
CSceneNodeAnimator* CColladaDatabase::constructAnimator(io::IReadFile* file, bool inPlace, CColladaFactory* factory) {
  return oneShot(CResFileManager::Inst && file ? CResFileManager::Inst->load(file, false, nullptr, inPlace) : nullptr,
                 factory);
}

CSceneNodeAnimator* CColladaDatabase::constructAnimator(io::IReadFile* file, CColladaFactory* factory) {
  return constructAnimator(file, false, factory);
}

CSceneNodeAnimator* CColladaDatabase::constructAnimator(const char* name, CColladaFactory* factory) {
  return oneShot(CResFileManager::Inst && name ? CResFileManager::Inst->load(name, false, nullptr) : nullptr, factory);
}

}  // namespace collada
}  // namespace strova
