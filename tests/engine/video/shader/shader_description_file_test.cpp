#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "core/SSharedString.h"
#include "io/IFileSystem.h"
#include "support/TempDataFolder.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"
#include "video/null/CNullShaderManager.h"

using namespace strova::video;
using boost::intrusive_ptr;
using strova::core::SSharedString;

namespace {

class ShaderDescriptionFile : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::core::initSharedStringHeap(true);
    fileSystem = strova::io::createFileSystem();
    fileSystem->changeWorkingDirectoryTo(folder.path().c_str());
    driver.fileSystem = fileSystem.get();
    driver.shaderManager = &manager;
    manager.init(&driver, true);
    shader = new kestr::test::CTableShader(
        0, "water", &driver,
        {SVertexAttributeDef{SSharedString("a_pos", true), EVA_POSITION, 0},
         SVertexAttributeDef{SSharedString("a_uv", true), EVA_TEXCOORD0, 1}},
        {SShaderParameterDef(SSharedString("u_wvp", true), EPST_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 255,
                             1, 0),
         SShaderParameterDef(SSharedString("Light1Dir", true), EPST_LIGHT_DIRECTION, ESPVT_FLOAT3, 1, 1, 4)},
        {SShaderParameterDef(SSharedString("tex", true), EPST_TEXTURE, ESPVT_SAMPLER2D, 0, 1, 2),
         SShaderParameterDef(SSharedString("fogColor", true), EPST_FOG_COLOR, ESPVT_FLOAT4, 255, 1, 3)});
    manager.prototypeAttributes.assign(shader->getVertexAttributeDefs(), shader->getVertexAttributeDefs() + 2);
    for (int s = 0; s < 2; ++s) {
      const SShaderParameterDef* p = shader->getParameters(static_cast<E_SHADER_STAGE>(s));
      manager.prototypeParameters[s].assign(p, p + shader->getParameterCount(static_cast<E_SHADER_STAGE>(s)));
    }
  }
  void TearDown() override {
    shader.reset();
    manager.getShaderCollection().removeAll(true);
    manager.prototypeAttributes.clear();
    manager.prototypeParameters[0].clear();
    manager.prototypeParameters[1].clear();
    strova::core::initSharedStringHeap(false);
  }

  kestrtest::TempDataFolder folder;
  intrusive_ptr<strova::io::IFileSystem> fileSystem;
  kestr::test::CRecordingVideoDriver driver;
  kestr::test::CTestShaderManager manager;
  intrusive_ptr<kestr::test::CTableShader> shader;
};

}  // namespace

TEST_F(ShaderDescriptionFile, WrittenAndLoadedThroughTheFileSystem) {
  ASSERT_TRUE(manager.serializeShader(shader, "water"));
  const std::vector<unsigned char> first = folder.read("water.shd");
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(manager.serializeShader(shader, "water.shd"));
  EXPECT_EQ(folder.read("water.shd"), first);

  // An outside parser reads it: one "attributes" element holding the tree.
  const std::string utf8 = folder.file("water.xml");
  ASSERT_EQ(kestrtest::runCommand("iconv -f UTF-32 -t UTF-8 '" + folder.file("water.shd") + "' > '" + utf8 + "'"), 0);
  EXPECT_EQ(kestrtest::runCommand("xmllint --noout --xpath \"/attributes/group[@name='Stage 1']/group[@name='Parameters']"
                                  "/group[@name='fogColor']/enum[@name='Type'][@value='Fog Color']\" '" + utf8 +
                                  "' > /dev/null"),
            0);

  ASSERT_TRUE(manager.loadShader("water.shd"));
  intrusive_ptr<IShader> loaded = manager.getShader("water");
  ASSERT_TRUE(loaded);
  EXPECT_NE(loaded, shader);
  EXPECT_EQ(loaded->getID(), 0);
  EXPECT_EQ(loaded->getVertexAttributeMask(), shader->getVertexAttributeMask());
  EXPECT_EQ(loaded->getVertexAttributeDefs()[1].Attribute, EVA_TEXCOORD0);
  EXPECT_EQ(loaded->getVertexAttributeDefs()[1].Location, 1);
  for (int s = 0; s < 2; ++s) {
    const E_SHADER_STAGE stage = static_cast<E_SHADER_STAGE>(s);
    ASSERT_EQ(loaded->getParameterCount(stage), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(loaded->getParameters(stage)[i].Name, shader->getParameters(stage)[i].Name);
      EXPECT_EQ(loaded->getParameters(stage)[i].Type, shader->getParameters(stage)[i].Type);
      EXPECT_EQ(loaded->getParameters(stage)[i].SubID, shader->getParameters(stage)[i].SubID);
    }
  }
  // Loading it again finds the name registered.
  EXPECT_FALSE(manager.loadShader("water.shd"));
}

TEST_F(ShaderDescriptionFile, NullShadersKeepNameAndMask) {
  CNullShaderManager nullManager;
  driver.shaderManager = &nullManager;
  nullManager.init(&driver, true);
  ASSERT_TRUE(manager.serializeShader(shader, "water"));
  ASSERT_TRUE(nullManager.loadShader("water.shd"));
  intrusive_ptr<IShader> loaded = nullManager.getShader("water");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->getVertexAttributeMask(), 0x3u);
  EXPECT_EQ(loaded->getParameterCount(ESS_VERTEX), 0);
  loaded.reset();
  nullManager.getShaderCollection().removeAll(true);
}

TEST_F(ShaderDescriptionFile, NamesThatCannotLoad) {
  folder.write("plain", std::string("<attributes/>"));
  EXPECT_FALSE(manager.loadShader("plain"));  // not a ".shd" name
  EXPECT_FALSE(manager.loadShader("missing.shd"));
  EXPECT_FALSE(manager.loadShader(nullptr));
  EXPECT_EQ(manager.getShaderCollection().size(), 0);
}

TEST_F(ShaderDescriptionFile, PathsLongerThanTheBufferFail) {
  const size_t room = IShaderManager::PathBufferSize - 1 - manager.getShaderDirectory().size() - 1;
  const std::string fits(room - 4, 'a');  // plus ".shd" fills the buffer exactly
  EXPECT_TRUE(manager.serializeShader(shader, fits.c_str()));
  EXPECT_TRUE(manager.loadShader((fits + ".shd").c_str()));
  const std::string tooLong(room - 3, 'b');
  EXPECT_FALSE(manager.serializeShader(shader, tooLong.c_str()));
  EXPECT_FALSE(manager.loadShader((tooLong + ".shd").c_str()));
  EXPECT_FALSE(manager.serializeShader(shader, std::string(5000, 'c').c_str()));
}
