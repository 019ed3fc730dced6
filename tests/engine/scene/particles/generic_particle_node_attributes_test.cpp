// The generic particle node's attributes (what it writes, how it rebuilds emitter and
// affectors), a scene file round trip, and its clone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../SceneManagerFixture.h"
#include "GenericParticleTesting.h"
#include "io/CAttributes.h"
#include "io/CFileSystem.h"
#include "scene/mesh/SAnimatedMesh.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/particles/CParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/particles/CParticleBoxEmitter.h"
#include "scene/particles/CParticleFadeOutAffector.h"
#include "scene/particles/CParticleGravityAffector.h"
#include "scene/particles/CParticleSizeAffector.h"
#include "scene/particles/CParticleSphereEmitter.h"
#include "scene/particles/CParticleSpinAffector.h"
#include "scene/particles/CParticleSystemSceneNode.h"
#include "support/TempDataFolder.h"
#include "support/scene/CTestMesh.h"
#include "support/video/ImageTools.h"
#include "support/video/MaterialSamples.h"

using namespace strova::scene;
using namespace particletest;
using strova::core::aabbox3df;
using strova::core::dimension2d;

namespace {

// The caller owns the one reference this returns and has to drop it, since the node is not put
// into a scene. The id 7 and the position (1, 2, 3) are read back in the clone test, so changing
// them here breaks that test.
CParticleSystemSceneNode* newNode() {
  return new CParticleSystemSceneNode(true, 7, vector3df(1, 2, 3), vector3df(0, 0.5f, 0), vector3df(1, 1, 1));
}

// Takes over the reference that a create call returns. The node takes its own reference in
// setEmitter, so dropping the creator's one leaves the emitter living as long as the node keeps
// it. The caller must not drop the pointer again.
void attach(CParticleSystemSceneNode* node, IParticleEmitter* emitter) {
  node->setEmitter(emitter);
  emitter->drop();
}
// The same handover for an affector. Because the creator's reference is gone afterwards, the clone
// test can expect a count of exactly 2, one for each node that holds the affector.
void attach(CParticleSystemSceneNode* node, IParticleAffector* affector) {
  node->addAffector(affector);
  affector->drop();
}

// A node with a box emitter and every kind of affector.
CParticleSystemSceneNode* fullNode() {
  // The order of the attach calls below is the order in which the affector entries are written and
  // rebuilt, so moving one changes the expected lists in the tests.
  CParticleSystemSceneNode* node = newNode();
  attach(node, node->createBoxEmitter(aabbox3df(-1, -2, -3, 1, 2, 3), vector3df(0, 0.1f, 0), 20, 40, Black, White, 500,
                                      900, 10));
  attach(node, node->createFadeOutParticleAffector(SColor(1, 2, 3, 4), 300));
  // Attraction and rotation write a bare "Affector" entry with no settings behind it, unlike the
  // other four affectors here.
  attach(node, node->createAttractionAffector(vector3df(0, 0, 0), 1, true, true, true, true));
  attach(node, node->createGravityAffector(vector3df(0, -0.5f, 0), 700));
  attach(node, node->createRotationAffector(vector3df(0, 10, 0), vector3df(0, 0, 0)));
  attach(node, node->createSizeAffector(2, 10, 100, 200));
  attach(node, node->createSpinAffector(1500, 5));
  node->setParticleSize(dimension2d<float>(3, 4));
  // A fresh node has global particles, so a false value found after reading must have come from
  // the attributes.
  node->setParticlesAreGlobal(false);
  return node;
}

// Keeps the stored order and repeated names, which matters because "Affector" and "Variation"
// occur several times and only their position tells which affector they belong to.
std::vector<std::string> names(strova::io::CAttributes& a) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < a.getAttributeCount(); ++i) out.push_back(a.getAttributeName(int(i)));
  return out;
}

// Reduces the affector list to its types in list order, so one comparison checks number, kind and
// order together.
std::vector<int> affectorTypes(CParticleSystemSceneNode* node) {
  std::vector<int> out;
  for (IParticleAffector* a : node->getAffectors()) out.push_back(a->getType());
  return out;
}

}  // namespace

TEST(GenericParticleNodeAttributes, WritesBaseSettingsEmitterAndAffectorsInOrder) {
  CParticleSystemSceneNode* node = fullNode();
  strova::io::CAttributes out;
  strova::io::SAttributeReadWriteOptions options;
  // This option bit makes the node add one more "Affector" entry after its last affector, which is
  // the thirtieth and last name in the list below.
  options.Flags = 2;
  node->serializeAttributes(&out, &options);
  std::vector<std::string> got = names(out);
  // Only the end of the attribute list is compared, so whatever the node writes before
  // "GlobalParticles" does not matter here. An affector is an "Affector" entry followed by its
  // settings; two such entries in a row mean that the first has none, as with attraction before
  // gravity and rotation before size.
  const std::vector<std::string> tail = {"GlobalParticles",
                                         "ParticleWidth",
                                         "ParticleHeight",
                                         "Emitter",
                                         "Box",
                                         "Direction",
                                         "MinParticlesPerSecond",
                                         "MaxParticlesPerSecond",
                                         "MinStartColor",
                                         "MaxStartColor",
                                         "MinLifeTime",
                                         "MaxLifeTime",
                                         "MaxAngleDegrees",
                                         "Affector",
                                         "TargetColor",
                                         "FadeOutTime",
                                         "Affector",
                                         "Affector",
                                         "Gravity",
                                         "TimeForceLost",
                                         "Affector",
                                         "Affector",
                                         "TargetSize",
                                         "Variation",
                                         "GrowForTime",
                                         "FadeForTime",
                                         "Affector",
                                         "SpinTime",
                                         "Variation",
                                         "Affector"};
  // Must stop the test when the list is too short, because the subtraction in the next line would
  // otherwise step in front of the first element.
  ASSERT_GE(got.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(got.end() - long(tail.size()), got.end()), tail);
  EXPECT_STREQ(out.getEnum("Emitter"), "Box");
  // Read by index because the name "Affector" is used seven times in this list and could not
  // single out the last entry.
  EXPECT_STREQ(out.getEnum(int(got.size()) - 1), "None");  // the closing entry of option bit 2
  node->drop();
}

TEST(GenericParticleNodeAttributes, ReadingRebuildsTheBoxEmitterAndTheAffectorsThatHaveSettings) {
  CParticleSystemSceneNode* node = fullNode();
  strova::io::CAttributes out;
  node->serializeAttributes(&out, nullptr);
  CParticleSystemSceneNode* back = newNode();
  // The target has neither emitter nor affectors of its own set by the test, so what is found
  // below was built from the attribute list.
  back->deserializeAttributes(&out, nullptr);
  EXPECT_FALSE(back->getParticlesAreGlobal());
  EXPECT_EQ(back->getParticleSize(), dimension2d<float>(3, 4));
  CParticleBoxEmitter* box = dynamic_cast<CParticleBoxEmitter*>(back->getEmitter());
  // Ends the test when the emitter is missing or of another class, before the box pointer is used.
  ASSERT_TRUE(box);
  EXPECT_EQ(box->getBox(), aabbox3df(-1, -2, -3, 1, 2, 3));
  EXPECT_EQ(box->getMaxParticlesPerSecond(), 40u);
  EXPECT_EQ(box->getMaxAngleDegrees(), 10);
  // Attraction and rotation have no settings to read and are not rebuilt.
  EXPECT_EQ(affectorTypes(back), (std::vector<int>{EPAT_FADE_OUT, EPAT_GRAVITY, EPAT_SIZE, EPAT_SPIN}));
  // Copied into a vector so that the affectors can be reached by index. The pointers are borrowed
  // from the node and end with its drop below.
  const std::vector<IParticleAffector*> a(back->getAffectors().begin(), back->getAffectors().end());
  // The static casts depend on the type order compared above: index 0 is the fade-out, 1 gravity,
  // 2 size and 3 spin. The values are the ones given in fullNode, for example 200 as the last
  // argument of the size affector.
  EXPECT_EQ(static_cast<CParticleFadeOutAffector*>(a[0])->getTargetColor(), SColor(1, 2, 3, 4));
  EXPECT_EQ(static_cast<CParticleGravityAffector*>(a[1])->getTimeForceLost(), 700.0f);
  EXPECT_EQ(static_cast<CParticleSizeAffector*>(a[2])->getFadeForTime(), 200.0f);
  EXPECT_EQ(static_cast<CParticleSpinAffector*>(a[3])->getSpinTime(), 1500.0f);
  node->drop();
  back->drop();
}

TEST(GenericParticleNodeAttributes, ANodeWithoutEmitterOrWithAShapeEmitterKeepsItsAffectorsOnReload) {
  struct SCase {
    bool Sphere;
    const char* Name;
  };
  // Both cases must end with no emitter and the same two affectors. They differ in the written
  // list: without an emitter there is no "Emitter" entry, with a sphere there is one that the
  // reader has to get past to reach the affectors.
  for (const SCase& c : {SCase{false, "none"}, SCase{true, "sphere"}}) {
    CParticleSystemSceneNode* node = newNode();
    if (c.Sphere)
      attach(node, node->createSphereEmitter(vector3df(), 2, vector3df(0, 1, 0), 1, 2, Black, White, 1, 2, 0));
    attach(node, node->createGravityAffector(vector3df(0, -2, 0), 50));
    attach(node, node->createSpinAffector(300, 0));
    strova::io::CAttributes out;
    node->serializeAttributes(&out, nullptr);
    EXPECT_EQ(out.existsAttribute("Emitter"), c.Sphere) << c.Name;
    CParticleSystemSceneNode* back = newNode();
    // The target starts with a point emitter on purpose of the check below: a null emitter
    // afterwards proves that reading removed the old one, even in the case where the list has no
    // "Emitter" entry at all.
    attach(back, back->createPointEmitter(vector3df(0, 1, 0), 1, 1, Black, White, 1, 1, 0));
    back->deserializeAttributes(&out, nullptr);
    EXPECT_EQ(back->getEmitter(), nullptr) << c.Name;  // a sphere is not rebuilt from attributes
    EXPECT_EQ(affectorTypes(back), (std::vector<int>{EPAT_GRAVITY, EPAT_SPIN})) << c.Name;
    node->drop();
    back->drop();
  }
}

TEST(GenericParticleNodeAttributes, ListsWithoutParticleEntriesOrWithUnknownNamesRebuildNothing) {
  CParticleSystemSceneNode* node = fullNode();
  strova::io::CAttributes plain;
  plain.addBool("GlobalParticles", true, false);
  // A list with a base setting but no emitter or affector entry changes that setting and leaves
  // the particle parts alone. The node was set to local particles in fullNode, so true shows that
  // the value was read, while the box emitter and all six affectors stay.
  node->deserializeAttributes(&plain, nullptr);
  EXPECT_TRUE(node->getParticlesAreGlobal());
  EXPECT_NE(node->getEmitter(), nullptr);
  EXPECT_EQ(node->getAffectors().size(), 6u);

  strova::io::CAttributes odd;
  // The entries are arranged to show what each name does. "Cylinder" leaves the node without an
  // emitter, and "Rotate" and "Wobble" build nothing but do not end the reading, since the
  // "FadeOut" after them is still built. "Gravity" lies behind a foreign entry and is not reached.
  odd.addEnum("Emitter", "Cylinder", ParticleEmitterTypeNames, false);
  odd.addEnum("Affector", "Rotate", ParticleAffectorTypeNames, false);
  odd.addEnum("Affector", "Wobble", ParticleAffectorTypeNames, false);
  odd.addEnum("Affector", "FadeOut", ParticleAffectorTypeNames, false);
  odd.addInt("Other", 3, false);
  odd.addEnum("Affector", "Gravity", ParticleAffectorTypeNames, false);
  node->deserializeAttributes(&odd, nullptr);
  EXPECT_EQ(node->getEmitter(), nullptr);
  // A fade-out with its default settings; the reading stops at "Other".
  ASSERT_EQ(affectorTypes(node), (std::vector<int>{EPAT_FADE_OUT}));
  // The fade-out that fullNode attached had a time of 300, so 1000 shows that this is a new
  // affector and that the six old ones were replaced, not added to.
  EXPECT_EQ(static_cast<CParticleFadeOutAffector*>(node->getAffectors().front())->getFadeOutTime(), 1000.0f);
  node->drop();
}

TEST(GenericParticleNodeAttributes, ACloneSharesItsAffectorsAndRebuildsItsEmitter) {
  kestrtest::SMaterialSamples samples;
  CParticleSystemSceneNode* node = newNode();
  attach(node,
         node->createSphereEmitter(vector3df(1, 2, 3), 4, vector3df(0, 0.2f, 0), 6, 8, Black, White, 100, 200, 30));
  attach(node, node->createGravityAffector(vector3df(0, -1, 0), 10));
  node->getMaterial(0) = samples.Material;
  node->setParticleSize(dimension2d<float>(2, 2));
  // The first update of a node emits nothing and just stores its time, which gives the clone a
  // clock value of 500 to take over.
  node->doParticleSystem(500);
  ISceneNode* made = node->clone();
  ASSERT_TRUE(made);
  CParticleSystemSceneNode* copy = static_cast<CParticleSystemSceneNode*>(made);
  EXPECT_EQ(copy->getID(), 7);
  EXPECT_EQ(copy->getPosition(), vector3df(1, 2, 3));
  EXPECT_EQ(copy->getLastUpdateTime(), 500u);
  EXPECT_EQ(copy->getParticleSize(), dimension2d<float>(2, 2));
  // The affector is shared by pointer, so a change made through one node is seen by the other. The
  // count of 2 is one reference from each node.
  EXPECT_EQ(copy->getAffectors().front(), node->getAffectors().front());
  EXPECT_EQ(node->getAffectors().front()->getReferenceCount(), 2);
  CParticleSphereEmitter* sphere = dynamic_cast<CParticleSphereEmitter*>(copy->getEmitter());
  ASSERT_TRUE(sphere);
  // The emitter is a separate object with equal settings, so changing the emitter of one node
  // leaves the other's as it was.
  EXPECT_NE(copy->getEmitter(), node->getEmitter());
  EXPECT_EQ(sphere->getCenter(), vector3df(1, 2, 3));
  EXPECT_EQ(sphere->getRadius(), 4.0f);
  EXPECT_EQ(sphere->getMaxLifeTime(), 200u);
  EXPECT_EQ(sphere->getMaxAngleDegrees(), 30);
  ASSERT_TRUE(copy->getMaterial(0u));
  // The material is a new object too, but it still refers to the same renderer as the sample.
  EXPECT_NE(copy->getMaterial(0u).get(), samples.Material.get());
  EXPECT_EQ(copy->getMaterial(0u)->Renderer, samples.Material->Renderer);
  // Its first update already emits: the clock came with it.
  copy->doParticleSystem(1500);
  // The elapsed time is 1500 - 500 = 1000, enough for particles at a rate of 6 to 8 per second.
  // Had the clock started afresh, this update would have stored the time and emitted none.
  EXPECT_GT(copy->getNumberOfParticles(), 0u);
  // The copy goes first; the shared affector lives on through the reference of the original node.
  copy->drop();

  // Cloning has to cope with a node that has neither emitter nor material, and both stay null in
  // the copy.
  CParticleSystemSceneNode* bare = newNode();
  CParticleSystemSceneNode* bareCopy = static_cast<CParticleSystemSceneNode*>(bare->clone());
  EXPECT_EQ(bareCopy->getEmitter(), nullptr);
  EXPECT_FALSE(bareCopy->getMaterial(0u));
  bareCopy->drop();
  bare->drop();
  node->drop();
}

TEST(GenericParticleNodeAttributes, ACloneOfAnAnimatedMeshEmitterKeepsItsOwnCopyOfTheNode) {
  boost::intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
  // Nine coordinates make three corners, which is the vertex total expected from the cloned
  // emitter below.
  mesh->addBuffer(kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0}));
  CAnimatedMeshSceneNode* source = new CAnimatedMeshSceneNode(new SAnimatedMesh(mesh), -1, vector3df(),
                                                              strova::core::quaternion(), vector3df(1, 1, 1));
  CParticleSystemSceneNode* node = newNode();
  attach(node, node->createAnimatedMeshSceneNodeEmitter(source, true, vector3df(0, 1, 0), 1, 0, true, 1, 2, Black,
                                                        White, 1, 2, 0));
  CParticleSystemSceneNode* copy = static_cast<CParticleSystemSceneNode*>(node->clone());
  CParticleAnimatedMeshSceneNodeEmitter* e = dynamic_cast<CParticleAnimatedMeshSceneNodeEmitter*>(copy->getEmitter());
  ASSERT_TRUE(e);
  EXPECT_NE(e->getAnimatedMeshSceneNode(), nullptr);
  // The cloned emitter refers to a scene node of its own, so it does not depend on the lifetime of
  // the source.
  EXPECT_NE(e->getAnimatedMeshSceneNode(), source);
  EXPECT_EQ(e->getVertexCounts().TotalVertexCount, 3);
  copy->drop();  // and the node copy with it (the leak check would say otherwise)
  node->drop();
  // Gives up the test's own reference, last of all, after the node whose emitter was built on the
  // source.
  source->drop();
}

namespace {

class GenericParticleSceneFile : public scenetest::SceneManagerFixture {
 protected:
  void SetUp() override {
    // The file system keeps state for the whole process, so it is reset before the managers are
    // built and again after they are torn down. Otherwise one test could affect the next.
    strova::io::CFileSystem::resetProcessState();
    SceneManagerFixture::SetUp();
    // The base SetUp has to run first because it supplies the driver. Its manager is then replaced
    // by one with a file system from createFileSystem, stored in the same member so that the rest
    // of the fixture works with it.
    smgr->drop();
    smgr = new CSceneManager(driver, strova::io::createFileSystem(), nullptr, nullptr);
  }
  void TearDown() override {
    SceneManagerFixture::TearDown();
    strova::io::CFileSystem::resetProcessState();
  }
  // As a member it is constructed before SetUp runs and destroyed after TearDown, so the folder is
  // there for the whole life of the scene managers.
  kestrtest::TempDataFolder folder;
};

}  // namespace

TEST_F(GenericParticleSceneFile, ANodeWithABoxEmitterFadeOutAndGravityComesBackEqual) {
  // Checked first so that a machine without the tool fails here with a clear cause and not later
  // in the piped command.
  ASSERT_FALSE(kestrtest::findProgram("xmllint").empty());
  CParticleSystemSceneNode* node =
      static_cast<CParticleSystemSceneNode*>(smgr->addSceneNode("particleSystem", smgr->getRootSceneNode()));
  ASSERT_TRUE(node);
  // The name is what finds the node again in the second manager after loading.
  node->setName("sparks");
  attach(node, node->createBoxEmitter(aabbox3df(-2, -1, -1, 2, 1, 1), vector3df(0, 0.25f, 0), 15, 30,
                                      SColor(10, 20, 30, 40), White, 800, 1600, 20));
  attach(node, node->createFadeOutParticleAffector(SColor(0, 0, 0, 0), 400));
  attach(node, node->createGravityAffector(vector3df(0, -0.02f, 0), 900));
  node->setParticleSize(dimension2d<float>(1.5f, 2.5f));
  ASSERT_TRUE(smgr->saveScene("particles.xml"));
  // The scene file is written as UTF-32 and is converted before xmllint reads it. An exit code of
  // 0 means that the text parsed as well-formed XML.
  EXPECT_EQ(kestrtest::runCommand("iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(folder.file("particles.xml")) +
                                  " | xmllint --noout -"),
            0);

  // A second manager is used so that the node found by name can only have come from the file, not
  // from the scene that was saved.
  CSceneManager* other = new CSceneManager(driver, strova::io::createFileSystem(), nullptr, nullptr);
  ASSERT_TRUE(other->loadScene("particles.xml"));
  CParticleSystemSceneNode* back = dynamic_cast<CParticleSystemSceneNode*>(other->getSceneNodeFromName("sparks"));
  ASSERT_TRUE(back);
  strova::io::CAttributes a, b;
  node->serializeAttributes(&a, nullptr);
  back->serializeAttributes(&b, nullptr);
  // Must hold before the loop, which pairs the two lists by index and takes its length from the
  // first one.
  ASSERT_EQ(names(a), names(b));
  for (unsigned i = 0; i < a.getAttributeCount(); ++i)
    EXPECT_EQ(std::wstring(a.getStringW(int(i)).c_str()), std::wstring(b.getStringW(int(i)).c_str()))
        << a.getAttributeName(int(i));
  EXPECT_EQ(affectorTypes(back), (std::vector<int>{EPAT_FADE_OUT, EPAT_GRAVITY}));
  // The loaded node belongs to this manager, so its pointer must not be used after this.
  other->drop();
}
