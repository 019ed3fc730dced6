// Force nodes built from writer-made force records: scene construction makes one node per
// force instance under the node that holds it, of the record's kind, with the parameter
// words in its force block and the block pointing at the node's own absolute
// transformation; the shared box, the type code and the attributes, saved to an XML
// attribute file and loaded back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssetNodeFixture.h"
#include "engine/ps/RecordingModels.h"
#include "collada/nodes/CDeflectorForceSceneNode.h"
#include "collada/nodes/CGravityForceSceneNode.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/nodes/CWindForceSceneNode.h"
#include "io/CAttributes.h"
#include "io/CXMLAttributesReader.h"
#include "io/CXMLAttributesWriter.h"
#include "io/IFileSystem.h"
#include "ps/PForcesModel.h"
#include "ps/SParticle.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using core::vector3df;
using particle_system::CDeflectorForceSceneNode;
using particle_system::CForceSceneNode;
using particle_system::CGravityForceSceneNode;
using particle_system::CWindForceSceneNode;

kestrtest::SAssetNodeRecords forceRecords() {
  kestrtest::SAssetNodeRecords r;
  r.Forces.push_back({"fall", 0, {9.5f, 0.25f, 1}});
  r.Forces.push_back({"breeze", 1, {2, 0.125f, 0, 0.5f, 3, 7}});
  r.Forces.push_back({"wall", 2, {0.75f, 0.125f, 0.25f, 0.375f, 0.5f, 5, 6}});
  r.Forces.push_back({"odd", 3, {1, 2, 3}});
  r.Forces.push_back({"bare", 0, {}});
  r.Forces.push_back({"bare_wind", 1, {}});
  r.Forces.push_back({"bare_wall", 2, {}});
  kestrtest::SNodeRecord holder = {"holder", "Holder", {1, 2, 3}, {0, 0, 0, 1}, {1, 1, 1}, false, 0, 0, {}, {}};
  for (const char* url : {"#fall", "#breeze", "#wall", "#odd", "#missing"}) holder.Instances.push_back({12, url, {}});
  r.Nodes.push_back(holder);
  return r;
}

class AssetForceNodeTest : public AssetNodeTest {
 protected:
  // A node of the force with that id, owned by the test.
  template <typename T>
  T* make(const char* id) {
    scene::ISceneNode* node = db->constructForce(id, nullptr);
    T* typed = dynamic_cast<T*>(node);
    EXPECT_NE(typed, nullptr) << id;
    if (node) made.push_back(node);
    return typed;
  }
  void TearDown() override {
    for (scene::ISceneNode* node : made) node->drop();
    made.clear();
    AssetNodeTest::TearDown();
  }
  // Writes the node's attributes to an XML attribute file and reads them into target.
  void saveAndLoad(scene::ISceneNode* source, scene::ISceneNode* target, std::vector<std::string>* names = nullptr) {
    io::CAttributes* out = new io::CAttributes(nullptr);
    source->serializeAttributes(out, nullptr);
    if (names)
      for (unsigned i = 0; i < out->getAttributeCount(); ++i) names->push_back(out->getAttributeName(int(i)));
    const std::string file = "force" + std::to_string(++files) + ".xml";
    io::IXMLWriter* writer = fs->createXMLWriter(file.c_str());
    ASSERT_NE(writer, nullptr);
    {
      io::CXMLAttributesWriter attributes(writer, true, nullptr);
      attributes.write(out);
    }
    writer->drop();
    out->drop();
    io::IXMLReader* reader = fs->createXMLReader(file.c_str());
    ASSERT_NE(reader, nullptr);
    io::CAttributes* in = new io::CAttributes(nullptr);
    {
      io::CXMLAttributesReader attributes(reader, false, nullptr);
      EXPECT_TRUE(attributes.read(in));
    }
    reader->drop();
    target->deserializeAttributes(in, nullptr);
    in->drop();
  }
  std::vector<scene::ISceneNode*> made;
  int files = 0;
};

TEST_F(AssetForceNodeTest, EachForceInstanceBecomesAForceNodeOfItsKindUnderItsNode) {
  CColladaDatabase& d = open(forceRecords());
  CRootSceneNode* root = d.constructScene(driver);
  ASSERT_NE(root, nullptr);
  scene::ISceneNode* holder = root->getSceneNodeFromUID("holder");
  ASSERT_NE(holder, nullptr);
  // Kind 3 and a URL that names nothing build nothing.
  ASSERT_EQ(holder->getChildCount(), 3u);
  std::vector<scene::ISceneNode*> forces;
  for (scene::ISceneNode* child : holder->getChildren()) forces.push_back(child);
  for (scene::ISceneNode* force : forces) {
    EXPECT_EQ(force->getType(), 0x66656164u);  // 'daef'
    EXPECT_EQ(force->getID(), -1);
    EXPECT_STREQ(force->getName(), "");
    EXPECT_EQ(force->getPosition(), vector3df(0, 0, 0));
    EXPECT_EQ(force->getScale(), vector3df(1, 1, 1));
    EXPECT_EQ(&force->getBoundingBox(), &forces[0]->getBoundingBox());
    EXPECT_EQ(force->getBoundingBox().MinEdge, vector3df(-1, -1, -1));
    EXPECT_EQ(force->getBoundingBox().MaxEdge, vector3df(1, 1, 1));
  }
  CGravityForceSceneNode* gravity = dynamic_cast<CGravityForceSceneNode*>(forces[0]);
  CWindForceSceneNode* wind = dynamic_cast<CWindForceSceneNode*>(forces[1]);
  CDeflectorForceSceneNode* deflector = dynamic_cast<CDeflectorForceSceneNode*>(forces[2]);
  ASSERT_TRUE(gravity && wind && deflector);
  EXPECT_EQ(gravity->getForceRecord(), d.getForce("fall"));
  const ps::SGravityBlock& g = gravity->getForceBlock();
  EXPECT_EQ(g.Strength, 9.5f);
  EXPECT_EQ(g.Decay, 0.25f);
  EXPECT_EQ(g.Type, 1);
  // The wind's block keeps the type last.
  const ps::SWindBlock& w = wind->getForceBlock();
  EXPECT_EQ(w.Strength, 2.0f);
  EXPECT_EQ(w.Decay, 0.125f);
  EXPECT_EQ(w.Turbulence, 0.5f);
  EXPECT_EQ(w.Frequency, 3.0f);
  EXPECT_EQ(w.Scale, 7.0f);
  EXPECT_EQ(w.Type, 0);
  const ps::SDeflectorBlock& f = deflector->getForceBlock();
  const float want[7] = {0.75f, 0.125f, 0.25f, 0.375f, 0.5f, 5, 6};
  const float got[7] = {f.Bounce, f.Variation, f.Chaos, f.Friction, f.InheritVelocity, f.Width, f.Length};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], want[i]) << i;

  // The blocks follow the nodes: after the tree's update the point gravity pulls towards
  // the holder's place.
  EXPECT_EQ(g.Transformation, &gravity->getAbsoluteTransformation());
  EXPECT_EQ(w.Transformation, &wind->getAbsoluteTransformation());
  EXPECT_EQ(f.Transformation, &deflector->getAbsoluteTransformation());
  root->updateAbsolutePosition(true);
  EXPECT_EQ(g.Transformation->getTranslation(), vector3df(1, 2, 3));
  ps::SParticle particle = ps::makeNewbornSParticle();
  particle.Position.set(1, 2, 13);
  ps::PSRandom random(1);
  ps::PGravity(&g).apply(&particle, &particle + 1, 0.01f, random);
  EXPECT_EQ(particle.Velocity.X, 0);
  EXPECT_EQ(particle.Velocity.Y, 0);
  EXPECT_LT(particle.Velocity.Z, 0);

  // Each node hands a system a force over its block, gravity and wind before deflectors.
  {
    std::unique_ptr<ps::IParticleSystem<ps::SNPSParticle>> system(
        ps::testing::makeRecordingSystem<ps::SNPSParticle, ps::testing::RecEmitter, ps::PForcesModel>());
    deflector->addForceTo(*system);
    gravity->addForceTo(*system);
    wind->addForceTo(*system);
    system->init();
    const auto& held = dynamic_cast<ps::PForcesModel<ps::SNPSParticle>*>(system.get())->getForces();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0]->getOwnerKey(), &g);
    EXPECT_EQ(held[1]->getOwnerKey(), &w);
    EXPECT_EQ(held[2]->getOwnerKey(), &f);
    EXPECT_EQ(held[2]->getPriority(), 1);
    std::unique_ptr<ps::IParticleSystem<ps::SParticle>> classic(
        ps::testing::makeRecordingSystem<ps::SParticle, ps::testing::RecEmitter, ps::PForcesModel>());
    gravity->addForceTo(*classic);
    EXPECT_EQ(dynamic_cast<ps::PForcesModel<ps::SParticle>*>(classic.get())->getForces().size(), 1u);
    ps::testing::calls().clear();
  }

  // Force nodes draw nothing.
  smgr->getRootSceneNode()->addChild(root);
  const size_t draws = driver->draws.size();
  for (scene::ISceneNode* force : forces) force->render(nullptr);
  EXPECT_EQ(driver->draws.size(), draws);
  root->remove();
  root->drop();
}

TEST_F(AssetForceNodeTest, ForcesAreFoundByIndexIdAndKindAndARecordWithoutWordsGivesZeros) {
  CColladaDatabase& d = open(forceRecords());
  scene::ISceneNode* byIndex = d.constructForce(2, nullptr);
  EXPECT_NE(dynamic_cast<CDeflectorForceSceneNode*>(byIndex), nullptr);
  if (byIndex) byIndex->drop();
  EXPECT_EQ(d.constructForce("odd", nullptr), nullptr);
  EXPECT_EQ(d.constructForce("missing", nullptr), nullptr);
  EXPECT_EQ(d.constructForce(res::Record(), nullptr), nullptr);
  CGravityForceSceneNode* bare = make<CGravityForceSceneNode>("bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->getForceBlock().Strength, 0.0f);
  EXPECT_EQ(bare->getForceBlock().Decay, 0.0f);
  EXPECT_EQ(bare->getForceBlock().Type, 0);
}

TEST_F(AssetForceNodeTest, AttributesFollowTheNodesOwnAndComeBackFromAnAttributeFile) {
  open(forceRecords());
  struct SCase {
    const char* Source;
    const char* Target;
    std::vector<std::string> Names;
  };
  const SCase cases[] = {
      {"fall", "bare", {"decay", "strength", "type"}},
      {"breeze", "bare_wind", {"strength", "decay", "turbulence", "frequency", "scale"}},
      {"wall", "bare_wall", {"bounce", "variation", "chaos", "friction", "inheritVelocity", "width", "length"}}};
  for (const SCase& c : cases) {
    scene::ISceneNode* source = db->constructForce(c.Source, nullptr);
    scene::ISceneNode* target = db->constructForce(c.Target, nullptr);
    ASSERT_TRUE(source && target);
    made.push_back(source);
    made.push_back(target);
    source->setPosition(vector3df(4, 5, 6));
    std::vector<std::string> names;
    saveAndLoad(source, target, &names);
    // The scene node's own attributes first, then the force's in order.
    ASSERT_GT(names.size(), c.Names.size());
    EXPECT_EQ(names[0], "Name");
    EXPECT_EQ(std::vector<std::string>(names.end() - c.Names.size(), names.end()), c.Names) << c.Source;
    EXPECT_EQ(target->getPosition(), vector3df(4, 5, 6));
  }
  // The attribute file keeps six significant digits (its float text), so values come
  // back to within a few units in the last place.
  const ps::SGravityBlock& g = static_cast<CGravityForceSceneNode*>(made[1])->getForceBlock();
  EXPECT_FLOAT_EQ(g.Strength, 9.5f);
  EXPECT_FLOAT_EQ(g.Decay, 0.25f);
  // The type is saved with them and comes back: the point gravity stays one.
  EXPECT_EQ(g.Type, 1);
  const ps::SWindBlock& w = static_cast<CWindForceSceneNode*>(made[3])->getForceBlock();
  EXPECT_FLOAT_EQ(w.Strength, 2.0f);
  EXPECT_FLOAT_EQ(w.Decay, 0.125f);
  EXPECT_FLOAT_EQ(w.Turbulence, 0.5f);
  EXPECT_FLOAT_EQ(w.Frequency, 3.0f);
  EXPECT_FLOAT_EQ(w.Scale, 7.0f);
  const ps::SDeflectorBlock& f = static_cast<CDeflectorForceSceneNode*>(made[5])->getForceBlock();
  const float want[7] = {0.75f, 0.125f, 0.25f, 0.375f, 0.5f, 5, 6};
  const float got[7] = {f.Bounce, f.Variation, f.Chaos, f.Friction, f.InheritVelocity, f.Width, f.Length};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << i;
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
