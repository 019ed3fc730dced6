/*
 * Checks the scene manager through its public calls: lookups, node and animator factories, the
 * clock, the deletion queue, the active camera, attributes, cloning and teardown. Most of it rests
 * on reference counts: objects start with one reference, the tree or the manager takes its own,
 * and the test drops the first one as soon as it no longer needs it. The two stub factories let a
 * test see which factory answered. The service hooks are reached through a free function and are
 * read while a manager is being constructed, so a test has to change them before it creates the
 * manager. Two last tests cover the heapsort and random string helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "CLogger.h"
#include "SEvent.h"
#include "SceneManagerFixture.h"
#include "core/heapsort.h"
#include "core/randomString.h"
#include "io/CAttributes.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "scene/CCameraSceneNode.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneNodeFactory.h"
#include "support/EngineLogCapture.h"

using namespace scenetest;
using strova::scene::CSceneManager;
using strova::scene::ISceneNode;

namespace {

// Knows one type name and makes test nodes of it.
class NamedNodeFactory : public strova::scene::ISceneNodeFactory {
 public:
  // Keeps the pointer and copies no text, so the name has to outlive the factory; the tests pass
  // string literals. The id ends up on each node made, which is how a test tells two factories
  // with the same name apart.
  NamedNodeFactory(const char* name, int id) : Name(name), Id(id) {}
  // The type number is ignored. The call goes on with the factory's own name, so the comparison
  // below succeeds and a node is made for whatever number comes in.
  ISceneNode* addSceneNode(uint32_t, ISceneNode* parent) override { return addSceneNode(Name, parent); }
  ISceneNode* addSceneNode(const char* typeName, ISceneNode* parent) override {
    // Compares the text, not the pointers, and needs a non-null typeName, since a std::string
    // can't be built from null. A null answer means "not my type" and lets the manager ask another
    // factory.
    if (std::string(typeName) != Name) return nullptr;
    TestNode* node = new TestNode(Id);
    // The parent is used without a check, so the caller has to replace a null parent beforehand.
    // After the drop below, the parent's reference is what keeps the node alive: the returned
    // pointer is borrowed and the caller must not drop it.
    parent->addChild(node);
    node->drop();
    return node;
  }
  unsigned int getCreatableSceneNodeTypeCount() const override { return 1; }
  uint32_t getCreateableSceneNodeType(unsigned int) const override { return strova::scene::ESNT_UNKNOWN; }
  const char* getCreateableSceneNodeTypeName(unsigned int) const override { return Name; }
  const char* getCreateableSceneNodeTypeName(strova::scene::E_SCENE_NODE_TYPE type) const override {
    return type == strova::scene::ESNT_UNKNOWN ? Name : nullptr;
  }
  const char* Name;
  int Id;
};

// Answers questions about one animator type and creates nothing: both create calls return null.
// That is enough for the tests, which ask a manager for type names and for the number of
// registered factories.
class NamedAnimatorFactory : public strova::scene::ISceneNodeAnimatorFactory {
 public:
  explicit NamedAnimatorFactory(const char* name) : Name(name) {}
  strova::scene::ISceneNodeAnimator* createSceneNodeAnimator(strova::scene::E_SCENE_NODE_ANIMATOR_TYPE,
                                                             ISceneNode*) override {
    return nullptr;
  }
  strova::scene::ISceneNodeAnimator* createSceneNodeAnimator(const char*, ISceneNode*) override { return nullptr; }
  unsigned int getCreatableSceneNodeAnimatorTypeCount() const override { return 1; }
  strova::scene::E_SCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(unsigned int) const override {
    return strova::scene::ESNAT_ROTATION;
  }
  const char* getCreateableSceneNodeAnimatorTypeName(unsigned int) const override { return Name; }
  const char* getCreateableSceneNodeAnimatorTypeName(strova::scene::E_SCENE_NODE_ANIMATOR_TYPE type) const override {
    // Null for other types tells the manager that this factory has no name for them.
    return type == strova::scene::ESNAT_ROTATION ? Name : nullptr;
  }
  const char* Name;
};

using SceneManagerTest = SceneManagerFixture;

TEST_F(SceneManagerTest, AFreshManager) {
  ISceneNode* root = smgr->getRootSceneNode();
  EXPECT_EQ(root->getID(), -1);
  EXPECT_EQ(root->getType(), strova::scene::ESNT_SCENE_MANAGER);
  // Pins the numeric value as well as the enumerator, so renumbering the enum fails here even
  // though the line above would still pass.
  EXPECT_EQ(root->getType(), 0x72676D73u);
  EXPECT_EQ(root->getSceneManager(), smgr);
  EXPECT_TRUE(root->getChildren().empty());
  EXPECT_EQ(smgr->getSceneNodeRenderPass(), strova::scene::ERP_NONE);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(smgr->getShadowColors()[i].getAlpha(), 150u);
    EXPECT_EQ(smgr->getShadowColors()[i].getRed(), 0u);
  }
  EXPECT_EQ(driver->getClearStencil(nullptr), 127);
  EXPECT_EQ(driver->getReferenceCount(), 3);  // ours, the manager's, the collision manager's
  EXPECT_NE(smgr->getSceneCollisionManager(), nullptr);
  EXPECT_TRUE(smgr->isHierarchyChanged());
  EXPECT_TRUE(smgr->isCullingEnabled());
  // A null start means the search begins at the root, and the root itself is a candidate: its ID
  // is -1, so it is its own match.
  EXPECT_EQ(smgr->getSceneNodeFromId(-1, nullptr), root);
  EXPECT_EQ(smgr->getRegisteredSceneNodeFactoryCount(), 1u);  // the default ones
  EXPECT_EQ(smgr->getRegisteredSceneNodeAnimatorFactoryCount(), 1u);
}

TEST_F(SceneManagerTest, LookupsGoThroughTheVirtualOperations) {
  // An override sees every step of the recursion.
  class CountingManager : public CSceneManager {
   public:
    using CSceneManager::CSceneManager;
    // Counts, then hands over to the base class. The base recursion has to call the virtual
    // function for each child; if it called itself directly, Steps would stop at 1.
    ISceneNode* getSceneNodeFromId(int id, ISceneNode* start) override {
      ++Steps;
      return CSceneManager::getSceneNodeFromId(id, start);
    }
    int Steps = 0;
  };
  CountingManager* counting = new CountingManager(driver, nullptr, nullptr, nullptr);
  TestNode* a = new TestNode(1);
  TestNode* b = new TestNode(2);
  counting->getRootSceneNode()->addChild(a);
  a->addChild(b);
  // The tree holds both nodes from here on, so the pointers stay usable until the manager is
  // dropped at the end.
  a->drop();
  b->drop();
  a->setName("Front");
  EXPECT_EQ(counting->getSceneNodeFromId(2, nullptr), b);
  // One call each for the root, a and b: 1 + 1 + 1 = 3.
  EXPECT_EQ(counting->Steps, 3);
  // The node is called "Front", so this match also shows that names are compared without regard to
  // case.
  EXPECT_EQ(counting->getSceneNodeFromName("front", nullptr), a);
  // The start node is tested before its children, so a search for any type that starts at a ends
  // at a.
  EXPECT_EQ(counting->getSceneNodeFromType(strova::scene::ESNT_ANY, a), a);
  strova::core::vector<ISceneNode*> all;
  counting->getSceneNodesFromType(strova::scene::ESNT_UNKNOWN, all, nullptr);
  // Both test nodes report the unknown type, while the root has the scene manager type and is left
  // out.
  EXPECT_EQ(all.size(), 2u);
  counting->drop();
}

TEST_F(SceneManagerTest, NodeFactoriesAnswerNewestFirstAnimatorNamesOldestFirst) {
  // A manager without the default factories, so that only these answer.
  smgr->drop();
  // Cleared before the constructor runs, because that is when the manager asks the hooks for its
  // default factories. Clearing them afterwards would leave the defaults registered, and they
  // could answer in place of the stubs.
  strova::scene::detail::sceneServiceHooks().createDefaultSceneNodeFactory = nullptr;
  strova::scene::detail::sceneServiceHooks().createDefaultSceneNodeAnimatorFactory = nullptr;
  smgr = new CSceneManager(driver, nullptr, nullptr, nullptr);
  NamedNodeFactory* first = new NamedNodeFactory("box", 1);
  NamedNodeFactory* second = new NamedNodeFactory("box", 2);
  NamedAnimatorFactory* firstAnimators = new NamedAnimatorFactory("spin");
  NamedAnimatorFactory* secondAnimators = new NamedAnimatorFactory("turn");
  smgr->registerSceneNodeFactory(first);
  smgr->registerSceneNodeFactory(second);
  // A null factory must be ignored: the lookups below walk the list and would otherwise reach it.
  smgr->registerSceneNodeFactory(nullptr);
  smgr->registerSceneNodeAnimatorFactory(firstAnimators);
  smgr->registerSceneNodeAnimatorFactory(secondAnimators);
  // One reference is the test's and one the manager's. After the four drops below the manager
  // alone keeps the factories alive.
  EXPECT_EQ(first->getReferenceCount(), 2);
  first->drop();
  second->drop();
  firstAnimators->drop();
  secondAnimators->drop();

  ISceneNode* made = smgr->addSceneNode("box", nullptr);
  ASSERT_NE(made, nullptr);
  // Both factories know "box", but the ID is 2, so the one registered last was asked first. A
  // later registration can thus override an earlier one.
  EXPECT_EQ(made->getID(), 2);
  // The stub factory adds to its parent unchecked, so the manager must have put its root in place
  // of the null before calling it.
  EXPECT_EQ(made->getParent(), smgr->getRootSceneNode());
  EXPECT_EQ(smgr->addSceneNode("sphere", nullptr), nullptr);
  EXPECT_STREQ(smgr->getSceneNodeTypeName(strova::scene::ESNT_UNKNOWN), "box");
  EXPECT_EQ(smgr->getSceneNodeTypeName(strova::scene::ESNT_CAMERA), nullptr);
  // Type names run the other way: both factories name the rotation type, and the first one
  // registered, "spin", wins.
  EXPECT_STREQ(smgr->getAnimatorTypeName(strova::scene::ESNAT_ROTATION), "spin");
}

TEST_F(SceneManagerTest, DefaultFactoriesAndParticleBuffersGoThroughTheHooks) {
  // Static, so that the lambdas below can use them without a capture. Statics keep their values if
  // the test is run again in the same process, which is why they are set explicitly before use.
  static int freedClassic, freedNew;
  static CSceneManager* madeFor;
  freedClassic = freedNew = 0;
  madeFor = nullptr;
  strova::scene::detail::SSceneServiceHooks& hooks = strova::scene::detail::sceneServiceHooks();
  hooks.createDefaultSceneNodeFactory =
      [](CSceneManager* m, strova::gui::ICursorControl*,
         const boost::intrusive_ptr<strova::io::IFileSystem>&) -> strova::scene::ISceneNodeFactory* {
    madeFor = m;
    return new NamedNodeFactory("empty", 7);
  };
  hooks.createDefaultSceneNodeAnimatorFactory =
      [](CSceneManager*, strova::gui::ICursorControl*) -> strova::scene::ISceneNodeAnimatorFactory* {
    return new NamedAnimatorFactory("flyCircle");
  };
  hooks.deleteParticleSystemSharedBuffer = [] { ++freedClassic; };
  hooks.deleteNewParticleSystemSharedBuffer = [] { ++freedNew; };

  CSceneManager* other = new CSceneManager(driver, nullptr, nullptr, nullptr);
  // The hook gets the manager that is still under construction, so a factory may store that
  // pointer but should not expect a finished object yet.
  EXPECT_EQ(madeFor, other);
  EXPECT_EQ(other->getRegisteredSceneNodeFactoryCount(), 1u);
  EXPECT_EQ(other->getRegisteredSceneNodeAnimatorFactoryCount(), 1u);
  EXPECT_NE(other->addSceneNode("empty", nullptr), nullptr);
  // Dropping the last reference destroys the manager, and its destructor runs each particle buffer
  // hook once.
  other->drop();
  EXPECT_EQ(freedClassic, 1);
  EXPECT_EQ(freedNew, 1);
}

TEST_F(SceneManagerTest, WithoutTheDefaultFactoriesAManagerMakesNothingAndSaysWhy) {
  strova::scene::detail::sceneServiceHooks().createDefaultSceneNodeFactory = nullptr;
  strova::scene::detail::sceneServiceHooks().createDefaultSceneNodeAnimatorFactory = nullptr;
  // The capture has to exist before the managers do, because the messages come from their
  // constructors.
  kestrtest::EngineLogCapture log;
  // Two rounds show that the message belongs to each manager and not to the process: a message
  // logged once would give a count of 1 below.
  for (int i = 0; i < 2; ++i) {
    CSceneManager* bare = new CSceneManager(driver, nullptr, nullptr, nullptr);
    EXPECT_EQ(bare->getRegisteredSceneNodeFactoryCount(), 0u);
    EXPECT_EQ(bare->getRegisteredSceneNodeAnimatorFactoryCount(), 0u);
    EXPECT_EQ(bare->addSceneNode("empty", nullptr), nullptr);
    bare->drop();
  }
  EXPECT_EQ(log.count("No default scene node factory"), 2);
  EXPECT_EQ(log.count("No default scene node animator factory"), 2);
  // Puts the hooks back, since they live outside the manager and would stay empty for whichever
  // manager is created next.
  strova::scene::detail::resetSceneServiceHooks();
}

TEST_F(SceneManagerTest, WithoutParticleNodesTheManagersEndSaysNothingOfTheirBuffers) {
  strova::scene::detail::resetSceneServiceHooks();  // the particle nodes may have filled them
  kestrtest::EngineLogCapture log;
  for (int i = 0; i < 3; ++i) (new CSceneManager(driver, nullptr, nullptr, nullptr))->drop();
  // The total covers every message, not just those about buffers. It also shows that the reset
  // brought the default factories back, because a manager without them logs two lines while it is
  // constructed.
  EXPECT_EQ(log.total(), 0) << log.all();
}

TEST_F(SceneManagerTest, UpdateAddsToTheClockOrTakesTheTimersTime) {
  TestNode* node = addNode(1);
  RecordingAnimator* animator = new RecordingAnimator();
  node->addAnimator(animator);
  animator->drop();
  // With false the manager animates the tree; with true it passes on the time and runs no
  // animation. Either way the step is added to one clock: 0 + 16 = 16, 16 + 16 = 32, 32 + 5 = 37.
  smgr->update(16.0f, false);
  smgr->update(16.0f, false);
  smgr->update(5.0f, true);
  strova::os::Timer::setTime(5000);
  // This particular value is not a step. It makes the manager take over the timer's time, so the
  // clock jumps from 37 to 5000, and the next step counts on from there: 5000 + 10 = 5010.
  smgr->update(-123456.0f, false);
  smgr->update(10.0f, false);
  const std::vector<std::string> expected = {"bind",    "animate 16",   "animate 32",
                                             "time 37", "animate 5000", "animate 5010"};
  EXPECT_EQ(animator->Calls, expected);
  // The timer is shared by the whole process, so the time set above would otherwise carry over
  // into later tests.
  strova::os::Timer::reset();
}

TEST_F(SceneManagerTest, TheDeletionQueueRemovesOnceAndDropsEachEntry) {
  TestNode* node = addNode(1);
  TestNode* child = addNode(2, node);
  // Keeps the child alive past its parent, so that it can still be inspected after the queue is
  // emptied.
  child->grab();
  smgr->addToDeletionQueue(node);
  smgr->addToDeletionQueue(node);
  smgr->addToDeletionQueue(nullptr);
  // One reference from the tree and one for each of the two queue entries; the null added nothing.
  // Duplicates are kept, so emptying the queue has to drop the node twice but take it out of the
  // tree once: 3 - 1 - 2 = 0.
  EXPECT_EQ(node->getReferenceCount(), 3);
  smgr->clearDeletionList();  // the last references: the node goes, and its child with it
  EXPECT_TRUE(smgr->getRootSceneNode()->getChildren().empty());
  EXPECT_EQ(child->getReferenceCount(), 1);
  // A dying parent has to clear the link in its children, or a child that is held elsewhere would
  // point to freed memory.
  EXPECT_EQ(child->getParent(), nullptr);
  child->drop();

  // A node queued while animating leaves the tree when the queue is emptied.
  TestNode* doomed = addNode(3);
  RecordingAnimator* deleter = new RecordingAnimator();
  // Queues the node instead of removing it, because this runs while the manager is walking the
  // tree, and a removal would change the child list under that walk.
  deleter->Action = [this](ISceneNode* n, unsigned) { smgr->addToDeletionQueue(n); };
  doomed->addAnimator(deleter);
  deleter->drop();
  smgr->update(1.0f, false);
  // The update leaves the queue alone: the node stays in the tree until clearDeletionList is
  // called.
  EXPECT_EQ(smgr->getRootSceneNode()->getChildCount(), 1u);
  smgr->clearDeletionList();
  EXPECT_EQ(smgr->getRootSceneNode()->getChildCount(), 0u);
}

TEST_F(SceneManagerTest, ActiveCameraAndEvents) {
  strova::scene::CCameraSceneNode* camera =
      new strova::scene::CCameraSceneNode(1, vector3df(0, 0, 0), vector3df(0, 0, 1), false);
  smgr->getRootSceneNode()->addChild(camera);
  // Cleared first, so that the flag seen below can only come from setting the camera.
  smgr->setVisibilityChanged(false);
  smgr->setActiveCamera(camera);
  EXPECT_TRUE(smgr->isVisibilityChanged());
  // The test, the root and the manager's active camera slot hold one reference each.
  EXPECT_EQ(camera->getReferenceCount(), 3);
  smgr->setVisibilityChanged(false);
  smgr->setActiveCamera(camera);  // already active: nothing
  EXPECT_FALSE(smgr->isVisibilityChanged());
  EXPECT_EQ(camera->getReferenceCount(), 3);

  strova::SEvent event = strova::SEvent();
  event.Kind = strova::EEK_KEY;
  // The camera has no animators yet, so nothing takes the event and the answer is false.
  EXPECT_FALSE(smgr->postEventFromUser(event));
  RecordingAnimator* deaf = new RecordingAnimator();
  RecordingAnimator* listener = new RecordingAnimator();
  listener->ReceivesEvents = true;
  listener->ConsumesEvents = true;
  camera->addAnimator(deaf);
  camera->addAnimator(listener);
  deaf->drop();
  listener->drop();
  EXPECT_TRUE(smgr->postEventFromUser(event));
  EXPECT_EQ(listener->Calls.back(), "event");
  EXPECT_EQ(deaf->Calls.back(), "bind");  // a plain animator never hears events
  // Turns off the camera as a whole: the listener is still attached and willing, yet the event is
  // no longer taken.
  camera->setInputReceiverEnabled(false);
  EXPECT_FALSE(smgr->postEventFromUser(event));

  camera->remove();  // clears the active camera first
  EXPECT_EQ(smgr->getActiveCamera(), nullptr);
  // Both the tree's and the manager's references are gone, 3 - 2 = 1, and the test's own is left.
  EXPECT_EQ(camera->getReferenceCount(), 1);
  camera->drop();
  EXPECT_FALSE(smgr->postEventFromUser(event));
}

TEST_F(SceneManagerTest, RemovingACameraHeldOnlyAsTheActiveCameraIsSafe) {
  strova::scene::CCameraSceneNode* camera =
      new strova::scene::CCameraSceneNode(1, vector3df(0, 0, 0), vector3df(0, 0, 1), false);
  // The camera is never added to the tree, so it has to be told its manager directly; remove()
  // needs that to clear the active camera.
  camera->setSceneManager(smgr);
  smgr->setActiveCamera(camera);
  camera->drop();  // the manager holds the only reference
  // Here remove() makes the manager let go of the last reference, so the camera can be destroyed
  // while its own member function is still running. Code in remove() must not touch the object
  // after that point, and the test doesn't use the pointer again either.
  camera->remove();
  EXPECT_EQ(smgr->getActiveCamera(), nullptr);
}

TEST_F(SceneManagerTest, AttributesAndClear) {
  ISceneNode* root = smgr->getRootSceneNode();
  root->setName("level");
  root->setID(4);
  smgr->setAmbientLight(strova::video::SColorf(0.1f, 0.2f, 0.3f, 1.0f));
  strova::io::CAttributes* attributes = new strova::io::CAttributes();
  root->serializeAttributes(attributes, nullptr);  // the root forwards to its manager
  EXPECT_EQ(attributes->getAttributeCount(), 3u);

  // Changed after the attributes were written, so the checks below show what reading them does:
  // the old name returns, and the root ends up at the origin, at scale one and visible.
  root->setPosition(vector3df(5, 5, 5));
  root->setScale(vector3df(3, 3, 3));
  root->setVisible(false);
  root->setName("other");
  root->deserializeAttributes(attributes, nullptr);
  EXPECT_STREQ(root->getName(), "level");
  EXPECT_EQ(root->getID(), 4);
  EXPECT_EQ(root->getAbsolutePosition(), vector3df(0, 0, 0));
  EXPECT_EQ(root->getScale(), vector3df(1, 1, 1));
  EXPECT_TRUE(root->isVisible());
  EXPECT_NEAR(smgr->getAmbientLight().g, 0.2f, 1e-6);
  attributes->drop();

  addNode(1);
  addNode(2);
  smgr->clear();
  // Clearing empties the tree but keeps the root object, so the pointer taken at the start is
  // still good.
  EXPECT_TRUE(root->getChildren().empty());
}

TEST_F(SceneManagerTest, ANewManagerCanCarryAClonedScene) {
  TestNode* a = addNode(1);
  addNode(2, a);
  TestNode* refusing = addNode(3);
  // Makes this node decline to be cloned, which must cost the copy that one node and not its
  // siblings.
  refusing->Cloneable = false;

  CSceneManager* empty = smgr->createNewSceneManager(false);
  EXPECT_TRUE(empty->getRootSceneNode()->getChildren().empty());
  // Without cloning, the new manager still shares the video driver but starts with an empty tree.
  EXPECT_EQ(empty->getVideoDriver(), driver);
  empty->drop();

  CSceneManager* copy = smgr->createNewSceneManager(true);
  ISceneNode* copiedA = copy->getSceneNodeFromId(1, nullptr);
  ASSERT_NE(copiedA, nullptr);
  EXPECT_NE(copiedA, a);
  // Clones have to belong to the manager that carries them; a link to the old one would dangle
  // once that manager is dropped.
  EXPECT_EQ(copiedA->getSceneManager(), copy);
  EXPECT_NE(copy->getSceneNodeFromId(2, nullptr), nullptr);
  EXPECT_EQ(copy->getSceneNodeFromId(3, nullptr), nullptr);
  copy->drop();
}

TEST_F(SceneManagerTest, NodesThatOutliveTheirManagerForgetIt) {
  TestNode* kept = addNode(1);
  TestNode* child = addNode(2, kept);
  // The extra reference lets the node survive the manager. The child survives through its parent,
  // so the manager must clear its pointer in the whole subtree and not just in the root's
  // children.
  kept->grab();
  smgr->drop();
  // Keeps the fixture from reaching the manager that was just released.
  smgr = nullptr;
  EXPECT_EQ(kept->getSceneManager(), nullptr);
  EXPECT_EQ(child->getSceneManager(), nullptr);
  kept->removeAll();  // would tell a manager that is gone
  kept->drop();
}

TEST(SceneCoreHelpers, HeapsortAgreesWithStdSort) {
  std::mt19937 rng(3);
  // Covers the empty array, a single element, odd and even sizes and a large one. The values span
  // just 101 numbers, so the run of 1000 is certain to contain duplicates.
  for (int count : {0, 1, 2, 3, 7, 64, 1000}) {
    std::vector<int> values(static_cast<size_t>(count));
    for (int& v : values) v = std::uniform_int_distribution<int>(-50, 50)(rng);
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    strova::core::heapsort(values.data(), count);
    EXPECT_EQ(values, expected) << count;
  }
}

TEST(SceneCoreHelpers, RandomStringsComeFromLrand48) {
  srand48(42);
  const strova::core::stringc text = strova::core::randomString(12);
  // The same seed restarts the same sequence, so the loop below can replay the draws: one lrand48
  // call per character, in order, modulo the 62 characters. An extra draw or a reordered alphabet
  // in randomString would fail here.
  srand48(42);
  static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string expected;
  for (int i = 0; i < 12; ++i) expected += alphabet[lrand48() % 62];
  EXPECT_EQ(std::string(text.c_str()), expected);
  EXPECT_TRUE(strova::core::randomString(0).empty());
}

}  // namespace
