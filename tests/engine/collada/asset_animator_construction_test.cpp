// The clip animator a scene file gets: none for a file with nothing to play; otherwise the
// factory's, with one track per animation that has a track and, for a file with events,
// an events manager that starts with the animator's callback; the one-shot forms; scene
// construction and the mesh cache's scene-file loader add it to the root.
#include <gtest/gtest.h>

#include "SceneFileFixture.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/animation/CColladaSceneNodeAnimator.h"
#include "collada/animation/CEventsManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "io/CReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/mesh/IAnimatedMesh.h"
#include "scene/ITimelineController.h"
#include "support/AnimatedAssetWriter.h"
#include "support/AssetSceneWriter.h"

namespace strova {
namespace collada {
namespace test {
namespace {

// The body is empty because the tests compare only the function's address, and likewise only the
// address of the user data.
void custom(const STriggeredEvent&, void*) {}
int s_userData = 0;

// Gives every animator it makes its own events callback before the database sees it.
class CCallbackFactory : public CColladaFactory {
 public:
  // The callback has to be in place before the animator is returned, because the events manager
  // takes over whatever callback the animator has when the database sets it up.
  CSceneNodeAnimator* createAnimator(const CColladaDatabase& database, const SLibraryAnimationClips* clips) override {
    CSceneNodeAnimator* animator = CColladaFactory::createAnimator(database, clips);
    animator->setEventsCallback(&custom, &s_userData);
    return animator;
  }
};

class AssetAnimatorConstructionTest : public SceneFileTest {
 protected:
  void writeFiles() {
    data.write("still.bdae", kestrtest::assetSceneBytes());
    kestrtest::BdaeWriter events;
    events.setVersion("0,0,0,779");
    events.pointer(events.root(), 0x2c, events.addEvents(4, {10, 20}, {{"a"}, {"b"}}));
    data.write("events.bdae", events.build());
    // This file has a list entry but no events and no animations. That is enough to get an
    // animator, with zero tracks and no events manager.
    kestrtest::BdaeWriter list;
    list.setVersion("0,0,0,779");
    kestrtest::BdaeWriter::Ref image = list.addList(list.root(), 0x4c, 1, kestrtest::bdae::ImageSize);
    list.string(image, 0x00, "frames");
    list.u32(image, 0x0c, 1);
    data.write("list.bdae", list.build());
    data.write("anim.bdae", kestrtest::animatedAssetBytes());
    write("sample.bdae");
  }
};

TEST_F(AssetAnimatorConstructionTest, WhatEachFileGets) {
  writeFiles();
  struct SCase {
    const char* File;
    bool Animator;
    int Tracks;
    bool Events;
  } cases[] = {{"still.bdae", false, 0, false},
               {"events.bdae", true, 0, true},
               {"list.bdae", true, 0, false},
               {"sample.bdae", true, 0, true},  // its animations have no data for a track
               {"anim.bdae", true, 8, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.File);
    CColladaDatabase db(c.File);
    ASSERT_TRUE(db.getResFile());
    CSceneNodeAnimator* animator = db.constructAnimator();
    ASSERT_EQ(animator != nullptr, c.Animator);
    if (animator) {
      // The single reference belongs to the caller, who must drop it.
      EXPECT_EQ(animator->getReferenceCount(), 1);
      EXPECT_EQ(animator->getTargetCount(), c.Tracks);
      for (int i = 0; i < animator->getTargetCount(); ++i) EXPECT_NE(animator->getAnimationTrackEx(i), nullptr) << i;
      CEventsManager* events = static_cast<CEventsManager*>(animator->getEventsManager());
      ASSERT_EQ(events != nullptr, c.Events);
      if (events) {
        // With the standard factory the manager starts with the default callback and no user data;
        // a last key of -1 means that nothing has been dispatched yet.
        EXPECT_EQ(events->getCallback(), &FxEchoNotHandledEvents);
        EXPECT_EQ(events->getUserData(), nullptr);
        EXPECT_EQ(events->getLastDispatchedKey(), -1);
      }
      animator->drop();
    }
    // Built with the animator, the scene's root holds it (and holds nothing without one).
    scene::ISceneNode* root = db.constructScene(device->getVideoDriver(), true);
    // A file may yield no root node, and then there is nothing to check. Otherwise dropping the
    // root also gives up its hold on the animator.
    if (root) {
      ASSERT_EQ(root->getAnimators().size(), c.Animator ? 1u : 0u);
      root->drop();
    }
  }
}

TEST_F(AssetAnimatorConstructionTest, TheEventsManagerStartsWithTheCallbackTheFactoryGave) {
  writeFiles();
  // Declared before the database so that it outlives it, since the database keeps using the
  // factory it was given.
  CCallbackFactory factory;
  CColladaDatabase db("anim.bdae", &factory);
  CSceneNodeAnimator* animator = db.constructAnimator();
  ASSERT_NE(animator, nullptr);
  CEventsManager* events = static_cast<CEventsManager*>(animator->getEventsManager());
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->getCallback(), &custom);
  EXPECT_EQ(events->getUserData(), &s_userData);
  animator->drop();
}

TEST_F(AssetAnimatorConstructionTest, OneShotFormsLoadBuildAndRestoreAutoUnload) {
  writeFiles();
  // Switched on first, so that a call that left it off would show. It is checked again after the
  // calls that return null, for a missing file and for one with nothing to play.
  manager->setAutoUnload(true);
  CSceneNodeAnimator* byName = CColladaDatabase::constructAnimator("anim.bdae", nullptr);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->getTargetCount(), 8);
  EXPECT_TRUE(manager->getAutoUnload());
  byName->drop();
  EXPECT_EQ(CColladaDatabase::constructAnimator("missing.bdae", nullptr), nullptr);
  EXPECT_EQ(CColladaDatabase::constructAnimator("still.bdae", nullptr), nullptr);
  EXPECT_TRUE(manager->getAutoUnload());

  for (int inPlace = 0; inPlace < 2; ++inPlace) {
    SCOPED_TRACE(inPlace);
    io::IReadFile* file = io::createReadFile(path("anim.bdae").c_str());
    ASSERT_NE(file, nullptr);
    CCallbackFactory factory;
    CSceneNodeAnimator* animator = inPlace ? CColladaDatabase::constructAnimator(file, true, &factory)
                                           : CColladaDatabase::constructAnimator(file, &factory);
    // The file is dropped before the animator is looked at, so the animator must not depend on the
    // caller's reference to it.
    file->drop();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->getTargetCount(), 8);
    EXPECT_EQ(animator->getEventsCallback(), &custom);
    animator->drop();
    // Clears the loaded files so that the second pass, which uses the other overload, loads from
    // its own file again.
    manager->unloadAll();
  }
  // The cast picks the overload that takes a file rather than a name; a null file gives a null
  // animator.
  EXPECT_EQ(CColladaDatabase::constructAnimator(static_cast<io::IReadFile*>(nullptr), nullptr), nullptr);
}

TEST_F(AssetAnimatorConstructionTest, TheMeshCachesSceneFileLoaderAddsTheAnimatorToTheRoot) {
  writeFiles();
  scene::CSceneManager* smgr = device->getSceneManager();
  ASSERT_NE(smgr, nullptr);
  // A null mesh is the expected result here: the file's content arrives as a new child of the
  // scene's root node instead.
  EXPECT_EQ(smgr->getMesh("anim.bdae"), nullptr);
  ASSERT_EQ(smgr->getRootSceneNode()->getChildren().size(), 1u);
  scene::ISceneNode* root = smgr->getRootSceneNode()->getChildren().front();
  ASSERT_EQ(root->getAnimators().size(), 1u);
  CSceneNodeAnimator* animator = dynamic_cast<CSceneNodeAnimator*>(root->getAnimators().front());
  ASSERT_NE(animator, nullptr);
  // Bound: playing moves the node its first track drives.
  scene::ISceneNode* top = root->getSceneNodeFromUID("top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getBindedAnimators().size(), 1u);
  // The first call sets the start of the timeline, so the second, 300 ms later, brings it to about
  // 300.
  root->onAnimate(1000);
  root->onAnimate(1300);
  const int t = animator->getTimelineCtrl()->getTime();
  EXPECT_NEAR(t, 300, 1);
  const float* p = kestrtest::animated::TopPosition;
  // The X position runs in a straight line from the first key, p[0], to the second, p[3], over 400
  // ms. At 300 that is three quarters of the way; the measured time is used because it may be off
  // by one.
  EXPECT_NEAR(top->getPosition().X, p[0] + (p[3] - p[0]) * t / 400.0f, 1e-5);
  root->remove();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
