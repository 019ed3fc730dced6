#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "EngineInit.h"
#include "core/SSharedString.h"
#include "video/shader/SShaderParameterDef.h"

using namespace strova::video;
using strova::core::SSharedString;

namespace {
class ShaderParameterDef : public ::testing::Test {
 protected:
  void SetUp() override { strova::core::initSharedStringHeap(true); }
  void TearDown() override { strova::core::initSharedStringHeap(false); }
};
}  // namespace

TEST_F(ShaderParameterDef, InvalidDefinition) {
  SShaderParameterDef def;
  EXPECT_FALSE(def.isValid());
  EXPECT_EQ(def.Type, 255);
  EXPECT_EQ(def.ValueType, 255);
  EXPECT_EQ(def.SubID, 255);
  EXPECT_EQ(def.ArraySize, 0xffffffffu);
  EXPECT_EQ(def.Index, 0xffffffffu);
}

TEST_F(ShaderParameterDef, SortPutsEngineSuppliedParametersFirst) {
  const unsigned short types[] = {EPST_TEXTURE, EPST_MODEL_VIEW_PROJECTION_MATRIX, EPST_LIGHT_POSITION,
                                  EPST_MODEL_MATRIX};
  const char* names[] = {"tex", "wvp", "lightPos", "world"};
  SShaderParameterDef defs[4];
  for (int i = 0; i < 4; ++i) defs[i] = SShaderParameterDef(SSharedString(names[i], true), types[i], 0, 255, 1, i);
  EXPECT_EQ(sortParameters(defs, 4), 2u);
  const unsigned short order[] = {40, 36, 2, 18};
  const unsigned indexes[] = {1, 3, 0, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(defs[i].Type, order[i]);
    EXPECT_EQ(defs[i].Index, indexes[i]);
  }
  EXPECT_EQ(defs[0].Name, SSharedString("wvp", false));
  // Only the definitions hold the names again (one handle each).
  EXPECT_EQ(defs[0].Name.getData()->RefCount, 1);
  EXPECT_EQ(sortParameters(defs, 0), 0u);
  // Both ends of the engine-supplied range.
  SShaderParameterDef edge[3];
  edge[0].Type = EPST_TEXTURE_BIAS;
  edge[1].Type = EPST_TIME;
  edge[2].Type = EPST_POINT_SIZE;
  EXPECT_EQ(sortParameters(edge, 3), 2u);
  EXPECT_EQ(edge[2].Type, EPST_TEXTURE_BIAS);
}

TEST_F(ShaderParameterDef, LightParameterNames) {
  EXPECT_STREQ(getLightParameterName("LightDir3").get(), "light3");
  EXPECT_STREQ(getLightParameterName("uLIGHT12_pos4").get(), "light12");
  EXPECT_TRUE(getLightParameterName("Sun").isNull());
  EXPECT_STREQ(getLightParameterName("Light").get(), "light");
  const SSharedString light = getLightParameterName("Light.Color");
  EXPECT_EQ(light, SSharedString("light", false));
}

namespace {
void checkStringsBankLifetime() {
  guessShaderParameterType("Color");  // builds the dictionary
  const SSharedString* bank = detail::getShaderParameterTypeStringsBank();
  EXPECT_STREQ(bank[EPST_LIGHT_POSITION].get(), "light position");
  EXPECT_STREQ(bank[EPST_CAMERA_NEAR_AND_FAR].get(), "camera near and far");
  EXPECT_EQ(bank[EPST_TIME], SSharedString("time", false));
  strova::init();
  EXPECT_FALSE(bank[EPST_TIME].isNull());  // the first initialisation keeps them
  strova::exit();
  for (int i = 0; i < EPST_COUNT; ++i) EXPECT_TRUE(bank[i].isNull()) << i;
  EXPECT_TRUE(SSharedString("light position", false).isNull());
  // The dictionary itself stays.
  EXPECT_EQ(guessShaderParameterType("LightPosition"), EPST_LIGHT_POSITION);
  strova::detail::resetInitCount();
}
}  // namespace

TEST_F(ShaderParameterDef, StringsBankHoldsLoweredDisplayNamesUntilTheLastExit) {
  // The dictionary is built once per process, so the bank is watched in a fresh copy of this
  // program whatever other tests ran before.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        checkStringsBankLifetime();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}
