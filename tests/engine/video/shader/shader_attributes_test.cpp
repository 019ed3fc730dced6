/*
 * Checks how shaders and primitive streams write themselves into an attribute tree and what they
 * take back from one. The tree is walked with push and pop, which enter and leave a named group,
 * so each test must return to the right level before it opens the next group. Writing covers the
 * full description, while reading is narrower: a shader fills in table entries it already has, and
 * a stream looks at whether it owns an index buffer. The shader tests share one sample shader with
 * two attributes, two vertex parameters and one fragment parameter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SSharedString.h"
#include "io/CAttributes.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"
#include "video/null/CNullShader.h"
#include "video/CPrimitiveStream.h"

using namespace strova::video;
using boost::intrusive_ptr;
using strova::core::SSharedString;
using strova::io::CAttributes;

namespace {

// Switches the shared string heap on before each test and off after it. Shaders and trees are
// locals of the test bodies, so they are gone before TearDown runs.
class ShaderAttributes : public ::testing::Test {
 protected:
  void SetUp() override { strova::core::initSharedStringHeap(true); }
  void TearDown() override { strova::core::initSharedStringHeap(false); }

  // The locations 3 and 5, sub-ID 2 and indexes 7, 9 and 11 all differ, so a value written to the
  // wrong field cannot pass unnoticed. Light2Pos is passed before wvp on purpose: the finished
  // table has them the other way round.
  intrusive_ptr<kestr::test::CTableShader> makeShader() {
    SVertexAttributeDef position{SSharedString("a_pos", true), EVA_POSITION, 3};
    SVertexAttributeDef normal{SSharedString("a_normal", true), EVA_NORMAL, 5};
    return new kestr::test::CTableShader(
        4, "water", &driver, {position, normal},
        {SShaderParameterDef(SSharedString("Light2Pos", true), EPST_LIGHT_POSITION, ESPVT_FLOAT3, 2, 1, 9),
         SShaderParameterDef(SSharedString("wvp", true), EPST_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 255, 1,
                             7)},
        {SShaderParameterDef(SSharedString("tex", true), EPST_TEXTURE, ESPVT_SAMPLER2D, 0, 4, 11)});
  }

  // Lists the current level only. At the root of a shader's tree the groups such as "Stage 0" do
  // not appear.
  std::vector<std::string> names(CAttributes& a) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < a.getAttributeCount(); ++i) out.push_back(a.getAttributeName(static_cast<int>(i)));
    return out;
  }

  // Lives as long as the fixture, and so outlasts the shaders that are given its address.
  kestr::test::CRecordingVideoDriver driver;
};

}  // namespace

TEST_F(ShaderAttributes, TreeInWritingOrder) {
  intrusive_ptr<kestr::test::CTableShader> shader = makeShader();
  CAttributes tree;
  shader->serializeAttributes(&tree);
  EXPECT_EQ(names(tree), (std::vector<std::string>{"Name", "VertexAttributeMask"}));
  EXPECT_EQ(tree.getString("Name"), "water");
  // One bit for each attribute type in use, here bits 0 and 17. The locations 3 and 5 play no
  // part; they would give 0x28.
  EXPECT_EQ(tree.getInt("VertexAttributeMask"), 0x20001);
  tree.push("Vertex Attributes");
  tree.push("a_normal");
  EXPECT_STREQ(tree.getEnum("Type"), "Normal");
  EXPECT_EQ(tree.getInt("Index"), 5);
  tree.pop();
  tree.pop();
  tree.push("Stage 0");
  EXPECT_EQ(tree.getInt("ParameterCount"), 2);
  tree.push("Parameters");
  tree.push("wvp");  // engine-supplied parameters come first
  EXPECT_EQ(names(tree), (std::vector<std::string>{"Type", "ValueType", "SubID", "ArraySize", "Index"}));
  EXPECT_STREQ(tree.getEnum("Type"), "Model View Projection Matrix");
  EXPECT_STREQ(tree.getEnum("ValueType"), "float4x4");
  EXPECT_EQ(tree.getInt("SubID"), 255);
  EXPECT_EQ(tree.getInt("Index"), 7);
  // Three pops leave wvp, Parameters and Stage 0, so that Stage 1 is looked up from the root.
  tree.pop();
  tree.pop();
  tree.pop();
  tree.push("Stage 1");
  tree.push("Parameters");
  tree.push("tex");
  EXPECT_STREQ(tree.getEnum("ValueType"), "sampler2D");
  EXPECT_EQ(tree.getInt("ArraySize"), 4);
}

TEST_F(ShaderAttributes, ReadingUpdatesExistingTablesOnly) {
  intrusive_ptr<kestr::test::CTableShader> source = makeShader();
  CAttributes tree;
  source->serializeAttributes(&tree);

  // A shader without tables takes the name and the mask but gains no attributes or parameters from
  // the tree. Its hash stays equal to the ID set here.
  intrusive_ptr<CNullShader> empty = new CNullShader(&driver);
  empty->setID(3);
  empty->deserializeAttributes(&tree);
  EXPECT_EQ(empty->getName(), "water");
  EXPECT_EQ(empty->getVertexAttributeMask(), 0x20001u);
  EXPECT_EQ(empty->getVertexAttributeCount(), 0);
  EXPECT_EQ(empty->getParameterCount(ESS_VERTEX), 0);
  EXPECT_EQ(empty->getHashValue(), 3u);

  // The prototypes give the new shader tables of the right size and names, which is what reading
  // needs in order to have entries to fill.
  kestr::test::CTestShaderManager manager;
  manager.init(&driver, false);
  manager.prototypeAttributes.assign(source->getVertexAttributeDefs(), source->getVertexAttributeDefs() + 2);
  for (int s = 0; s < 2; ++s) {
    const SShaderParameterDef* p = source->getParameters(static_cast<E_SHADER_STAGE>(s));
    manager.prototypeParameters[s].assign(p, p + source->getParameterCount(static_cast<E_SHADER_STAGE>(s)));
  }
  intrusive_ptr<IShader> blank = manager.createEmptyShader("water.shd");
  // Before reading, an entry's type is still unknown. Index 1 is Light2Pos, behind the
  // engine-supplied wvp.
  EXPECT_EQ(blank->getParameters(ESS_VERTEX)[1].Type, EPST_UNKNOWN);
  blank->deserializeAttributes(&tree);
  EXPECT_EQ(blank->getVertexAttributeDefs()[1].Attribute, EVA_NORMAL);
  EXPECT_EQ(blank->getVertexAttributeDefs()[1].Location, 5);
  EXPECT_EQ(blank->getParameters(ESS_VERTEX)[1].Type, EPST_LIGHT_POSITION);
  EXPECT_EQ(blank->getParameters(ESS_VERTEX)[1].SubID, 2);
  EXPECT_EQ(blank->getParameters(ESS_FRAGMENT)[0].Type, EPST_TEXTURE);
  // Value types, array sizes and indexes are not read back.
  EXPECT_EQ(blank->getParameters(ESS_FRAGMENT)[0].ArraySize, 4u);  // the prototype's own
  EXPECT_EQ(blank->getVertexAttributeMask(), 0x20001u);

  // An attribute type the names do not know reads back as 0xffff.
  CAttributes odd;
  // A tree made by hand with a single attribute, whose type is stored as a name and must be looked
  // up again when read.
  odd.push("Vertex Attributes");
  odd.push("a_pos");
  odd.addString("Type", "Elbow", false);
  odd.pop();
  odd.pop();
  blank->deserializeAttributes(&odd);
  EXPECT_EQ(blank->getVertexAttributeDefs()[0].Attribute, 0xffff);
}

TEST_F(ShaderAttributes, PrimitiveStreamDescriptions) {
  CPrimitiveStream indexed;
  // Owning an index buffer is what makes the stream write IndexType, Offset and VertexEnd.
  indexed.IndexBuffer = kestr::test::makeClientBuffer(64, nullptr, EBT_INDEX);
  indexed.Offset = 8;
  indexed.IndexCount = 7;
  indexed.VertexStart = 2;
  indexed.VertexEnd = 9;
  indexed.IndexType = EIT_32BIT;
  indexed.PrimitiveType = EPT_TRIANGLES;
  CAttributes a;
  indexed.serializeAttributes(&a, nullptr);
  EXPECT_EQ(names(a), (std::vector<std::string>{"PrimitiveType", "IndexType", "Offset", "IndexCount",
                                                "PrimitiveCount", "VertexStart", "VertexEnd"}));
  EXPECT_STREQ(a.getEnum("IndexType"), "u32");
  // Worked out from the other fields when writing: 7 indices make 2 whole triangles.
  EXPECT_EQ(a.getInt("PrimitiveCount"), 2);

  // Without an index buffer those three attributes are missing, and VertexStart moves ahead of
  // IndexCount.
  CPrimitiveStream plain;
  plain.IndexCount = 5;
  plain.PrimitiveType = EPT_LINE_STRIP;
  CAttributes b;
  plain.serializeAttributes(&b, nullptr);
  EXPECT_EQ(names(b), (std::vector<std::string>{"PrimitiveType", "VertexStart", "IndexCount", "PrimitiveCount"}));
  EXPECT_STREQ(b.getEnum("PrimitiveType"), "Line Strip");

  // Reading into a stream without indices keeps its offset and vertex end.
  CPrimitiveStream target;
  target.Offset = 3;
  target.VertexEnd = 4;
  target.deserializeAttributes(&a, nullptr);
  EXPECT_EQ(target.IndexCount, 7u);
  EXPECT_EQ(target.VertexStart, 2u);
  EXPECT_EQ(target.PrimitiveType, EPT_TRIANGLES);
  EXPECT_EQ(target.Offset, 3u);
  EXPECT_EQ(target.VertexEnd, 4u);
  EXPECT_EQ(target.IndexType, EIT_16BIT);
  // With indices it takes what is there.
  target.IndexBuffer = indexed.IndexBuffer;
  target.deserializeAttributes(&a, nullptr);
  EXPECT_EQ(target.Offset, 8u);
  EXPECT_EQ(target.VertexEnd, 9u);
  EXPECT_EQ(target.IndexType, EIT_32BIT);
  // Set away from the 9 just read, so the check can tell a kept value from one read earlier.
  target.VertexEnd = 1;
  target.deserializeAttributes(&b, nullptr);  // no VertexEnd there: kept
  EXPECT_EQ(target.VertexEnd, 1u);
}
