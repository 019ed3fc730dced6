#include <gtest/gtest.h>

#include <cstring>

#include "core/SSharedString.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"
#include "video/CDriverBinding.h"
#include "video/null/CNullShader.h"
#include "video/CVertexStreams.h"

using namespace strova::video;
using boost::intrusive_ptr;
using kestr::test::CRecordingVideoDriver;
using kestr::test::CTableShader;
using kestr::test::CTestShaderManager;
using strova::core::SSharedString;

namespace {

class Shader : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::core::initSharedStringHeap(true);
    driver.shaderManager = &manager;
    manager.init(&driver, false);
  }
  void TearDown() override {
    manager.getShaderCollection().removeAll(true);
    strova::core::initSharedStringHeap(false);
  }

  static SShaderParameterDef param(const char* name, unsigned short type, unsigned char subId = 255) {
    return SShaderParameterDef(SSharedString(name, true), type, ESPVT_FLOAT4, subId, 1, 0);
  }

  intrusive_ptr<CTableShader> makeShader(unsigned short id, const char* name) {
    SVertexAttributeDef position{SSharedString("a_pos", true), EVA_POSITION, 0};
    SVertexAttributeDef colour{SSharedString("a_color", true), EVA_COLOR0, 1};
    return new CTableShader(id, name, &driver, {position, colour},
                            {param("tex", EPST_TEXTURE, 0), param("wvp", EPST_MODEL_VIEW_PROJECTION_MATRIX),
                             param("tex2", EPST_TEXTURE, 1), param("diffuse", EPST_DIFFUSE_COLOR)},
                            {param("tex3", EPST_TEXTURE, 2)});
  }

  CRecordingVideoDriver driver;
  CTestShaderManager manager;
};

}  // namespace

TEST_F(Shader, ParameterLookupsByTypeAndName) {
  intrusive_ptr<CTableShader> shader = makeShader(0, "s");
  EXPECT_EQ(shader->getReferenceCount(), 1);
  EXPECT_EQ(shader->getAutomaticParameterCount(ESS_VERTEX), 1);
  EXPECT_EQ(shader->getParameters(ESS_VERTEX)[0].Type, EPST_MODEL_VIEW_PROJECTION_MATRIX);
  std::vector<unsigned short> textures;
  for (unsigned short id = shader->getParameterID(EPST_TEXTURE, ESS_VERTEX); id != 0xffff;
       id = shader->getParameterID(EPST_TEXTURE, ESS_VERTEX, id + 1))
    textures.push_back(id);
  EXPECT_EQ(textures, (std::vector<unsigned short>{1, 2}));
  EXPECT_EQ(shader->getParameterID(EPST_TEXTURE, ESS_VERTEX, 4), 0xffff);
  EXPECT_EQ(shader->getParameterID(EPST_TEXTURE, ESS_FRAGMENT), 0);
  EXPECT_EQ(shader->getParameterID("diffuse", ESS_VERTEX), 3);
  EXPECT_EQ(shader->getParameterID("Diffuse", ESS_VERTEX), 0xffff);
  EXPECT_EQ(shader->getParameterID("neverSeen", ESS_VERTEX), 0xffff);
  EXPECT_TRUE(SSharedString("neverSeen", false).isNull());
  EXPECT_EQ(shader->getVertexAttributeDefIndex(EVA_COLOR0), 1);
  EXPECT_EQ(shader->getVertexAttributeDefIndex(EVA_NORMAL), 255);
  EXPECT_EQ(shader->getVertexAttributeMask(), 0x40001u);
  EXPECT_EQ(shader->getLowestLightIndex(), 255);
  EXPECT_TRUE(shader->isValid());

  intrusive_ptr<CTableShader> bare = new CTableShader(1, "bare", &driver, {}, {}, {});
  EXPECT_EQ(bare->getVertexAttributeDefIndex(EVA_POSITION), 255);
  EXPECT_EQ(bare->getParameterID(EPST_TEXTURE, ESS_VERTEX), 0xffff);
}

TEST_F(Shader, DestructionTellsTheDriver) {
  IShader* raw = nullptr;
  {
    intrusive_ptr<CTableShader> shader = makeShader(0, "gone");
    raw = shader.get();
  }
  ASSERT_EQ(driver.destroyedShaders.size(), 1u);
  EXPECT_EQ(driver.destroyedShaders[0], raw);
}

TEST_F(Shader, BatchBakersLiveInTheRegistry) {
  intrusive_ptr<CTableShader> shader = makeShader(manager.getShaderCollection().getNextId(), "baked");
  EXPECT_FALSE(shader->getBatchBaker());  // not registered yet
  ASSERT_TRUE(manager.addShader(shader));
  const int before = kestr::test::CTestBatchBaker::created;
  intrusive_ptr<IBatchBaker> first = shader->getBatchBaker();
  ASSERT_TRUE(first);
  EXPECT_EQ(shader->getBatchBaker(), first);
  EXPECT_EQ(kestr::test::CTestBatchBaker::created, before + 1);
  shader->removeBatchBaker();
  intrusive_ptr<IBatchBaker> second = shader->getBatchBaker();
  EXPECT_NE(second, first);
  EXPECT_EQ(kestr::test::CTestBatchBaker::created, before + 2);
  // A shader that carries a registered shader's id but is not in the registry has none.
  intrusive_ptr<CTableShader> stranger = makeShader(shader->getID(), "stranger");
  EXPECT_FALSE(stranger->getBatchBaker());
}

TEST_F(Shader, NullShader) {
  intrusive_ptr<CNullShader> named = new CNullShader(7, "n", &driver);
  EXPECT_EQ(named->getHashValue(), 7u);
  EXPECT_EQ(named->getShaderSize(), 0u);
  EXPECT_EQ(named->getVertexAttributeMask(), 1u);
  EXPECT_EQ(named->getName(), "n");
  intrusive_ptr<CNullShader> empty = new CNullShader(&driver);
  EXPECT_EQ(empty->getID(), 0);
  EXPECT_EQ(empty->getHashValue(), 0u);
  EXPECT_EQ(empty->getName(), "");
  EXPECT_EQ(empty->getVertexAttributeMask(), 0u);
}

TEST(DriverBinding, StridesAndBufferAssignment) {
  intrusive_ptr<CVertexStreams> s =
      CVertexStreams::allocate((1u << EVA_TEXCOORD0) | (1u << EVA_NORMAL) | (1u << EVA_COLOR0));
  SVertexStream* st = s->getStreams();
  const unsigned short layout[4][2] = {{EVAVT_FLOAT, 3}, {EVAVT_FLOAT, 2}, {EVAVT_FLOAT, 3}, {EVAVT_UBYTE, 4}};
  for (int i = 0; i < 4; ++i) {
    st[i].ValueType = layout[i][0];
    st[i].ComponentCount = layout[i][1];
    st[i].Offset = 1000;
  }
  const unsigned mask = (1u << EVA_POSITION) | (1u << EVA_TEXCOORD0);
  EXPECT_EQ(detail::getStrides(mask, *s), 20);
  EXPECT_EQ(st[0].Offset, 0u);
  EXPECT_EQ(st[1].Offset, 12u);
  EXPECT_EQ(st[2].Offset, 1000u);  // outside the mask
  EXPECT_EQ(detail::getStrides(mask | (1u << EVA_COLOR0), *s), 24);
  EXPECT_EQ(st[3].Offset, 20u);

  intrusive_ptr<IBuffer> buffer = kestr::test::makeClientBuffer(240);
  detail::assignBuffer(buffer, 24, -5 * 24, mask | (1u << EVA_COLOR0), *s);
  EXPECT_EQ(st[0].Buffer, buffer);
  EXPECT_EQ(st[3].Stride, 24);
  EXPECT_EQ(st[1].Offset, static_cast<unsigned>(12 - 120));
  EXPECT_FALSE(st[2].Buffer);
  EXPECT_FALSE(s->getFlags() & CVertexStreams::ESF_HOMOGENEOUS);
  EXPECT_EQ(buffer->getReferenceCount(), 4);

  intrusive_ptr<IBuffer> back = detail::clearBuffer(5, mask | (1u << EVA_COLOR0), *s);
  EXPECT_EQ(back, buffer);
  EXPECT_EQ(st[1].Offset, 12u);
  EXPECT_EQ(st[3].Offset, 20u);
  EXPECT_EQ(st[0].Stride, 0);
  EXPECT_FALSE(st[0].Buffer);
  EXPECT_EQ(buffer->getReferenceCount(), 2);
}

TEST(DriverBinding, GivesItsBufferBackToTheDriver) {
  CRecordingVideoDriver driver;
  CDriverBinding* withBuffer = nullptr;
  {
    intrusive_ptr<CDriverBinding> binding = new CDriverBinding(&driver);
    withBuffer = binding.get();
    binding->ProcessBuffer = kestr::test::makeClientBuffer(16);
    intrusive_ptr<CDriverBinding> empty = new CDriverBinding(&driver);
  }
  ASSERT_EQ(driver.releases.size(), 1u);
  EXPECT_EQ(driver.releases[0].type, EPBT_BINDING);
  EXPECT_TRUE(driver.releases[0].emptyStreams);
  EXPECT_EQ(driver.releases[0].first, 0u);
  EXPECT_EQ(driver.releases[0].last, 0u);
  EXPECT_EQ(driver.releases[0].binding, withBuffer);
}
