// The material renderer builder: unique names, constructions and techniques, passes,
// parameters, the binding rule, automatic binding, deduction, the value layout and the
// binding entries, and the pink wireframe fallback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/ProcessBuffer.h"
#include "engine/video/material/BuilderFixture.h"

using namespace strova;
using namespace strova::video;
using strova::video::detail::renderpass::SRenderState;
using strova::video::test::BuilderFixture;
using strova::video::test::CUniformShader;

namespace {

// Drives one construction at a time through the manager: beginMaterialRenderer(),
// beginTechnique(), addRenderPass(), endTechnique(), then parameters and bindings, and at last
// endMaterialRenderer(), which settles deduced types, binds what is still open, lays out the
// values and returns the renderer's id. Until then parameters are addressed by TID and have no
// final id. clearCreationState() discards a construction; tests that stop early call it, since a
// thread can hold only one.
class MaterialRendererBuilderTest : public BuilderFixture {
 protected:
  // Opens and closes a renderer without techniques and returns the name it ended up with. Passing
  // false lets the manager extend a taken name or make one up; true, used elsewhere, insists on
  // the exact name.
  std::string closedName(const char* base) {
    EXPECT_TRUE(m_manager->beginMaterialRenderer(base, false));
    return renderer(m_manager->endMaterialRenderer())->Name;
  }
};

// Suffixes are tried in the order A to Z, AA to AZ, then BAA: after AZ a letter is put in front
// and the two behind it start again at A.
TEST_F(MaterialRendererBuilderTest, GeneratedRendererNamesRunFromAThroughAZToBAA) {
  registerNamed("MaterialRenderer");
  registerNamed("MaterialRendererA");
  EXPECT_EQ(closedName(nullptr), "MaterialRendererB");

  for (char c = 'C'; c <= 'Z'; ++c) registerNamed(("MaterialRenderer" + std::string(1, c)).c_str());
  EXPECT_EQ(closedName(nullptr), "MaterialRendererAA");
  for (char c = 'B'; c <= 'Z'; ++c) registerNamed(("MaterialRendererA" + std::string(1, c)).c_str());
  EXPECT_EQ(closedName(nullptr), "MaterialRendererBAA");
  EXPECT_EQ(closedName(nullptr), "MaterialRendererBAB");
  EXPECT_EQ(closedName("Fresh"), "Fresh");
}

TEST_F(MaterialRendererBuilderTest, GeneratedTechniqueNamesAvoidFinishedTechniques) {
  ASSERT_TRUE(m_manager->beginMaterialRenderer("R", true));
  // Each technique is ended before the next begins, so the null name is checked against finished
  // ones and gives Technique, TechniqueA and TechniqueB.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(m_manager->beginTechnique(nullptr, false));
    m_manager->addRenderPass(shader({}), SRenderState());
    m_manager->endTechnique(false, 0);
  }
  ASSERT_TRUE(m_manager->beginTechnique("Technique", true) == false);
  EXPECT_TRUE(logged("Technique name exists already in material renderer under construction", ELOG_ERROR));
  const auto& r = renderer(m_manager->endMaterialRenderer());
  ASSERT_EQ(r->TechniqueCount, 3);
  EXPECT_STREQ(r->Techniques[0].Name.get(), "Technique");
  EXPECT_STREQ(r->Techniques[1].Name.get(), "TechniqueA");
  EXPECT_STREQ(r->Techniques[2].Name.get(), "TechniqueB");
}

TEST_F(MaterialRendererBuilderTest, ATakenExactNameGivesTheRegisteredRendererOnce) {
  const uint16_t id = registerNamed("Paint");
  // begin returns false, yet the manager remembers the registered id, and the matching end hands
  // it out once. A caller can therefore keep begin and end paired in both cases; a further end has
  // nothing to return and gives 0xffff.
  EXPECT_FALSE(m_manager->beginMaterialRenderer("Paint", true));
  EXPECT_TRUE(logged("Material renderer name exists already: Paint", ELOG_INFORMATION));
  EXPECT_EQ(m_manager->endMaterialRenderer(), id);
  EXPECT_EQ(m_manager->endMaterialRenderer(), 0xffff);
}

TEST_F(MaterialRendererBuilderTest, ASecondConstructionOnTheSameThreadIsRefused) {
  ASSERT_TRUE(m_manager->beginMaterialRenderer("First", true));
  // The refusal leaves First open: technique T goes into it, and closing returns First.
  EXPECT_FALSE(m_manager->beginMaterialRenderer("Second", true));
  EXPECT_TRUE(logged("Trying to create a newly material renderer while already creating one", ELOG_ERROR));
  EXPECT_TRUE(m_manager->beginTechnique("T", true));
  EXPECT_STREQ(renderer(m_manager->endMaterialRenderer())->Name, "First");
}

TEST_F(MaterialRendererBuilderTest, TheSeventeenthTechniqueIsRefused) {
  ASSERT_TRUE(m_manager->beginMaterialRenderer("Many", true));
  // T0 to T15 fill the sixteen places. The next one is refused at begin, and the renderer still
  // closes with those sixteen.
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(m_manager->beginTechnique(("T" + std::to_string(i)).c_str(), true));
    m_manager->addRenderPass(shader({}), SRenderState());
    ASSERT_FALSE(m_manager->endTechnique(false, 0).isNull());
  }
  EXPECT_FALSE(m_manager->beginTechnique("T16", true));
  EXPECT_TRUE(logged("creating material renderer Many: can not add technique T16, maximum number of techniques "
                     "reached (16)",
                     5));
  EXPECT_EQ(renderer(m_manager->endMaterialRenderer())->TechniqueCount, 16);
}

TEST_F(MaterialRendererBuilderTest, RefusedTechniqueOperations) {
  // The calls have to be nested: a renderer before a technique, a technique before a pass, and one
  // technique at a time. A refused call leaves the construction usable, so the test can go on with
  // the same one.
  EXPECT_FALSE(m_manager->beginTechnique("T", true));
  EXPECT_TRUE(logged("Trying to create a technique with no renderer in construction", ELOG_ERROR));
  ASSERT_TRUE(m_manager->beginMaterialRenderer("R", true));
  EXPECT_FALSE(m_manager->addRenderPass(shader({}), SRenderState()));
  EXPECT_TRUE(logged("Adding a renderpass outside of technique definition", ELOG_ERROR));
  EXPECT_TRUE(m_manager->endTechnique(false, 0).isNull());
  EXPECT_TRUE(logged("Ending a technique when none is begun", ELOG_ERROR));
  // Unlike a null name, which asks for a generated one, an empty string is an error.
  EXPECT_FALSE(m_manager->beginTechnique("", true));
  EXPECT_TRUE(logged("Empty technique name", ELOG_ERROR));
  ASSERT_TRUE(m_manager->beginTechnique("T", true));
  EXPECT_FALSE(m_manager->beginTechnique("U", true));
  EXPECT_TRUE(logged("Trying to create a technique while already creating one", ELOG_ERROR));
  m_manager->clearCreationState();
}

TEST_F(MaterialRendererBuilderTest, TechniquesWithoutPassesGiveThePinkTechnique) {
  ASSERT_TRUE(m_manager->beginMaterialRenderer("Empty", true));
  // A technique that ends without passes is thrown away, so its name finds nothing. Closing then
  // has no technique at all and supplies the fallback one, with a single pass.
  ASSERT_TRUE(m_manager->beginTechnique("Nothing", true));
  EXPECT_TRUE(m_manager->endTechnique(true, 0).isNull());
  EXPECT_TRUE(m_manager->getTechniqueID("Nothing").isNull());
  const auto& r = renderer(m_manager->endMaterialRenderer());
  ASSERT_EQ(r->TechniqueCount, 1);
  EXPECT_STREQ(r->Techniques[0].Name.get(), "**invalid**");
  ASSERT_EQ(r->Techniques[0].PassCount, 1);
  const SRenderPass& pink = r->Techniques[0].Passes[0];
  EXPECT_EQ(pink.Shader->getName(), "Pink Bad Shader");
  uint32_t word0;
  // The first four bytes of the render state are compared as one number, so a change in the order
  // or width of its leading fields shows up here, even where operator== would still agree.
  std::memcpy(&word0, &pink.RenderState, 4);
  EXPECT_EQ(word0, 0x01851801u);
  // The fallback state is the default one with front and back polygons drawn as lines.
  SRenderState lines;
  lines.PolygonModeFront = lines.PolygonModeBack = EPM_LINE;
  EXPECT_TRUE(pink.RenderState == lines);
}

TEST_F(MaterialRendererBuilderTest, AMissingShaderGivesAPinkPass) {
  ASSERT_TRUE(m_manager->beginMaterialRenderer("R", true));
  ASSERT_TRUE(m_manager->beginTechnique("T", true));
  // Each overload returns false when the shader can not be found but still adds a pass, with the
  // pink shader in it. Pass numbers used by later bindings therefore stay as the caller counted
  // them.
  EXPECT_FALSE(m_manager->addRenderPass(boost::intrusive_ptr<IShader>(), SRenderState()));
  EXPECT_FALSE(m_manager->addRenderPass(uint16_t(4321), SRenderState()));
  EXPECT_TRUE(logged("could not find shader", ELOG_ERROR));
  EXPECT_FALSE(m_manager->addRenderPass("no such shader", SRenderState()));
  m_manager->endTechnique(false, 0);
  const auto& r = renderer(m_manager->endMaterialRenderer());
  ASSERT_EQ(r->Techniques[0].PassCount, 3);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(r->Techniques[0].Passes[p].Shader->getName(), "Pink Bad Shader");
}

TEST_F(MaterialRendererBuilderTest, ShadersAreFoundByIdAndName) {
  boost::intrusive_ptr<IShader> s = m_shaders->createShader("Lit");
  ASSERT_TRUE(m_manager->beginMaterialRenderer("R", true));
  ASSERT_TRUE(m_manager->beginTechnique("T", true));
  EXPECT_TRUE(m_manager->addRenderPass(s->getID(), SRenderState()));
  EXPECT_TRUE(m_manager->addRenderPass("Lit", SRenderState()));
  m_manager->endTechnique(false, 0);
  const auto& r = renderer(m_manager->endMaterialRenderer());
  EXPECT_EQ(r->Techniques[0].Passes[0].Shader, s);
  EXPECT_EQ(r->Techniques[0].Passes[1].Shader, s);
}

TEST_F(MaterialRendererBuilderTest, ParameterAdditionRules) {
  EXPECT_TRUE(param("A", EPST_CONSTANT, ESPVT_FLOAT4, 1).isNull());  // no construction
  ASSERT_TRUE(m_manager->beginMaterialRenderer("R", true));
  // Rows pair a parameter type with a value type that may not be added. A sampler value needs the
  // texture type, even where the type is left open, and types the engine supplies by itself are no
  // material parameters.
  struct SCase {
    unsigned Type, ValueType;
    const char* Message;
  } refused[] = {
      {EPST_CONSTANT, ESPVT_SAMPLER2D, "texture parameter type and value type mismatch"},
      {EPST_UNKNOWN, ESPVT_SAMPLERCUBE, "texture parameter type and value type mismatch"},
      {EPST_TEXTURE, ESPVT_FLOAT4, "texture parameter type and value type mismatch"},
      {EPST_LIGHT_POSITION, ESPVT_UNKNOWN, "Light parameter subtypes not allowed in materials, only in shaders."},
      {EPST_MODEL_VIEW_MATRIX, ESPVT_FLOAT4X4, "Can not add automatic parameters to materials."},
      {EPST_TIME, ESPVT_UNKNOWN, "Can not add automatic parameters to materials."},
      {EPST_POINT_SIZE, ESPVT_FLOAT, "Can not add automatically bound parameters to materials."},
  };
  for (const SCase& c : refused) {
    // Emptied per row, since several rows expect the same text and an earlier match would hide a
    // missing one.
    m_log->clear();
    EXPECT_TRUE(param("X", c.Type, c.ValueType, 1).isNull()) << c.Message;
    EXPECT_TRUE(logged(c.Message, ELOG_ERROR)) << c.Message;
  }
  const TID a = param("A", EPST_TEXTURE, ESPVT_SAMPLER2D, 1);
  ASSERT_FALSE(a.isNull());
  // The last argument decides on a repeated name: false gives the existing id and leaves its
  // definition a texture, ignoring the new type and size; true refuses with an error.
  EXPECT_EQ(param("A", EPST_CONSTANT, ESPVT_FLOAT, 4, false), a);
  EXPECT_EQ(m_manager->getParameterDef(a)->Type, EPST_TEXTURE);
  EXPECT_TRUE(param("A", EPST_TEXTURE, ESPVT_SAMPLER2D, 1, true).isNull());
  EXPECT_TRUE(logged("Duplicate parameter name : A", ELOG_ERROR));
  EXPECT_EQ(m_manager->getParameterIDInternal(core::SSharedString("A", true)), a);
  // Unknown type, unknown value type and size 0xffffffff each set a deduce flag, to be filled in
  // from bindings. 255 means no sub id yet, and 0xffff that the final id comes only with closing.
  const auto* d = m_manager->getParameterDef(param("Open", EPST_UNKNOWN, ESPVT_UNKNOWN, 0xffffffff));
  EXPECT_TRUE(d->DeduceType && d->DeduceValueType && d->DeduceArraySize);
  EXPECT_EQ(d->SubID, 255);
  EXPECT_EQ(d->ID, 0xffff);
  m_manager->clearCreationState();
}

TEST_F(MaterialRendererBuilderTest, DeductionTakesTheFirstBindingAndLogsLaterDisagreements) {
  auto s = shader({{"diffusecolor", EPST_DIFFUSE_COLOR, ESPVT_FLOAT4, 255, 1},
                   {"specularcolor", EPST_SPECULAR_COLOR, ESPVT_COLORF, 255, 2}});
  const TID t = oneTechnique("R", s);
  const TID p = param("Open", EPST_UNKNOWN, ESPVT_UNKNOWN, 0xffffffff);
  // Both bindings succeed. The first settles diffuse colour, float4 and size 1; the second offers
  // specular colour, colorf and size 2, which changes nothing and adds a warning for each of the
  // three fields.
  EXPECT_TRUE(m_manager->bindParameter(p, EPST_UNKNOWN, t, 0, 0, ESS_VERTEX));
  EXPECT_TRUE(m_manager->bindParameter(p, EPST_UNKNOWN, t, 0, 1, ESS_VERTEX));
  const auto& r = renderer(m_manager->endMaterialRenderer());
  const SShaderParameterDef* d = r->getParameterDef(r->getParameterID("Open"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Type, EPST_DIFFUSE_COLOR);
  EXPECT_EQ(d->ValueType, ESPVT_FLOAT4);
  EXPECT_EQ(d->ArraySize, 1u);
  EXPECT_TRUE(logged("parameter type deduction ambiguous", ELOG_WARNING));
  EXPECT_TRUE(logged("parameter value type deduction ambiguous", ELOG_WARNING));
  EXPECT_TRUE(logged("finalizing renderer R: parameter Open array size deduction ambiguous", ELOG_WARNING));
}

TEST_F(MaterialRendererBuilderTest, ALightParameterFeedsALightComponentAndBecomesALightValue) {
  auto s = shader({{"light0position", EPST_LIGHT_POSITION, ESPVT_FLOAT3, 0, 1}});
  const TID t = oneTechnique("R", s);
  const TID light = param("Sun", EPST_LIGHT, ESPVT_UNKNOWN, 0xffffffff);
  // The parameter is a whole light and the uniform one part of it, so the subtype says which part.
  // The sub id 0 comes from the uniform.
  EXPECT_TRUE(m_manager->bindParameter(light, EPST_LIGHT_POSITION, t, 0, 0, ESS_VERTEX));
  EXPECT_EQ(m_manager->getParameterDef(light)->SubID, 0);
  const auto& r = renderer(m_manager->endMaterialRenderer());
  // Deduction does not take the uniform's float3 here: a light parameter ends with the light value
  // type.
  const SShaderParameterDef* d = r->getParameterDef(0);
  EXPECT_EQ(d->Type, EPST_LIGHT);
  EXPECT_EQ(d->ValueType, ESPVT_LIGHT);
  EXPECT_EQ(r->getBindedLightCount(0, 0), 1);
}

TEST_F(MaterialRendererBuilderTest, KeptParametersGetIdsAndOffsetsInTheOrderAdded) {
  auto s = shader({{"a", EPST_CONSTANT, ESPVT_FLOAT3, 255, 2}, {"c", EPST_CONSTANT, ESPVT_COLOR, 255, 1}});
  const TID t = oneTechnique("R", s);
  const TID a = param("A", EPST_CONSTANT, ESPVT_FLOAT3, 2);
  // Never bound, so closing leaves it out with a warning, and C moves up to id 1.
  param("B", EPST_CONSTANT, ESPVT_FLOAT4, 1);
  const TID c = param("C", EPST_CONSTANT, ESPVT_COLOR, 1);
  ASSERT_TRUE(m_manager->bindParameter(a, EPST_CONSTANT, t, 0, 0, ESS_VERTEX));
  ASSERT_TRUE(m_manager->bindParameter(c, EPST_CONSTANT, t, 0, 1, ESS_VERTEX));
  const auto& r = renderer(m_manager->endMaterialRenderer());
  ASSERT_EQ(r->ParameterCount, 2);
  EXPECT_STREQ(r->ParameterDefs[0].Name.get(), "A");
  EXPECT_STREQ(r->ParameterDefs[1].Name.get(), "C");
  // Two float3 take 2 * 12 = 24 bytes, so C starts at 24, and its 4 bytes bring the block to 28.
  EXPECT_EQ(r->ParameterDefs[0].Index, 0u);
  EXPECT_EQ(r->ParameterDefs[1].Index, 24u);
  EXPECT_EQ(r->ParameterBlockSize, 28u);
  EXPECT_TRUE(logged("finalizing renderer R: unused parameter: B", ELOG_WARNING));
  EXPECT_EQ(r->Passes[0].UniformBindings[0], 0);
  EXPECT_EQ(r->Passes[0].UniformBindings[1], 1);
}

TEST_F(MaterialRendererBuilderTest, RebindingMovesTheBindCount) {
  auto s = shader({{"u", EPST_CONSTANT, ESPVT_FLOAT4, 3, 1}});
  const TID t = oneTechnique("R", s);
  const TID a = param("A", EPST_CONSTANT, ESPVT_FLOAT4, 1);
  const TID b = param("B", EPST_CONSTANT, ESPVT_FLOAT4, 1);
  ASSERT_TRUE(m_manager->bindParameter(a, EPST_CONSTANT, t, 0, 0, ESS_VERTEX));
  EXPECT_EQ(m_manager->getParameterDef(a)->SubID, 3);
  // One uniform has one source. Binding B takes it from A, whose count falls to 0 and whose sub
  // id, copied from the uniform as 3, goes back to 255. A is then unused and is dropped on
  // closing.
  ASSERT_TRUE(m_manager->bindParameter(b, EPST_CONSTANT, t, 0, 0, ESS_VERTEX));
  EXPECT_EQ(m_manager->getParameterDef(a)->BindCount, 0u);
  EXPECT_EQ(m_manager->getParameterDef(a)->SubID, 255);
  EXPECT_EQ(m_manager->getParameterDef(b)->BindCount, 1u);
  const auto& r = renderer(m_manager->endMaterialRenderer());
  ASSERT_EQ(r->ParameterCount, 1);
  EXPECT_STREQ(r->ParameterDefs[0].Name.get(), "B");
}

// Each row binds one definition to the first material uniform and expects one refusal.
TEST_F(MaterialRendererBuilderTest, TheBindingRuleRefusesInItsOrder) {
  // The first three columns describe the uniform, the next three the definition, then come the
  // subtype and uniform index passed to bindParameter(). The order of the checks shows in the
  // message: a sampler2D uniform against a float4 constant differs in value type too, yet the
  // texture mismatch is what gets reported.
  struct SRow {
    unsigned UniformType, UniformValueType;
    uint32_t UniformSize;
    unsigned ParamType, ParamValueType;
    uint32_t ParamSize;
    unsigned Subtype;
    uint16_t Uniform;
    const char* Message;
  } rows[] = {
      {EPST_CONSTANT, ESPVT_FLOAT4, 1, EPST_CONSTANT, ESPVT_FLOAT4, 1, EPST_CONSTANT, 2, "invalid shader parameter id"},
      // The engine-supplied uniform in front has no working slot.
      {EPST_CONSTANT, ESPVT_FLOAT4, 1, EPST_CONSTANT, ESPVT_FLOAT4, 1, EPST_CONSTANT, 0, "invalid shader parameter id"},
      {EPST_TEXTURE, ESPVT_SAMPLER2D, 1, EPST_CONSTANT, ESPVT_FLOAT4, 1, EPST_CONSTANT, 1,
       "texture parameter type mismatch"},
      {EPST_TEXTURE, ESPVT_SAMPLER2D, 1, EPST_TEXTURE, ESPVT_SAMPLER2D, 1, EPST_UNKNOWN, 1, "invalid subtype"},
      {EPST_CONSTANT, ESPVT_FLOAT4, 1, EPST_CONSTANT, ESPVT_FLOAT4, 1, EPST_COLOR, 1, "invalid subtype"},
      {EPST_MODEL_MATRIX, ESPVT_FLOAT4X4, 1, EPST_UNKNOWN, ESPVT_UNKNOWN, 0xffffffff, EPST_UNKNOWN, 1,
       "parameter type is not bindable"},
      {EPST_AMBIENT_COLOR, ESPVT_FLOAT4, 1, EPST_CONSTANT, ESPVT_FLOAT4, 1, EPST_CONSTANT, 1,
       "subtype mismatch with shader parameter type"},
      {EPST_CONSTANT, ESPVT_FLOAT4, 1, EPST_CONSTANT, ESPVT_FLOAT3, 1, EPST_CONSTANT, 1, "parameter value type mismatch"},
      {EPST_CONSTANT, ESPVT_UNKNOWN, 1, EPST_CONSTANT, ESPVT_FLOAT3, 1, EPST_CONSTANT, 1,
       "parameter value type mismatch"},
      {EPST_CONSTANT, ESPVT_FLOAT4, 1, EPST_CONSTANT, ESPVT_FLOAT4, 2, EPST_CONSTANT, 1, "parameter array size mismatch"},
  };
  int row = 0;
  for (const SRow& c : rows) {
    // Index 0 is the engine's matrix and index 1 the uniform under test, so 2 is past the end.
    auto s = shader({{"mvp", EPST_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 255, 1},
                     {"u", c.UniformType, c.UniformValueType, 255, c.UniformSize}},
                    {}, 1);
    const TID t = oneTechnique(("R" + std::to_string(row++)).c_str(), s);
    const TID p = param("P", c.ParamType, c.ParamValueType, c.ParamSize);
    ASSERT_FALSE(p.isNull()) << c.Message;
    m_log->clear();
    EXPECT_FALSE(m_manager->bindParameter(p, c.Subtype, t, 0, c.Uniform, ESS_VERTEX)) << c.Message;
    EXPECT_TRUE(logged(c.Message, ELOG_ERROR)) << c.Message;
    // A refusal must come before any change: the parameter is not counted as bound and the uniform
    // keeps its type.
    EXPECT_EQ(m_manager->getParameterDef(p)->BindCount, 0u) << c.Message;
    EXPECT_EQ(uniform(s, ESS_VERTEX, 1).Type, c.UniformType) << c.Message;
    EXPECT_FALSE(m_manager->bindParameter(p, c.Subtype, t, 1, 1, ESS_VERTEX));
    EXPECT_TRUE(logged("invalid pass", ELOG_ERROR));
    m_manager->clearCreationState();
  }
}

TEST_F(MaterialRendererBuilderTest, ABindingRetypesAUniformWhoseTypeCameFromItsName) {
  // The uniform's type is exactly what its name suggests, so it counts as a guess and the binding
  // may replace it with emission colour. A type the name does not suggest stays fixed, as in the
  // ambient colour row above, where the uniform is called u. The change is made in the shader
  // itself.
  const unsigned guessed = guessShaderParameterType("diffusecolor");
  ASSERT_EQ(guessed, EPST_DIFFUSE_COLOR);
  auto s = shader({{"diffusecolor", guessed, ESPVT_FLOAT4, 255, 1}});
  const TID t = oneTechnique("R", s);
  const TID p = param("Glow", EPST_EMISSION_COLOR, ESPVT_COLORF, 1);
  EXPECT_TRUE(m_manager->bindParameter(p, EPST_EMISSION_COLOR, t, 0, 0, ESS_VERTEX));
  EXPECT_EQ(uniform(s, ESS_VERTEX, 0).Type, EPST_EMISSION_COLOR);
  m_manager->endMaterialRenderer();
}

TEST_F(MaterialRendererBuilderTest, GlobalBindings) {
  auto s = shader({{"light1diffuse", EPST_LIGHT_DIFFUSE_COLOR, ESPVT_FLOAT4, 1, 1},
                   {"fogcolor", EPST_FOG_COLOR, ESPVT_COLOR, 0, 1}});
  const TID t = oneTechnique("R", s);
  const uint16_t light1 = m_globals->getId("DynamicLight1");
  EXPECT_FALSE(m_manager->bindGlobalParameter(0x7000, t, 0, 0, ESS_VERTEX));
  EXPECT_TRUE(logged("invalid global parameter", ELOG_ERROR));
  EXPECT_FALSE(m_manager->bindGlobalParameter(light1, TID(), 0, 0, ESS_VERTEX));
  EXPECT_TRUE(logged("invalid technique", ELOG_ERROR));
  EXPECT_FALSE(m_manager->bindGlobalParameter(light1, t, 0, 9, ESS_VERTEX));
  EXPECT_TRUE(logged("invalib global bind parameters", ELOG_ERROR));
  // A light global takes the uniform's type as subtype; other globals their own.
  EXPECT_TRUE(m_manager->bindGlobalParameter(light1, t, 0, 0, ESS_VERTEX));
  EXPECT_TRUE(m_manager->bindGlobalParameter(m_globals->getId("FogColor2"), t, 0, 1, ESS_VERTEX));
  const auto& r = renderer(m_manager->endMaterialRenderer());
  // The top bit marks an entry as a global id; without it the entry is the id of one of the
  // renderer's own parameters.
  EXPECT_EQ(r->Passes[0].UniformBindings[0], 0x8000 | light1);
  EXPECT_EQ(r->Passes[0].UniformBindings[1], 0x8000 | m_globals->getId("FogColor2"));
  // Registration is one use and the renderer bound to it the other, so the global can not be
  // removed while that use is held.
  EXPECT_EQ(m_globals->getProperties(light1)->UseCount, 2);
}

TEST_F(MaterialRendererBuilderTest, MaterialLightsFirstThenDynamicLights) {
  auto s = shader({{"light0position", EPST_LIGHT_POSITION, ESPVT_FLOAT3, 0, 1},
                   {"light0color", EPST_LIGHT_DIFFUSE_COLOR, ESPVT_FLOAT4, 0, 1},
                   {"light1position", EPST_LIGHT_POSITION, ESPVT_FLOAT3, 1, 1},
                   {"light2position", EPST_LIGHT_POSITION, ESPVT_FLOAT3, 2, 1}},
                  {}, 0, 0);
  // Binds automatically, with two lights owned by the material. Lights 0 and 1 become the
  // parameters light0 and light1, and light 2 continues with the dynamic lights, counted from 0: 2
  // - 2 = 0.
  oneTechnique("R", s, true, 2);
  const auto& r = renderer(m_manager->endMaterialRenderer());
  ASSERT_EQ(r->ParameterCount, 2);
  EXPECT_STREQ(r->ParameterDefs[0].Name.get(), "light0");
  EXPECT_STREQ(r->ParameterDefs[1].Name.get(), "light1");
  EXPECT_EQ(r->ParameterDefs[0].Type, EPST_LIGHT);
  EXPECT_EQ(r->ParameterDefs[0].ValueType, ESPVT_LIGHT);
  const uint16_t* e = r->Passes[0].UniformBindings;
  EXPECT_EQ(e[0], 0);
  EXPECT_EQ(e[1], 0);
  EXPECT_EQ(e[2], 1);
  EXPECT_EQ(e[3], 0x8000 | m_globals->getId("DynamicLight0"));
  EXPECT_EQ(r->getBindedLightCount(0, 0), 2);
}

TEST_F(MaterialRendererBuilderTest, DynamicLightNumbersAreKeptInRange) {
  // The light number is the fourth value, not the digit in the name. The shader's first light
  // index is 2, so light4position with 6 asks for dynamic light 6 - 2 = 4.
  auto s = shader({{"light4position", EPST_LIGHT_POSITION, ESPVT_FLOAT3, 6, 1},
                   {"light0position", EPST_LIGHT_POSITION, ESPVT_FLOAT3, 2, 1},
                   {"light1position", EPST_LIGHT_POSITION, ESPVT_FLOAT3, 3, 1},
                   {"light0direction", EPST_LIGHT_DIRECTION, ESPVT_FLOAT3, 2, 1}},
                  {}, 0, 2);
  // light4 is 4 above the first light index: the fifth dynamic light of four.
  oneTechnique("R", s, true, 0);
  const auto& first = renderer(m_manager->endMaterialRenderer());
  EXPECT_TRUE(logged("light4position: light ID exceeds max dynamic light count", ELOG_WARNING));
  // Dynamic lights run from 0 to 3, so 4 is brought down to 3 with a warning.
  EXPECT_EQ(first->Passes[0].UniformBindings[0], 0x8000 | m_globals->getId("DynamicLight3"));

  // Two material lights; light0direction then meets a light number below them.
  oneTechnique("S", s, true, 2);
  const auto& second = renderer(m_manager->endMaterialRenderer());
  EXPECT_TRUE(logged("light0direction: binding dynamic light with ID value less than IDs of lights in material "
                     "instance",
                     ELOG_WARNING));
  // Here the number falls short at the other end and is raised to 0.
  EXPECT_EQ(second->Passes[0].UniformBindings[3], 0x8000 | m_globals->getId("DynamicLight0"));
}

TEST_F(MaterialRendererBuilderTest, FogAndAmbientGoToTheDriversGlobals) {
  auto s = shader({{"fogcolor", EPST_FOG_COLOR, ESPVT_COLOR, 1, 1},
                   {"fogdensity", EPST_FOG_DENSITY, ESPVT_FLOAT, 1, 1},
                   {"fogstartend", EPST_FOG_START_END, ESPVT_FLOAT2, 1, 1},
                   {"ambient", EPST_SCENE_AMBIENT_LIGHT, ESPVT_COLORF, 255, 1},
                   // No fog slot, and a slot past the driver's four: nothing to bind.
                   {"fognone", EPST_FOG_COLOR, ESPVT_COLOR, 255, 1},
                   {"fog7", EPST_FOG_DENSITY, ESPVT_FLOAT, 7, 1},
                   {"clip", EPST_CLIP_PLANE, ESPVT_FLOAT4, 0, 1}});
  oneTechnique("R", s, true, 0);
  const auto& r = renderer(m_manager->endMaterialRenderer());
  // Fog slot 1 has colour, density and start/end at consecutive ids, and the expected entries rely
  // on this order: with FogColor1 at n, the density is n + 1 and the start/end n + 2.
  const uint16_t fog1 = m_globals->getId("FogColor1");
  const uint16_t* e = r->Passes[0].UniformBindings;
  EXPECT_EQ(e[0], 0x8000 | fog1);
  EXPECT_EQ(e[1], 0x8000 | (fog1 + 1));
  EXPECT_EQ(e[2], 0x8000 | (fog1 + 2));
  EXPECT_EQ(m_globals->getId("FogDensity1"), fog1 + 1);
  EXPECT_EQ(e[3], 0x8000 | m_globals->getId("SceneAmbientLight"));
  EXPECT_EQ(e[4], UnboundUniformEntry);
  EXPECT_EQ(e[5], UnboundUniformEntry);
  EXPECT_EQ(e[6], UnboundUniformEntry);
  EXPECT_EQ(r->ParameterCount, 0);
  // Light, fog, ambient and clip-plane uniforms are left unbound without a warning.
  EXPECT_EQ(countLogged("unbound parameter"), 0);
}

TEST_F(MaterialRendererBuilderTest, ClosingBindsWhatWasLeftOpen) {
  auto s = shader({{"tint", EPST_COLOR, ESPVT_FLOAT4, 255, 1}}, {{"light3position", EPST_LIGHT_POSITION,
                                                                  ESPVT_FLOAT3, 3, 1}},
                  0, 0, "Unlit");
  // With automatic binding off, both uniforms reach closing unbound. tint gets a new parameter
  // with the uniform's name, type, value type and size, plus a warning; the light goes to a global
  // and is not warned about.
  oneTechnique("R", s, false, 0);
  const auto& r = renderer(m_manager->endMaterialRenderer());
  EXPECT_TRUE(logged("unbound parameter tint for shader Unlit", ELOG_WARNING));
  EXPECT_EQ(countLogged("unbound parameter"), 1);
  ASSERT_EQ(r->ParameterCount, 1);
  EXPECT_STREQ(r->ParameterDefs[0].Name.get(), "tint");
  EXPECT_EQ(r->ParameterDefs[0].Type, EPST_COLOR);
  EXPECT_EQ(r->ParameterDefs[0].ValueType, ESPVT_FLOAT4);
  // A pass lists its vertex uniforms first and the fragment ones after them, so the light is entry
  // 1.
  EXPECT_EQ(r->ParameterDefs[0].ArraySize, 1u);
  // Closing binds lights as dynamic lights.
  EXPECT_EQ(r->Passes[0].UniformBindings[1], 0x8000 | m_globals->getId("DynamicLight3"));
}

TEST_F(MaterialRendererBuilderTest, APointSizeSharesTheTextureOfItsUnit) {
  // The fourth value is the texture unit. size1 has unit 1 like tex1, so it takes the entry of B;
  // no texture sits on unit 5, so size5 stays unbound.
  auto s = shader({}, {{"tex0", EPST_TEXTURE, ESPVT_SAMPLER2D, 0, 1},
                       {"tex1", EPST_TEXTURE, ESPVT_SAMPLER2D, 1, 1},
                       {"size1", EPST_POINT_SIZE, ESPVT_FLOAT, 1, 1},
                       {"size5", EPST_POINT_SIZE, ESPVT_FLOAT, 5, 1}});
  const TID t = oneTechnique("R", s);
  const TID a = param("A", EPST_TEXTURE, ESPVT_SAMPLER2D, 1);
  const TID b = param("B", EPST_TEXTURE, ESPVT_SAMPLER2D, 1);
  ASSERT_TRUE(m_manager->bindParameter(a, EPST_TEXTURE, t, 0, 0, ESS_FRAGMENT));
  ASSERT_TRUE(m_manager->bindParameter(b, EPST_TEXTURE, t, 0, 1, ESS_FRAGMENT));
  EXPECT_EQ(m_manager->getParameterDef(b)->SubID, 1);
  const auto& r = renderer(m_manager->endMaterialRenderer());
  const uint16_t* e = r->Passes[0].UniformBindings;
  EXPECT_EQ(e[0], 0);
  EXPECT_EQ(e[1], 1);
  EXPECT_EQ(e[2], 1);
  EXPECT_EQ(e[3], UnboundUniformEntry);
  // The point size is an indirect binding of the texture parameter.
  EXPECT_EQ(r->Passes[0].IndirectBindingCount, 3);
}

TEST_F(MaterialRendererBuilderTest, ThePinkPassColourIsSetOnItsParameter) {
  // Registered under the fallback's name before any pass needs it, so the manager uses this
  // shader, whose colour uniform can be bound.
  boost::intrusive_ptr<IShader> pink(new CUniformShader(
      m_shaders->getShaderCollection().getNextId(), "Pink Bad Shader", m_driver.get(),
      {{"WorldViewProjectionMatrix", EPST_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 255, 1},
       {"diffusecolor", EPST_DIFFUSE_COLOR, ESPVT_COLOR, 255, 1}},
      {}, 1));
  ASSERT_TRUE(m_shaders->addShader(pink));
  ASSERT_TRUE(m_manager->beginMaterialRenderer("Broken", true));
  ASSERT_TRUE(m_manager->beginTechnique("T", true));
  m_manager->addRenderPass(boost::intrusive_ptr<IShader>(), SRenderState());
  // Both pink passes want a parameter of the same name. The second attempt is refused as a
  // duplicate, and its pass gets no binding at this point.
  m_manager->addRenderPass(boost::intrusive_ptr<IShader>(), SRenderState());
  EXPECT_TRUE(logged("Duplicate parameter name : invalid pink stuff", ELOG_ERROR));
  m_manager->endTechnique(false, 0);
  const auto& r = renderer(m_manager->endMaterialRenderer());
  const uint16_t id = r->getParameterID("invalid pink stuff");
  ASSERT_NE(id, 0xffff);
  EXPECT_EQ(r->getParameterDef(id)->Type, EPST_DIFFUSE_COLOR);
  SColor colour;
  ASSERT_TRUE(r->getParameterCvt(id, 0, colour));
  EXPECT_EQ(colour, SColor(204, 76, 127, 255));
  EXPECT_EQ(r->Passes[0].UniformBindings[0], id);
  // The second pink pass's colour was left to closing, which bound it by the uniform's name.
  EXPECT_EQ(r->Passes[1].UniformBindings[0], r->getParameterID("diffusecolor"));
}

TEST_F(MaterialRendererBuilderTest, ClosingWithoutAnyPinkShaderKeepsARendererWithoutTechniques) {
  // With this driver type no pink shader can be made. Closing still registers the renderer, so an
  // id other than 0xffff does not promise a technique to draw with.
  m_driver->Type = 0x1;
  ASSERT_TRUE(m_manager->beginMaterialRenderer("Hopeless", true));
  const uint16_t id = m_manager->endMaterialRenderer();
  ASSERT_NE(id, 0xffff);
  EXPECT_STREQ(renderer(id)->Name, "Hopeless");
  EXPECT_EQ(renderer(id)->TechniqueCount, 0);
  EXPECT_EQ(countLogged("MaterialRenderer is not valid, using pink wireframe."), 2);
  EXPECT_EQ(m_manager->getMaterialRenderers().size(), 1);
}

TEST_F(MaterialRendererBuilderTest, PinkShaderByDriverType) {
  // Of the listed types only 0 gives a shader; the others get a null pointer, which callers have
  // to expect.
  struct SRow {
    uint32_t Type;
    bool Shader;
  } rows[] = {{0, true}, {0x1, false}, {0x2, false}, {0x4, false}, {0x20, false}, {0x800, false}, {0x40, false}};
  for (const SRow& row : rows) {
    m_driver->Type = row.Type;
    EXPECT_EQ(bool(m_manager->createPinkWireFrameShader()), row.Shader) << row.Type;
  }
}

TEST_F(MaterialRendererBuilderTest, EveryBuilderBufferGoesBackToTheThreadsHeap) {
  core::releaseProcessBuffer(core::allocProcessBuffer(16));  // the heap exists from here on
  // The baseline is read after the heap exists and before any construction. The same number
  // afterwards means the buffers came back.
  const int before = core::getProcessBufferHeapAvailableMemory();
  auto s = shader({{"a", EPST_CONSTANT, ESPVT_FLOAT4, 255, 1}}, {{"tex0", EPST_TEXTURE, ESPVT_SAMPLER2D, 0, 1}});
  oneTechnique("R", s, true, 0);
  // Still open when the renderer closes, so its buffers must be freed on that path too.
  ASSERT_TRUE(m_manager->beginTechnique("Open", true));
  m_manager->addRenderPass(s, SRenderState());
  m_manager->endMaterialRenderer();
  EXPECT_EQ(core::getProcessBufferHeapAvailableMemory(), before);

  // Discarded from any state, the construction gives everything back too.
  oneTechnique("S", s, false, 0);
  // A parameter, a finished technique and an open one exist together at this point, and
  // clearCreationState() has to free them all.
  param("P", EPST_UNKNOWN, ESPVT_UNKNOWN, 0xffffffff);
  ASSERT_TRUE(m_manager->beginTechnique("Open", true));
  m_manager->addRenderPass(s, SRenderState());
  m_manager->clearCreationState();
  EXPECT_EQ(core::getProcessBufferHeapAvailableMemory(), before);
  EXPECT_EQ(m_manager->getMaterialRenderers().getId("S"), 0xffff);
  // A discarded name is free again.
  EXPECT_EQ(closedName("S"), "S");
}

TEST_F(MaterialRendererBuilderTest, AnOpenTechniqueIsNoPartOfTheRenderer) {
  auto s = shader({{"a", EPST_CONSTANT, ESPVT_FLOAT4, 255, 1}});
  ASSERT_TRUE(m_manager->beginMaterialRenderer("R", true));
  // Never ended, so its pass does not count even though it was added. The renderer closes as if it
  // had no technique and gets the fallback.
  ASSERT_TRUE(m_manager->beginTechnique("Open", true));
  m_manager->addRenderPass(s, SRenderState());
  const auto& r = renderer(m_manager->endMaterialRenderer());
  ASSERT_EQ(r->TechniqueCount, 1);
  EXPECT_STREQ(r->Techniques[0].Name.get(), "**invalid**");
}

}  // namespace
