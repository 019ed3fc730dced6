// The attribute forms of render states, passes, lights, textures, parameter values,
// renderers, materials and global parameters, written to XML and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/video/RecordingLogger.h"
#include "engine/video/material/RendererFixture.h"
#include "io/CAttributes.h"
#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "io/CXMLAttributesReader.h"
#include "io/CXMLAttributesWriter.h"
#include "io/CXMLWriter.h"
#include "io/SAttributeReadWriteOptions.h"
#include "video/material/CMaterial.h"

using namespace strova;
using namespace strova::video;
using strova::io::CAttributes;
using strova::video::detail::renderpass::SRenderState;
using strova::video::test::RendererFixture;

namespace {

// Writes the set as an XML attribute file and reads that file into a new set.
boost::intrusive_ptr<CAttributes> throughXml(CAttributes* set) {
  // The file and both XML objects are reference counted by hand: each is created with one
  // reference, which this function gives up with drop() once the next step no longer needs it.
  io::CMemoryWriteFile* file = new io::CMemoryWriteFile(256);
  io::CXMLWriter* writer = new io::CXMLWriter(file);
  {
    // The inner scope ends the attributes writer before the XML writer under it is dropped.
    io::CXMLAttributesWriter attributesWriter(writer, true, nullptr);
    EXPECT_TRUE(attributesWriter.write(set));
  }
  writer->drop();
  // The text is copied because the write file, and its buffer with it, is dropped below. The read
  // file takes over the copy through its last argument, so nothing here deletes it.
  unsigned char* bytes = new unsigned char[file->getBufferSize()];
  std::memcpy(bytes, file->getBuffer(), file->getBufferSize());
  io::IReadFile* in = io::createMemoryReadFile(bytes, long(file->getBufferSize()), "a.xml", true);
  file->drop();
  io::IXMLReader* reader = io::createIXMLReader(in);
  in->drop();
  // The false argument adopts the reference a new object starts with; adding another would leave
  // the set with one reference too many.
  boost::intrusive_ptr<CAttributes> back(new CAttributes(nullptr), false);
  {
    // Scoped like the writer above, so it is gone before the XML reader it uses is dropped.
    io::CXMLAttributesReader attributesReader(reader, false, nullptr);
    EXPECT_TRUE(attributesReader.read(back.get()));
  }
  reader->drop();
  return back;
}

boost::intrusive_ptr<CAttributes> newSet() { return boost::intrusive_ptr<CAttributes>(new CAttributes(nullptr), false); }

class AttributeFormsTest : public RendererFixture {};

}  // namespace

TEST_F(AttributeFormsTest, DefaultRenderStateLiterals) {
  auto set = newSet();
  SRenderState().serializeAttributes(set.get());
  // Count and both end names together pin the order of the list: 24 attributes sit at indices 0 to
  // 23.
  EXPECT_EQ(set->getAttributeCount(), 24u);
  EXPECT_STREQ(set->getAttributeName(0), "BlendEnable");
  EXPECT_STREQ(set->getAttributeName(23), "SampleCoverageValue");
  EXPECT_STREQ(set->getEnum("BlendFactorSrc"), "One");
  EXPECT_STREQ(set->getEnum("BlendFactorDest"), "Zero");
  EXPECT_STREQ(set->getEnum("BlendEquation"), "Add");
  EXPECT_STREQ(set->getEnum("DepthFunc"), "Less or Equal");
  EXPECT_STREQ(set->getEnum("CullFace"), "Back");
  EXPECT_STREQ(set->getEnum("FrontFace"), "Counterclockwise");
  EXPECT_STREQ(set->getEnum("PolygonModeFront"), "Fill");
  EXPECT_STREQ(set->getEnum("PolygonModeBack"), "Fill");
  EXPECT_TRUE(set->getBool("DepthTestEnable"));
  EXPECT_TRUE(set->getBool("DepthMask"));
  EXPECT_FALSE(set->getBool("BlendEnable"));
  EXPECT_EQ(set->getFloat("PolygonOffsetUnits"), 1.0f);
}

TEST_F(AttributeFormsTest, RenderStateBlocksSurviveXml) {
  // Block 0 keeps the defaults, block 1 changes blending, depth and culling, and block 2 changes
  // polygon modes, offsets and sampling. Between them, the bit fields are read with different
  // neighbours set.
  SRenderState blocks[3];
  blocks[1].BlendEnable = 1;
  blocks[1].BlendFactorSrc = EBF_SRC_ALPHA;
  blocks[1].BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;
  blocks[1].BlendEquation = EBE_REVERSE_SUBTRACT;
  blocks[1].BlendColor = SColor(10, 20, 30, 40);
  blocks[1].DepthFunc = ECF_GREATER;
  blocks[1].DepthMask = 0;
  blocks[1].CullFaceEnable = 1;
  blocks[1].CullFace = EFS_FRONT_AND_BACK;
  blocks[1].FrontFace = EFW_CW;
  blocks[1].LineWidth = 2.5f;
  blocks[1].PolygonOffsetFactor = -1.25f;
  blocks[2].PolygonModeFront = EPM_LINE;
  blocks[2].PolygonModeBack = EPM_POINT;
  blocks[2].PolygonOffsetFillEnable = blocks[2].PolygonOffsetPointEnable = 1;
  blocks[2].SampleAlphaToCoverageEnable = blocks[2].SampleCoverageInvert = 1;
  blocks[2].SampleCoverageValue = 0.5f;
  blocks[2].PointSize = 16.0f;
  for (const SRenderState& block : blocks) {
    auto set = newSet();
    block.serializeAttributes(set.get());
    auto back = throughXml(set.get());
    SRenderState read;
    // Filling the target with a pattern makes a field that the reader skips show up as a
    // difference, where a default-constructed state could hide it.
    std::memset(static_cast<void*>(&read), 0xAB, sizeof(read));
    read.deserializeAttributes(back.get());
    // Compares the raw 28 bytes, so stray bits left from the fill pattern fail the test as well as
    // wrong values.
    EXPECT_EQ(std::vector<unsigned char>(read.bytes(), read.bytes() + 28),
              std::vector<unsigned char>(block.bytes(), block.bytes() + 28));
  }
}

TEST_F(AttributeFormsTest, RenderStateReadingFromIncompleteGroups) {
  auto set = newSet();
  // The two literals belong to no entry of their enums. Such a value falls back to the enum's
  // default, LEQUAL and BACK below, while an attribute that is absent altogether reads as 0.
  set->addEnum("DepthFunc", "Separate", getStringsInternal(static_cast<E_COMPARE_FUNC*>(nullptr)), false);
  set->addEnum("CullFace", "Sideways", getStringsInternal(static_cast<E_FACE_SIDE*>(nullptr)), false);
  SRenderState read;
  read.deserializeAttributes(set.get());
  EXPECT_EQ(read.LineWidth, 0.0f);  // absent: the container's 0, not the default 1
  EXPECT_EQ(read.DepthTestEnable, 0u);
  EXPECT_EQ(read.DepthFunc, static_cast<uint32_t>(ECF_LEQUAL));
  EXPECT_EQ(read.CullFace, static_cast<uint32_t>(EFS_BACK));
  EXPECT_EQ(read.PolygonModeFront, 0u);  // nothing spilled from the depth function
  uint32_t word0;
  // The top bit of the first word is examined through a copy of the bytes, since an unknown
  // literal must not spill past the bits of its own field.
  std::memcpy(&word0, read.bytes(), 4);
  EXPECT_EQ(word0 >> 31, 0u);
}

TEST_F(AttributeFormsTest, PassReadingMarksThePass) {
  SRenderPass pass;
  // Both marks start cleared, so the checks after reading show that deserializing sets them even
  // though the values did not change.
  pass.RenderStateDirty = pass.HashCodeDirty = 0;
  auto set = newSet();
  pass.serializeAttributes(set.get(), nullptr);
  EXPECT_EQ(set->getGroupsCount(), 1u);  // "Render States" only without the shader flag
  pass.deserializeAttributes(set.get(), nullptr);
  EXPECT_EQ(pass.RenderStateDirty, 1);
  EXPECT_EQ(pass.HashCodeDirty, 1);
  EXPECT_TRUE(pass.RenderState == SRenderState());
  pass.Shader = shader(1, 0, 0);
  io::SAttributeReadWriteOptions withShader;
  // Flag 2 adds a group for the shader, which raises the group count from one to two.
  withShader.Flags = 2;
  auto both = newSet();
  pass.serializeAttributes(both.get(), &withShader);
  EXPECT_EQ(both->getGroupsCount(), 2u);
}

TEST_F(AttributeFormsTest, LightsSurviveXml) {
  auto light = CLight::allocate();
  auto set = newSet();
  light->serializeAttributes(set.get(), nullptr);
  EXPECT_STREQ(set->getEnum("Type"), "Point");
  EXPECT_EQ(set->getColorf("AmbientColor"), SColorf(0, 0, 0, 1));
  // This is the largest finite float, the default radius. It is written as an ordinary number, not
  // as a special word.
  EXPECT_EQ(set->getFloat("Radius"), 3.4028235e38f);
  EXPECT_EQ(set->getFloat("OuterConeAngle"), 45.0f);
  EXPECT_TRUE(set->getBool("CastShadows"));

  // Every value set here differs from the default seen above, so a field that is lost on the way
  // cannot pass by accident.
  light->Type = ELT_DIRECTIONAL;
  light->DiffuseColor = SColorf(0.25f, 0.5f, 0.75f, 1);
  light->Attenuation = core::vector3d<float>(0.5f, 0.125f, 2);
  light->Falloff = 3;
  light->Radius = 250;
  light->CastShadows = false;
  auto changed = newSet();
  light->serializeAttributes(changed.get(), nullptr);
  auto back = throughXml(changed.get());
  // A fresh light starts from the defaults, so the values checked next can have come from the file
  // alone.
  auto read = CLight::allocate();
  read->deserializeAttributes(back.get(), nullptr);
  EXPECT_EQ(read->Type, ELT_DIRECTIONAL);
  EXPECT_EQ(read->DiffuseColor, light->DiffuseColor);
  EXPECT_EQ(read->Attenuation, light->Attenuation);
  EXPECT_EQ(read->Radius, light->Radius);
  EXPECT_EQ(read->Falloff, 3.0f);
  EXPECT_FALSE(read->CastShadows);
  // An empty set does not leave the light as it was: the type goes from directional back to the
  // first entry, point.
  read->deserializeAttributes(newSet().get(), nullptr);
  EXPECT_EQ(read->Type, ELT_POINT);
}

TEST_F(AttributeFormsTest, TextureDescriptionAndSamplingState) {
  STextureDesc desc;
  desc.Type = ETT_2D;
  desc.PixelFormat = EPF_R8G8B8;
  desc.Width = 16;
  desc.Height = 8;
  desc.HasMipmaps = true;
  boost::intrusive_ptr<test::RecordingTexture> tex(new test::RecordingTexture("Wall", m_driver.get(), desc));
  auto set = newSet();
  tex->serializeAttributes(set.get(), nullptr);
  EXPECT_STREQ(set->getString("Name").c_str(), "Wall");
  // The texture was constructed directly and belongs to no manager, so it shows the id 0xFFFF.
  EXPECT_EQ(set->getInt("Id"), 0xFFFF);
  EXPECT_STREQ(set->getEnum("Pixel Format"), "R8G8B8");
  EXPECT_STREQ(set->getEnum("Usage"), "Static");
  // Three bytes per pixel give 16 * 3 = 48 bytes per row, and eight rows give 48 * 8 = 384 bytes
  // per slice.
  EXPECT_EQ(set->getInt("Pitch"), 48);
  EXPECT_EQ(set->getInt("Slice Pitch"), 384);
  // The larger side decides the count: 16, 8, 4, 2 and 1 make five levels.
  EXPECT_EQ(set->getInt("Mipmap Count"), 5);
  EXPECT_EQ(set->getInt("Size"), int(tex->getSizeInBytes()));
  EXPECT_STREQ(set->getString("Bind Status").c_str(), "not bound");
  // The same texture is written a second time, because the bind status reflects its state at the
  // moment of writing.
  tex->bind(false);
  auto bound = newSet();
  tex->serializeAttributes(bound.get(), nullptr);
  EXPECT_STREQ(bound->getString("Bind Status").c_str(), "bound");
  boost::intrusive_ptr<test::RecordingTexture> failed(new test::RecordingTexture("F", m_driver.get(), desc));
  // Makes the recording texture report a failed bind, which gives the third status besides "not
  // bound" and "bound".
  failed->FailBind = true;
  failed->bind(false);
  auto failedSet = newSet();
  failed->serializeAttributes(failedSet.get(), nullptr);
  EXPECT_STREQ(failedSet->getString("Bind Status").c_str(), "failed");

  // Sampling state read back through the setters.
  tex->setWrapS(ETC_CLAMP);
  tex->setAnisotropy(4);
  tex->setLODBias(0.5f);
  auto sampling = newSet();
  tex->serializeAttributes(sampling.get(), nullptr);
  auto back = throughXml(sampling.get());
  boost::intrusive_ptr<test::RecordingTexture> copy(new test::RecordingTexture("C", m_driver.get(), desc));
  // Clears the marks left by construction, so the flags tested below come from reading alone.
  copy->clean();
  copy->deserializeAttributes(back.get(), nullptr);
  EXPECT_EQ(copy->getWrapS(), ETC_CLAMP);
  EXPECT_EQ(copy->getAnisotropy(), 4.0f);
  EXPECT_EQ(copy->getLODBias(), 0.5f);
  // Five levels are numbered 0 to 4, so the highest level of detail is 4.
  EXPECT_EQ(copy->getMaxLOD(), 4.0f);
  // Just the three settings that differ from the copy's own are marked. Settings read back with an
  // equal value must not raise a flag, or the driver would be told of changes that did not happen.
  EXPECT_EQ(copy->getDirtyFlags(), ITexture::ETD_WRAP_S | ITexture::ETD_ANISOTROPY | ITexture::ETD_LOD_BIAS);
  // A mipmap filter is ignored on a one-level texture, an anisotropy below 1 becomes 1.
  STextureDesc single = desc;
  single.HasMipmaps = false;
  boost::intrusive_ptr<test::RecordingTexture> flat(new test::RecordingTexture("S", m_driver.get(), single));
  flat->deserializeAttributes(back.get(), nullptr);
  EXPECT_EQ(flat->getMinFilter(), ETFT_LINEAR);
  auto low = newSet();
  // The values are looked up inside this group, so a bare attribute at the top of the set would
  // not be found.
  low->push("Sampling State");
  low->addFloat("Anisotropy", 0.25f, false);
  low->pop();
  flat->deserializeAttributes(low.get(), nullptr);
  EXPECT_EQ(flat->getAnisotropy(), 1.0f);
}

TEST_F(AttributeFormsTest, RendererTechniquesPassesAndDefaults) {
  SRenderState blended;
  blended.BlendEnable = 1;
  // Technique A has two passes and B has one, so that reading has to match states by technique and
  // by pass.
  auto r = renderer("Effect",
                    {{"A", {{shader(1, 0, 0), SRenderState()}, {shader(2, 0, 0), blended}}},
                     {"B", {{shader(3, 0, 0), SRenderState()}}}},
                    {{"Tint", EPST_DIFFUSE_COLOR, ESPVT_COLORF, 1}, {"Weights", EPST_CONSTANT, ESPVT_FLOAT, 3}}, {});
  r->setParameter(0, 0, SColorf(0.5f, 0.25f, 1, 1));
  const float weights[3] = {1, 2, 3};
  // The pointer form sets all three elements in one call, where the indexed form above sets one.
  r->setParameter(1, weights, 0);
  auto set = newSet();
  r->serializeAttributes(set.get(), nullptr);
  EXPECT_STREQ(set->getString("Name").c_str(), "Effect");
  // The set keeps a current group. Each push needs its pop, or later lookups and the writing
  // further down would start from the wrong group.
  set->push("Parameter Defaults");
  set->push("Weights");
  EXPECT_STREQ(set->getEnum("Value Type"), "float");
  EXPECT_EQ(set->getInt("Array Size"), 3);
  // Three attributes describing the parameter come first, so the elements [0] to [2] sit at
  // indices 3 to 5.
  EXPECT_STREQ(set->getAttributeName(3), "[0]");
  EXPECT_STREQ(set->getAttributeName(5), "[2]");
  set->pop();
  set->push("Tint");
  // A parameter with a single element uses the name "value" in place of a bracketed index.
  EXPECT_STREQ(set->getAttributeName(3), "value");
  set->pop();
  set->pop();
  set->push("Techniques");
  EXPECT_EQ(set->getGroupsCount(), 2u);
  set->push("A");
  // Inside technique A the count stands for its two passes; one level up it stood for the two
  // techniques.
  EXPECT_EQ(set->getGroupsCount(), 2u);
  EXPECT_STREQ(set->getGroupName().c_str(), "A");
  set->pop();
  set->pop();

  auto back = throughXml(set.get());
  // The second renderer has the same layout but the default state in A's second pass, so the
  // blended state found there afterwards must have come from the file.
  auto copy = renderer("Effect",
                       {{"A", {{shader(1, 0, 0), SRenderState()}, {shader(2, 0, 0), SRenderState()}}},
                        {"B", {{shader(3, 0, 0), SRenderState()}}}},
                       {{"Tint", EPST_DIFFUSE_COLOR, ESPVT_COLORF, 1}, {"Weights", EPST_CONSTANT, ESPVT_FLOAT, 3}},
                       {});
  copy->deserializeAttributes(back.get(), nullptr);
  EXPECT_TRUE(copy->Techniques[0].Passes[1].RenderState == blended);
  EXPECT_TRUE(copy->Techniques[1].Passes[0].RenderState == SRenderState());
  SColorf tint;
  copy->getParameter(0, 0, tint);
  EXPECT_EQ(tint, SColorf(0.5f, 0.25f, 1, 1));
  float readWeights[3];
  copy->getParameter(1, readWeights, 0);
  EXPECT_EQ(readWeights[2], 3.0f);
}

TEST_F(AttributeFormsTest, MatrixValuesReadBackAsIdentityWhenClose) {
  auto r = renderer("M", {{"A", {{shader(1, 0, 0), SRenderState()}}}}, {{"World", EPST_CONSTANT, ESPVT_FLOAT4X4, 2}}, {});
  core::CMatrix4<float> nearly(core::IdentityMatrix);
  // Clearing the flag makes the matrix count as an ordinary one; otherwise the tiny change to a
  // diagonal element below would be hidden behind the identity mark.
  nearly.setDefinitelyIdentityMatrix(false);
  nearly[5] = 1.0000004f;
  // The second element is clearly not identity and guards against the whole array being collapsed
  // along with the first.
  core::CMatrix4<float> moved;
  moved.setTranslation(core::vector3d<float>(1, 2, 3));
  r->setParameter(0, 0u, nearly);
  r->setParameter(0, 1u, moved);
  auto set = newSet();
  r->serializeAttributes(set.get(), nullptr);
  auto back = throughXml(set.get());
  // Reads into the same renderer that still holds both matrices, so the first slot has to be
  // actively replaced and not merely left empty.
  r->deserializeAttributes(back.get(), nullptr);
  // Index is the parameter's byte offset in the block. A matrix element is stored there as a
  // pointer, and null stands for identity, so no matrix is kept for a value this close to it.
  const unsigned char* slot = r->ParameterBlock + r->ParameterDefs[0].Index;
  EXPECT_EQ(detail::loadPointer<core::CMatrix4<float>>(slot), nullptr);
  core::CMatrix4<float> second;
  r->getParameter(0, 1u, second);
  EXPECT_EQ(second.getTranslation(), core::vector3d<float>(1, 2, 3));
}

TEST_F(AttributeFormsTest, MaterialTechniqueByName) {
  auto r = renderer("TwoWay", {{"A", {{shader(1, 0, 0), SRenderState()}}}, {"B", {{shader(2, 0, 0), SRenderState()}}}},
                    {{"Gloss", EPST_SHININESS, ESPVT_FLOAT, 1}}, {});
  auto m = CMaterial::allocate(r, "Paint", 0);
  // Picks the second technique, because index 0 is also the fallback and would not show that the
  // name was looked up.
  m->Technique = 1;
  m->setParameter(0, 0, 0.75f);
  auto set = newSet();
  m->serializeAttributes(set.get(), nullptr);
  EXPECT_STREQ(set->getString("Name").c_str(), "Paint");
  EXPECT_STREQ(set->getString("Material Renderer").c_str(), "TwoWay");
  EXPECT_STREQ(set->getString("BDAE File").c_str(), "");
  EXPECT_STREQ(set->getEnum("BaseTechnique"), "B");
  auto back = throughXml(set.get());
  auto read = CMaterial::allocate(r, nullptr, 0);
  // Both sets of marks are cleared first, so that 0xFFFF afterwards, one bit for each of sixteen,
  // can be put down to the read.
  read->ParametersDirty = read->HashCodesDirty = 0;
  read->deserializeAttributes(back.get(), nullptr);
  EXPECT_EQ(read->Technique, 1);
  EXPECT_EQ(read->ParametersDirty, 0xFFFF);
  EXPECT_EQ(read->HashCodesDirty, 0xFFFF);
  float gloss = 0;
  read->getParameter(0, 0, gloss);
  EXPECT_EQ(gloss, 0.75f);
  EXPECT_TRUE(read->Name.isNull());  // the name is not read
}

TEST_F(AttributeFormsTest, MaterialWithoutAKnownTechniqueFallsBackToTheFirst) {
  test::ScopedRecordingLogger log;
  auto r = renderer("Plain", {{"A", {{shader(1, 0, 0), SRenderState()}}}}, {}, {});
  auto m = CMaterial::allocate(r, nullptr, 0);
  auto set = newSet();
  // A name table of its own lets the set carry a technique name that the renderer does not have.
  // The null entry ends the table.
  const char* const other[] = {"Missing", nullptr};
  set->addEnum("BaseTechnique", 0, other, false);
  m->deserializeAttributes(set.get(), nullptr);
  EXPECT_EQ(m->Technique, 0);
  // Exactly one line is expected, so building the renderer and the material must log nothing.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].first, ELOG_WARNING);
  EXPECT_EQ(log.lines()[0].second, "Material of renderer Plain: no technique Missing; using technique 0");
  // With no technique attribute at all the result is also 0, and the material must stay fit for
  // hashing.
  m->deserializeAttributes(newSet().get(), nullptr);
  EXPECT_EQ(m->Technique, 0);
  EXPECT_EQ(m->getHashCode() >> 48, 1u);  // usable: indexes the renderer's one technique
}

TEST_F(AttributeFormsTest, GlobalDefinitionsAndContent) {
  test::ScopedRecordingLogger log;
  const uint16_t fog = m_globals->addParameter("FogColor0", EPST_FOG_COLOR, ESPVT_COLOR, 1, 255);
  const uint16_t density = m_globals->addParameter("FogDensity0", EPST_FOG_DENSITY, ESPVT_FLOAT, 1, 255);
  // The values differ from zero, so a parameter that is defined but not filled in would be noticed
  // after reading.
  m_globals->setParameter(fog, 0, SColor(255, 0, 128, 255));
  m_globals->setParameter(density, 0, 0.5f);
  auto set = newSet();
  m_globals->serializeAttributes(set.get(), nullptr);
  set->push("Definitions");
  EXPECT_EQ(set->getInt("ParameterCount"), 2);
  // Entering the numbered group moves the lookups to a single definition; the two pops below
  // return to the top before the set is written.
  set->push("Param_0");
  EXPECT_STREQ(set->getString("Name").c_str(), "FogColor0");  // name order
  EXPECT_STREQ(set->getEnum("Type"), "Fog Color");
  EXPECT_STREQ(set->getEnum("ValueType"), "color");
  set->pop();
  set->pop();

  io::SAttributeReadWriteOptions valuesOnly;
  // With flag 2 the definitions are left out, and one group per parameter remains.
  valuesOnly.Flags = 2;
  auto values = newSet();
  m_globals->serializeAttributes(values.get(), &valuesOnly);
  EXPECT_EQ(values->getGroupsCount(), 2u);
  values->setGroup(0);
  EXPECT_STREQ(values->getGroupName().c_str(), "FogColor0");

  auto back = throughXml(set.get());
  CGlobalMaterialParameterManager other(nullptr);
  // One of the two names exists beforehand, so the file meets both cases: a duplicate and a new
  // definition.
  other.addParameter("FogDensity0", EPST_FOG_DENSITY, ESPVT_FLOAT, 1, 255);
  // Drops lines from the first half of the test, which leaves the single duplicate message to be
  // counted.
  log.clear();
  other.deserializeAttributes(back.get(), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].second, "Global parameter exists already: FogDensity0");
  // One parameter registered above plus one new from the file make two; the duplicate is reported
  // and adds nothing.
  EXPECT_EQ(other.size(), 2);
  SColor colour;
  EXPECT_TRUE(other.getParameter(other.getId("FogColor0"), 0, colour));
  EXPECT_EQ(colour, SColor(255, 0, 128, 255));
  float read = 0;
  other.getParameter(other.getId("FogDensity0"), 0, read);
  // The value is still taken from the file, although the definition of that name was refused as a
  // duplicate.
  EXPECT_EQ(read, 0.5f);
  EXPECT_EQ(other.get(other.getId("FogColor0")).SubID, 255);
}

TEST_F(AttributeFormsTest, GlobalDefinitionsFromBadFiles) {
  test::ScopedRecordingLogger log;
  auto set = newSet();
  set->push("Definitions");
  // The count claims two billion entries while two groups follow. Reading has to end at the first
  // missing group and must not trust the number for its loop or its memory.
  set->addInt("ParameterCount", 2000000000, false);
  const char* const* types = getStringsInternal(static_cast<E_SHADER_PARAMETER_TYPE*>(nullptr));
  const char* const* valueTypes = getStringsInternal(static_cast<E_SHADER_PARAMETER_VALUE_TYPE*>(nullptr));
  set->push("Param_0");
  set->addString("Name", "Good", false);
  set->addEnum("Type", EPST_CONSTANT, types, false);
  set->addEnum("ValueType", ESPVT_FLOAT, valueTypes, false);
  set->addInt("ArraySize", 2, false);
  set->pop();
  set->push("Param_1");
  set->addString("Name", "Bad", false);
  // The name is not in the type table, so this definition is skipped with a message while the good
  // one before it stays.
  set->addEnum("Type", "No Such Type", types, false);
  set->addEnum("ValueType", ESPVT_FLOAT, valueTypes, false);
  set->addInt("ArraySize", 1, false);
  set->pop();
  set->pop();
  CGlobalMaterialParameterManager globals(nullptr);
  globals.deserializeAttributes(set.get(), nullptr);
  EXPECT_EQ(globals.size(), 1);
  EXPECT_EQ(globals.get(globals.getId("Good")).ArraySize, 2u);
  // The one message belongs to "Bad"; the absent entries from Param_2 on are not reported.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].second, "Bad: unknown parameter type");
}
