// The default scene node and animator factories: the type tables, exact names, what each
// kind makes and who owns it, and their registration by the scene manager.
#include <gtest/gtest.h>

#include "SceneManagerFixture.h"
#include "SceneTestNodes.h"
#include "os/Timer.h"
#include "scene/animators/CDefaultSceneNodeAnimatorFactory.h"
#include "scene/nodes/CDefaultSceneNodeFactory.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/ICameraSceneNode.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "support/EngineLogCapture.h"

using namespace strova::scene;
using strova::core::vector3df;

namespace {

// Builds its own pair of factories on the fixture's scene manager, apart from the pair the manager
// registers itself, so most cases call the factories directly. The shared Timer's time is saved
// and put back, because one case moves it.
class DefaultFactories : public scenetest::SceneManagerFixture {
 protected:
  void SetUp() override {
    SceneManagerFixture::SetUp();
    nodes = new CDefaultSceneNodeFactory(smgr, nullptr, nullptr);
    animators = new CDefaultSceneNodeAnimatorFactory(smgr, nullptr);
    savedTime = strova::os::Timer::getTime();
  }
  void TearDown() override {
    strova::os::Timer::setTime(savedTime);
    // The factories were made with the scene manager, so they go before the base fixture is torn
    // down.
    nodes->drop();
    animators->drop();
    SceneManagerFixture::TearDown();
  }
  CDefaultSceneNodeFactory* nodes = nullptr;
  CDefaultSceneNodeAnimatorFactory* animators = nullptr;
  unsigned int savedTime = 0;
};

// Casts without a check, so it is only for mesh nodes that have a mesh with at least one buffer.
// The factory's bare "mesh" kind has no mesh and must not be passed here.
unsigned int vertexCount(ISceneNode* node) {
  return static_cast<IMeshSceneNode*>(node)->getMesh()->getMeshBuffer(0)->getVertexStreams()->getVertexCount();
}

}  // namespace

TEST_F(DefaultFactories, TheNodeTableListsSixteenCodesInOrder) {
  const char* const table[][2] = {{"cube", "cube"},         {"sphr", "sphere"},
                                  {"text", "text"},         {"terr", "terrain"},
                                  {"sky_", "skyBox"},       {"shdw", "shadowVolume"},
                                  {"mesh", "mesh"},         {"lght", "light"},
                                  {"emty", "empty"},        {"dmmy", "dummyTransformation"},
                                  {"cam_", "camera"},       {"bill", "billBoard"},
                                  {"amsh", "animatedMesh"}, {"ptcl", "particleSystem"},
                                  {"camM", "cameraMaya"},   {"camF", "cameraFPS"}};
  ASSERT_EQ(nodes->getCreatableSceneNodeTypeCount(), 16u);
  for (unsigned int i = 0; i < 16; ++i) {
    const char* c = table[i][0];
    // A node type is four characters packed into 32 bits, so the table writes each code as text,
    // padded with an underscore where it is shorter, as in "cam_".
    const uint32_t code = makeSceneNodeType(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(nodes->getCreateableSceneNodeType(i), code) << c;
    EXPECT_STREQ(nodes->getCreateableSceneNodeTypeName(i), table[i][1]);
    // The name lookup is overloaded: an unsigned argument is a table index, while the enum type is
    // searched for as a code. The cast picks the second form.
    EXPECT_STREQ(nodes->getCreateableSceneNodeTypeName(static_cast<E_SCENE_NODE_TYPE>(code)), table[i][1]);
    EXPECT_EQ(nodes->getTypeFromName(table[i][1]), code);
  }
  // The first character lies in the lowest byte: c, u, b, e are 0x63, 0x75, 0x62, 0x65, which
  // reads 0x65627563.
  EXPECT_EQ(nodes->getCreateableSceneNodeType(0), 0x65627563u);
  // Valid indices are 0 to 15. From 16 on the type is the unknown code and the name is null, so
  // callers can detect the end.
  EXPECT_EQ(nodes->getCreateableSceneNodeType(16), static_cast<uint32_t>(ESNT_UNKNOWN));
  EXPECT_EQ(static_cast<uint32_t>(ESNT_UNKNOWN), 0x6E6B6E75u);
  EXPECT_EQ(nodes->getCreateableSceneNodeTypeName(16u), nullptr);
  EXPECT_EQ(nodes->getCreateableSceneNodeTypeName(ESNT_SCENE_MANAGER), nullptr);
  // The match is on the whole name and its case: a different case, a prefix, a longer word and a
  // type code used as a name all fail.
  for (const char* name : {"Cube", "cub", "cubes", "CAMERA", "", "unkn"})
    EXPECT_EQ(nodes->getTypeFromName(name), static_cast<uint32_t>(ESNT_UNKNOWN)) << name;
  EXPECT_EQ(nodes->getTypeFromName(nullptr), static_cast<uint32_t>(ESNT_UNKNOWN));
  // The table lists this kind, but the factory makes no node for it even with a valid parent, so
  // being listed does not promise a node.
  EXPECT_EQ(nodes->addSceneNode("shadowVolume", smgr->getRootSceneNode()), nullptr);
  EXPECT_EQ(nodes->addSceneNode(ESNT_UNKNOWN, nullptr), nullptr);
  EXPECT_EQ(nodes->addSceneNode("Cube", nullptr), nullptr);
}

TEST_F(DefaultFactories, MeshKindsAndOwnership) {
  ISceneNode* root = smgr->getRootSceneNode();
  ISceneNode* cube = nodes->addSceneNode("cube", root);
  ASSERT_TRUE(cube);
  // With a parent the factory gives up its own reference, so the returned pointer is borrowed and
  // the test must not drop it.
  EXPECT_EQ(cube->getReferenceCount(), 1);  // only the parent's
  EXPECT_EQ(cube->getParent(), root);
  // Cube and sphere are ordinary mesh nodes with a ready mesh: their own codes select what to
  // make, but the node reports the mesh type.
  EXPECT_EQ(cube->getType(), static_cast<uint32_t>(ESNT_MESH));
  EXPECT_EQ(cube->getID(), -1);
  // Six faces with four corners each; corners are not shared between faces.
  EXPECT_EQ(vertexCount(cube), 24u);
  EXPECT_EQ(static_cast<IMeshSceneNode*>(cube)->getMesh()->getReferenceCount(), 2);  // the node and us
  ISceneNode* sphere = nodes->addSceneNode(ESNT_SPHERE, nullptr);
  ASSERT_TRUE(sphere);
  // Without a parent the single reference passes to the caller, who has to drop the node.
  EXPECT_EQ(sphere->getReferenceCount(), 1);  // the caller's
  EXPECT_EQ(sphere->getParent(), nullptr);
  // 17 x 16 + 2 = 274 vertices.
  EXPECT_EQ(vertexCount(sphere), 17u * 16 + 2);
  // The sphere's default radius is 5 about the origin, so its box reaches 5 upwards.
  EXPECT_NEAR(static_cast<IMeshSceneNode*>(sphere)->getMesh()->getBoundingBox().MaxEdge.Y, 5.0f, 1e-6);
  sphere->drop();
  ISceneNode* mesh = nodes->addSceneNode("mesh", nullptr);
  ASSERT_TRUE(mesh);
  // This kind starts without a mesh; whoever asked for it supplies one later.
  EXPECT_FALSE(static_cast<IMeshSceneNode*>(mesh)->getMesh());
  mesh->drop();
  ISceneNode* empty = nodes->addSceneNode("empty", root);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->getType(), static_cast<uint32_t>(ESNT_EMPTY));
  ISceneNode* dummy = nodes->addSceneNode("dummyTransformation", root);
  ASSERT_TRUE(dummy);
  EXPECT_EQ(dummy->getType(), static_cast<uint32_t>(ESNT_DUMMY_TRANSFORMATION));
  ISceneNode* animated = nodes->addSceneNode("animatedMesh", root);
  ASSERT_TRUE(animated);
  EXPECT_EQ(animated->getType(), static_cast<uint32_t>(ESNT_ANIMATED_MESH));
  // The node has no mesh yet, and so no materials.
  EXPECT_EQ(animated->getMaterialCount(), 0u);
  // Every other kind of the table makes its own node.
  const std::pair<const char*, E_SCENE_NODE_TYPE> others[] = {
      {"skyBox", ESNT_SKY_BOX}, {"light", ESNT_LIGHT}, {"text", ESNT_TEXT},
      {"terrain", ESNT_TERRAIN}, {"billBoard", ESNT_BILLBOARD}};
  for (const auto& kind : others) {
    ISceneNode* made = nodes->addSceneNode(kind.first, root);
    ASSERT_TRUE(made) << kind.first;
    EXPECT_EQ(made->getType(), static_cast<uint32_t>(kind.second)) << kind.first;
    EXPECT_EQ(made->getReferenceCount(), 1) << kind.first;
  }
  // Makes a further sky box, which the root also owns, and expects one material for each of the
  // six sides.
  EXPECT_EQ(nodes->addSceneNode("skyBox", root)->getMaterialCount(), 6u);
}

TEST_F(DefaultFactories, CamerasBecomeActiveAndCarryTheirAnimators) {
  ISceneNode* camera = nodes->addSceneNode("camera", nullptr);
  ASSERT_TRUE(camera);
  // A camera becomes the active one even without a parent, which explains its second reference.
  EXPECT_EQ(static_cast<ISceneNode*>(smgr->getActiveCamera()), camera);
  EXPECT_EQ(camera->getReferenceCount(), 2);  // the caller's and the active camera's
  EXPECT_EQ(camera->getType(), static_cast<uint32_t>(ESNT_CAMERA));
  EXPECT_EQ(static_cast<ICameraSceneNode*>(camera)->getTarget(), vector3df(0, 0, 100));
  EXPECT_TRUE(camera->getAnimators().empty());
  // Gives back the caller's reference; the scene manager still holds the camera until another one
  // becomes active.
  camera->drop();
  struct SCase {
    const char* name;
    E_SCENE_NODE_ANIMATOR_TYPE animator;
  };
  // Each of these cameras replaces the previous active one and comes with a single animator of its
  // own kind.
  for (const SCase& c : {SCase{"cameraMaya", ESNAT_CAMERA_MAYA}, SCase{"cameraFPS", ESNAT_CAMERA_FPS}}) {
    ISceneNode* made = nodes->addSceneNode(c.name, smgr->getRootSceneNode());
    ASSERT_TRUE(made) << c.name;
    EXPECT_EQ(static_cast<ISceneNode*>(smgr->getActiveCamera()), made);
    ASSERT_EQ(made->getAnimators().size(), 1u);
    ISceneNodeAnimator* animator = made->getAnimators().front();
    EXPECT_EQ(animator->getType(), c.animator);
    // The factory dropped its own reference after attaching the animator, so the camera is its
    // sole owner.
    EXPECT_EQ(animator->getReferenceCount(), 1);
  }
}

TEST_F(DefaultFactories, TheParticleSystemIsTheGenericNodeUntilItsHookIsReplaced) {
  // Starts before the first request, so the counts below cover all the messages of this case.
  kestrtest::EngineLogCapture log;
  ISceneNode* generic = nodes->addSceneNode("particleSystem", smgr->getRootSceneNode());
  ASSERT_TRUE(generic);
  EXPECT_EQ(generic->getType(), static_cast<uint32_t>(ESNT_PARTICLE_SYSTEM));
  EXPECT_EQ(generic->getID(), -1);
  EXPECT_EQ(generic->getReferenceCount(), 1);  // the parent's
  EXPECT_EQ(generic->getParent(), smgr->getRootSceneNode());
  EXPECT_EQ(log.count("No particle system node creator"), 0);
  // Without the hook no node is made, and each request says why.
  detail::sceneServiceHooks().createParticleSystemSceneNode = nullptr;
  // Two requests have to log two messages: a warning given just once would fail the count.
  for (int round = 0; round < 2; ++round)
    EXPECT_EQ(nodes->addSceneNode("particleSystem", smgr->getRootSceneNode()), nullptr);
  EXPECT_EQ(log.count("No particle system node creator"), 2);
  // Another particle node comes through the hook once it is filled.
  detail::sceneServiceHooks().createParticleSystemSceneNode = [](CSceneManager*) -> ISceneNode* {
    // The hook hands over a node with one reference. The factory attaches it to the parent and
    // drops that reference, which leaves the count of 1 checked below. The ID 44 marks the node as
    // the hook's.
    return new scenetest::TestNode(44);
  };
  ISceneNode* particles = nodes->addSceneNode("particleSystem", smgr->getRootSceneNode());
  ASSERT_TRUE(particles);
  EXPECT_EQ(particles->getID(), 44);
  EXPECT_EQ(particles->getReferenceCount(), 1);
}

TEST_F(DefaultFactories, TheAnimatorTableAndWhatEachKindMakes) {
  // The order matters: entry i has to belong to the animator type whose enum value is i. Node
  // types differ in this, since their codes are packed characters.
  const char* const names[] = {"flyCircle", "flyStraight", "followSpline",      "rotation",  "texture",
                               "deletion",  "collisionResponse", "cameraFPS", "cameraMaya"};
  ASSERT_EQ(animators->getCreatableSceneNodeAnimatorTypeCount(), 9u);
  for (unsigned int i = 0; i < 9; ++i) {
    EXPECT_EQ(animators->getCreateableSceneNodeAnimatorType(i), static_cast<E_SCENE_NODE_ANIMATOR_TYPE>(i));
    EXPECT_STREQ(animators->getCreateableSceneNodeAnimatorTypeName(i), names[i]);
    EXPECT_STREQ(animators->getCreateableSceneNodeAnimatorTypeName(static_cast<E_SCENE_NODE_ANIMATOR_TYPE>(i)),
                 names[i]);
    EXPECT_EQ(animators->getTypeFromName(names[i]), static_cast<E_SCENE_NODE_ANIMATOR_TYPE>(i));
    // With a null target nothing is animated yet and the caller holds the only reference, so each
    // animator is dropped at the end of its round.
    ISceneNodeAnimator* made = animators->createSceneNodeAnimator(names[i], nullptr);
    ASSERT_TRUE(made) << names[i];
    EXPECT_EQ(made->getType(), static_cast<E_SCENE_NODE_ANIMATOR_TYPE>(i));
    EXPECT_EQ(made->getReferenceCount(), 1);
    made->drop();
  }
  // Index 9 is one past the last entry.
  EXPECT_EQ(animators->getCreateableSceneNodeAnimatorType(9), ESNAT_UNKNOWN);
  EXPECT_EQ(animators->getCreateableSceneNodeAnimatorTypeName(9u), nullptr);
  EXPECT_EQ(animators->getTypeFromName("FlyCircle"), ESNAT_UNKNOWN);
  EXPECT_EQ(animators->getTypeFromName("fly"), ESNAT_UNKNOWN);
  EXPECT_EQ(animators->createSceneNodeAnimator(ESNAT_UNKNOWN, nullptr), nullptr);
  // An enum value outside the table gives null, just as the unknown type does.
  EXPECT_EQ(animators->createSceneNodeAnimator(static_cast<E_SCENE_NODE_ANIMATOR_TYPE>(9), nullptr), nullptr);

  // With a target the node holds a second reference.
  scenetest::TestNode* node = addNode(3);
  ISceneNodeAnimator* deletion = animators->createSceneNodeAnimator("deletion", node);
  // Unlike addSceneNode with a parent, the animator factory leaves the caller a reference even
  // when it attaches the animator, so the caller always has one to drop.
  EXPECT_EQ(deletion->getReferenceCount(), 2);
  EXPECT_EQ(node->getAnimators().size(), 1u);
  deletion->drop();
}

TEST_F(DefaultFactories, AnimatorsStartNowExceptTheSplineAndTheDeletionWaitsFiveSeconds) {
  scenetest::TestNode node;
  // The three animators made next see a current time of 1000, and the late circle sees 3000. The
  // passes below use explicit times, so the results show which start each one took.
  strova::os::Timer::setTime(1000);
  ISceneNodeAnimator* early = animators->createSceneNodeAnimator(ESNAT_FLY_CIRCLE, nullptr);
  ISceneNodeAnimator* spline = animators->createSceneNodeAnimator(ESNAT_FOLLOW_SPLINE, nullptr);
  ISceneNodeAnimator* deletion = animators->createSceneNodeAnimator(ESNAT_DELETION, nullptr);
  strova::os::Timer::setTime(3000);
  ISceneNodeAnimator* late = animators->createSceneNodeAnimator(ESNAT_FLY_CIRCLE, nullptr);
  // At its own start a circle sits at radius 10 along its u axis.
  late->animateNode(&node, 3000);
  const vector3df atStart = node.getPosition();
  // At 3000 the early circle is 2000 ms into its flight and has moved on. At 1000, its own start,
  // it is back at the point where the late one began.
  early->animateNode(&node, 3000);
  EXPECT_NE(node.getPosition(), atStart);
  early->animateNode(&node, 1000);
  EXPECT_EQ(node.getPosition(), atStart);
  // The circle's centre is the origin, so the distance from it is the default radius of 10.
  EXPECT_NEAR(atStart.getLength(), 10.0f, 1e-5);
  // The spline counts from time 0 although the Timer stood at 1000 when it was made. Time 0 gives
  // its first point and time 1000 its second, (10, 5, 10); a start at 1000 would still give the
  // first.
  spline->animateNode(&node, 0);
  EXPECT_EQ(node.getPosition(), vector3df(0, 0, 0));
  spline->animateNode(&node, 1000);
  EXPECT_EQ(node.getPosition(), vector3df(10, 5, 10));
  scenetest::TestNode* doomed = addNode(9);
  // Made at 1000 with a wait of 5000, the deletion is due after 6000. At exactly 6000 the node is
  // not yet queued, so clearing the list leaves it in place.
  deletion->animateNode(doomed, 6000);
  smgr->clearDeletionList();
  EXPECT_EQ(doomed->getParent(), smgr->getRootSceneNode());
  // Removal takes away the parent's reference. This extra one keeps the node alive, so that its
  // parent can be read afterwards.
  doomed->grab();
  deletion->animateNode(doomed, 6001);
  // animateNode just queues the node; clearing the deletion list is what detaches it from its
  // parent.
  smgr->clearDeletionList();
  EXPECT_EQ(doomed->getParent(), nullptr);
  doomed->drop();
  for (ISceneNodeAnimator* a : {early, spline, deletion, late}) a->drop();
}

TEST_F(DefaultFactories, TheSceneManagerRegistersBothAndCreatesThroughThem) {
  // Both counts are 1 without this fixture's own two factories, which were never registered.
  EXPECT_EQ(smgr->getRegisteredSceneNodeFactoryCount(), 1u);
  EXPECT_EQ(smgr->getRegisteredSceneNodeAnimatorFactoryCount(), 1u);
  ISceneNode* cube = smgr->addSceneNode("cube");
  ASSERT_TRUE(cube);
  // Called without a parent, the manager puts the node under its root. A null parent given to the
  // factory itself leaves the node unattached.
  EXPECT_EQ(cube->getParent(), smgr->getRootSceneNode());
  EXPECT_STREQ(smgr->getSceneNodeTypeName(ESNT_CAMERA), "camera");
  EXPECT_STREQ(smgr->getAnimatorTypeName(ESNAT_COLLISION_RESPONSE), "collisionResponse");
}
