/*
 * Pins each render pass to its number, from 0 for the camera to 9 for none, so inserting or
 * reordering enumerators fails here.
 */
#include <gtest/gtest.h>

#include "scene/ESceneNodeRenderPass.h"

using namespace strova::scene;

TEST(RenderPasses, SkyBoxIsSecondAndShadowCastersSeventh) {
  EXPECT_EQ(ERP_CAMERA, 0);
  EXPECT_EQ(ERP_LIGHT, 1);
  EXPECT_EQ(ERP_SKY_BOX, 2);
  EXPECT_EQ(ERP_AUTOMATIC, 3);
  EXPECT_EQ(ERP_SOLID, 4);
  EXPECT_EQ(ERP_SHADOW_VOLUME, 5);
  EXPECT_EQ(ERP_RENDER_DATA_SORTED, 6);
  EXPECT_EQ(ERP_SHADOW_CASTER, 7);
  EXPECT_EQ(ERP_TRANSPARENT, 8);
  EXPECT_EQ(ERP_NONE, 9);
}
