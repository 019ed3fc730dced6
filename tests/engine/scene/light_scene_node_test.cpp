// The light node: its box and culling by light kind and radius, the light following the
// node's matrix, registration and drawing, attributes in the "Light" group, cloning and a
// light that outlives its node.
#include <gtest/gtest.h>

#include <cfloat>

#include "SceneManagerFixture.h"
#include "io/CAttributes.h"
#include "core/SSharedString.h"
#include "scene/nodes/CLightSceneNode.h"

using namespace scenetest;
using strova::scene::CLightSceneNode;
using strova::video::SColorf;

namespace {

// Adds the shared string heap and a helper that makes light nodes to the scene manager fixture.
class LightSceneNodeTest : public SceneManagerFixture {
 protected:
  // The driver's dynamic light globals have shared names.
  void SetUp() override {
    // The heap has to be up before the base fixture builds anything that uses shared names.
    strova::core::initSharedStringHeap(true);
    SceneManagerFixture::SetUp();
  }
  // Undone in the reverse order, so the heap outlasts everything the base fixture releases.
  void TearDown() override {
    SceneManagerFixture::TearDown();
    strova::core::initSharedStringHeap(false);
  }
  // Puts a light node under the root. The helper drops its own reference after addChild, so the
  // scene tree is the owner and the returned pointer is valid only while the node stays in the
  // tree.
  CLightSceneNode* light(float radius, const vector3df& position = vector3df(0, 0, 0)) {
    CLightSceneNode* node = new CLightSceneNode(3, position, SColorf(1.0f, 0.5f, 0.0f, 1.0f), radius);
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    return node;
  }
};

TEST_F(LightSceneNodeTest, TheBoxAndCullingFollowTheKindAndRadius) {
  struct Case {
    const char* name;
    float radius;
    uint16_t kind;
    // A finite radius gives a half extent of half its square: 4 gives 16/2 = 8 and 2 gives 4/2 =
    // 2. The default radius, FLT_MAX, gets a unit box with culling off instead.
    aabbox3df box;
    strova::scene::E_CULLING_TYPE culling;
  } cases[] = {
      {"point, default radius", FLT_MAX, strova::video::ELT_POINT, aabbox3df(-1, -1, -1, 1, 1, 1),
       strova::scene::ECT_OFF},
      {"point, radius 4", 4.0f, strova::video::ELT_POINT, aabbox3df(-8, -8, -8, 8, 8, 8), strova::scene::ECT_BOX},
      {"spot, radius 2", 2.0f, strova::video::ELT_SPOT, aabbox3df(-2, -2, -2, 2, 2, 2), strova::scene::ECT_BOX},
      {"directional", 4.0f, strova::video::ELT_DIRECTIONAL, aabbox3df(0, 0, 0, 0, 0, 0), strova::scene::ECT_OFF},
      // Ambient keeps whatever the point light had.
      {"ambient", 4.0f, strova::video::ELT_AMBIENT, aabbox3df(-8, -8, -8, 8, 8, 8), strova::scene::ECT_BOX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLightSceneNode* node = light(c.radius);
    // The kind is written straight into the light and the node isn't told. Asking for the box is
    // what picks up the change, so that check comes before the one on culling.
    node->getLight()->Type = c.kind;
    EXPECT_EQ(node->getBoundingBox(), c.box);
    EXPECT_EQ(node->getAutomaticCulling(), c.culling);
    // Takes the light out of the tree before the next case. The pointer is dead after this.
    node->remove();
  }
}

TEST_F(LightSceneNodeTest, ARadiusChangeWaitsForARecalculation) {
  CLightSceneNode* node = light(4.0f);
  // Only a changed kind makes the node recompute by itself. A new radius leaves the old box of 8
  // in place until doLightRecalc() turns it into 2*2/2 = 2.
  node->getLight()->Radius = 2.0f;
  EXPECT_EQ(node->getBoundingBox(), aabbox3df(-8, -8, -8, 8, 8, 8));  // the kind did not change
  node->doLightRecalc();
  EXPECT_EQ(node->getBoundingBox(), aabbox3df(-2, -2, -2, 2, 2, 2));
}

TEST_F(LightSceneNodeTest, TheLightTakesTheColourAndFollowsTheNodesMatrix) {
  CLightSceneNode* node = light(4.0f, vector3df(1, 2, 3));
  const strova::video::CLight& l = *node->getLight();
  EXPECT_EQ(node->getType(), strova::scene::makeSceneNodeType('l', 'g', 'h', 't'));
  EXPECT_EQ(l.DiffuseColor.r, 1.0f);
  // Specular is the diffuse colour lifted towards white, 0.3 + 0.7 * diffuse: green 0.5 gives 0.65
  // and blue 0 gives 0.3.
  EXPECT_FLOAT_EQ(l.SpecularColor.g, 0.3f + 0.7f * 0.5f);
  EXPECT_FLOAT_EQ(l.SpecularColor.b, 0.3f);
  EXPECT_EQ(l.Radius, 4.0f);
  // The light points at the node's own matrix and holds no copy, so the update below moves the
  // light without any call on it.
  EXPECT_EQ(l.getTransformation(), &node->getAbsoluteTransformation());
  EXPECT_TRUE(l.getTransformationSource().Attached);
  node->updateAbsolutePosition(false);
  EXPECT_EQ(l.getTransformation()->getTranslation(), vector3df(1, 2, 3));

  // The default form: no id, the origin, a default light.
  CLightSceneNode* plain = new CLightSceneNode(true);
  EXPECT_EQ(plain->getID(), -1);
  EXPECT_EQ(plain->getLight()->Radius, FLT_MAX);
  EXPECT_EQ(plain->getAutomaticCulling(), strova::scene::ECT_OFF);
  EXPECT_EQ(plain->getLight()->getTransformation(), &plain->getAbsoluteTransformation());
  // This node was never added to a tree, so the test holds its only reference.
  plain->drop();
}

TEST_F(LightSceneNodeTest, RegisteredInTheLightPassAndHandedToTheDriverWhenDrawn) {
  CLightSceneNode* node = light(4.0f);
  EXPECT_TRUE(node->onRegisterSceneNode());
  ASSERT_EQ(smgr->LightList.size(), 1u);
  EXPECT_EQ(smgr->LightList[0].Node, node);
  EXPECT_EQ(smgr->LightList[0].RenderData, nullptr);
  // Both lists are emptied so that the light counted next can only come from render().
  smgr->LightList.clear();
  driver->deleteAllDynamicLights();
  node->render(nullptr);
  ASSERT_EQ(driver->getDynamicLightCount(), 1);
  EXPECT_EQ(driver->getDynamicLight(0), node->getLight());
  // Cleared again, otherwise the zero expected after the loose node would count this light.
  driver->deleteAllDynamicLights();

  // Without a manager nothing is drawn.
  CLightSceneNode* loose = new CLightSceneNode(true);
  loose->render(nullptr);
  EXPECT_EQ(driver->getDynamicLightCount(), 0);
  loose->drop();
}

TEST_F(LightSceneNodeTest, AttributesNestTheLightInItsGroup) {
  CLightSceneNode* node = light(4.0f);
  node->getLight()->Type = strova::video::ELT_SPOT;
  strova::io::CAttributes out(nullptr);
  node->serializeAttributes(&out, nullptr);
  EXPECT_TRUE(out.existsAttribute("Name"));
  // Names are looked up in the current group only, so the radius is invisible until "Light" is
  // pushed.
  EXPECT_FALSE(out.existsAttribute("Radius"));
  out.push("Light");
  EXPECT_EQ(out.getFloat("Radius"), 4.0f);
  EXPECT_STREQ(out.getString("Type").c_str(), "Spot");
  // Changed from 4 to 6, so the copy can only get this value by reading it from the attributes.
  out.setAttribute("Radius", 6.0f);
  // Each push needs its pop: deserializeAttributes looks for the "Light" group from the top level.
  out.pop();

  CLightSceneNode* copy = new CLightSceneNode(true);
  copy->deserializeAttributes(&out, nullptr);
  EXPECT_EQ(copy->getLight()->Radius, 6.0f);
  EXPECT_EQ(copy->getLight()->Type, strova::video::ELT_SPOT);
  // The kind changed: asking for the box recomputes it from the new radius.
  EXPECT_EQ(copy->getBoundingBox(), aabbox3df(-18, -18, -18, 18, 18, 18));
  copy->drop();
}

TEST_F(LightSceneNodeTest, ACloneHasItsOwnLightOnItsOwnMatrix) {
  CLightSceneNode* node = light(4.0f, vector3df(5, 0, 0));
  node->setName("lamp");
  strova::scene::ISceneNode* copy = node->clone();
  ASSERT_NE(copy, nullptr);
  CLightSceneNode* clone = static_cast<CLightSceneNode*>(copy);
  EXPECT_NE(clone->getLight(), node->getLight());
  EXPECT_EQ(clone->getLight()->Radius, 4.0f);
  // The clone's light has to point at the clone's matrix. Keeping the original's pointer would
  // make it follow the wrong node, and leave it dangling once that node is gone.
  EXPECT_EQ(clone->getLight()->getTransformation(), &clone->getAbsoluteTransformation());
  EXPECT_EQ(clone->getBoundingBox(), aabbox3df(-8, -8, -8, 8, 8, 8));
  EXPECT_STREQ(clone->getName(), "lamp");
  EXPECT_EQ(clone->getPosition(), vector3df(5, 0, 0));
  // Releases the reference that clone() handed to the caller.
  copy->drop();
}

TEST_F(LightSceneNodeTest, ASharedLightKeepsTheNodesLastMatrix) {
  CLightSceneNode* node = light(4.0f, vector3df(7, 8, 9));
  // Brings the position into the matrix, so there is a known translation to keep.
  node->updateAbsolutePosition(false);
  // A second owner, which keeps the light alive when the node goes.
  boost::intrusive_ptr<strova::video::CLight> kept = node->getLight();
  node->remove();  // the last reference: the node goes
  EXPECT_EQ(kept->getReferenceCount(), 1);
  // While attached, the light reads the node's matrix. When the node is destroyed the light is
  // detached and keeps the last values itself, so the pointer it returns below stays usable.
  EXPECT_FALSE(kept->getTransformationSource().Attached);
  ASSERT_NE(kept->getTransformation(), nullptr);
  EXPECT_EQ(kept->getTransformation()->getTranslation(), vector3df(7, 8, 9));
}

}  // namespace
