// The dummy transformation node: the matrix taken apart into position, rotation and scale
// (against glm), the stored copy, the fixed box and clones.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "scene/nodes/CDummyTransformationSceneNode.h"

using strova::core::CMatrix4;
using strova::core::vector3df;
using strova::scene::CDummyTransformationSceneNode;

TEST(DummyTransformationNode, TheMatrixSetsPositionRotationAndScale) {
  CDummyTransformationSceneNode* node = new CDummyTransformationSceneNode(7);
  EXPECT_EQ(node->getType(), strova::scene::makeSceneNodeType('d', 'm', 'm', 'y'));
  EXPECT_TRUE(node->getRelativeTransformationMatrix().getDefinitelyIdentityMatrix());
  EXPECT_EQ(node->getBoundingBox().MinEdge, vector3df(-1, -1, -1));
  EXPECT_EQ(node->getAutomaticCulling(), strova::scene::ECT_OFF);

  const glm::vec3 axis = glm::normalize(glm::vec3(1, 1, 0));
  const glm::mat4 g = glm::translate(glm::mat4(1), glm::vec3(1, 2, 3)) * glm::mat4_cast(glm::angleAxis(0.7f, axis)) *
                      glm::scale(glm::mat4(1), glm::vec3(2, 2, 2));
  CMatrix4<float> m;
  for (int i = 0; i < 16; ++i) m[i] = g[i / 4][i % 4];  // both column-major, translation at 12
  node->setRelativeTransformationMatrix(m);
  EXPECT_EQ(node->getPosition(), vector3df(1, 2, 3));
  EXPECT_NEAR(node->getScale().X, 2.0f, 1e-6f);
  EXPECT_NEAR(node->getScale().Y, 2.0f, 1e-6f);
  EXPECT_NEAR(node->getScale().Z, 2.0f, 1e-6f);
  // The node's own transformation rebuilt from the parts is the matrix again.
  const CMatrix4<float> rebuilt = node->getRelativeTransformation();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(rebuilt[i], g[i / 4][i % 4], 1e-5f) << i;
  // Writing through the reference changes only the stored copy.
  node->getRelativeTransformationMatrix()[12] = 50;
  EXPECT_EQ(node->getPosition().X, 1.0f);

  strova::scene::ISceneNode* copy = node->clone();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getID(), 7);
  EXPECT_EQ(static_cast<CDummyTransformationSceneNode*>(copy)->getRelativeTransformationMatrix()[12], 50.0f);
  EXPECT_EQ(copy->getPosition(), vector3df(1, 2, 3));
  copy->drop();
  node->drop();
}
