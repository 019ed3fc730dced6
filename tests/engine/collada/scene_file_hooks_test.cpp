/*
 * Checks the settings of a newly made manager and the functions through which materials open a
 * scene file, find the file holding an effect and close it again.
 */
#include <gtest/gtest.h>

#include "SceneFileFixture.h"
#include "collada/database/CColladaDatabase.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/ColladaDatabaseHooks.h"

namespace strova {
namespace collada {
namespace test {
namespace {

TEST_F(SceneFileTest, TheDeviceMakesAndReleasesTheManager) {
  EXPECT_EQ(manager->getReferenceCount(), 1);
  EXPECT_EQ(manager->getDevice(), device);
  EXPECT_TRUE(manager->getAutoUnload());
  EXPECT_FALSE(manager->getImageIdsAsTextureNames());
  EXPECT_TRUE(manager->getProbeZip());
  EXPECT_FALSE(manager->getProbeOnce());
  EXPECT_EQ(manager->getResFactory(), &DefaultResFactory);
}

TEST_F(SceneFileTest, MaterialsOpenFilesAndNameTheFileOfAnEffect) {
  write("effects.bdae");
  CColladaDatabase* db = video::detail::openColladaDatabase("effects.bdae", nullptr);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->getFactory(), &CColladaDatabase::DefaultFactory);
  // The lookup goes by effect id over loaded files, so it gives a path while db keeps effects.bdae
  // cached. An unknown id gives an empty string, not null.
  EXPECT_STREQ(video::detail::colladaEffectFileName("fx0"), path("effects.bdae").c_str());
  EXPECT_STREQ(video::detail::colladaEffectFileName("other"), "");
  // No effect is built yet: that entry stays empty.
  EXPECT_FALSE(video::detail::constructColladaEffect(db, nullptr, "fx0", nullptr));
  video::detail::closeColladaDatabase(db);
  EXPECT_TRUE(manager->getFiles().empty());  // the last handle unloaded it
  EXPECT_STREQ(video::detail::colladaEffectFileName("fx0"), "");
  // A failed open gives null, so there is no handle to close afterwards.
  EXPECT_EQ(video::detail::openColladaDatabase("missing.bdae", nullptr), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
