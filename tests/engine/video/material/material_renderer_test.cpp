// Material renderers: the block, binding regrouping and global uses, lookups, the
// render-state hash and its refresh, light counts and neutral defaults.
#include <gtest/gtest.h>

#include "engine/video/material/RendererFixture.h"

using namespace strova;
using namespace strova::video;
using strova::video::detail::renderpass::SRenderState;
using strova::video::test::RendererFixture;

namespace {
class MaterialRendererTest : public RendererFixture {};
// Bit 15 of a uniform entry says that the remaining bits are an id in the global parameter
// collection; without it, the entry is an index into the renderer's own parameters.
const uint16_t G = 0x8000;
}  // namespace

TEST_F(MaterialRendererTest, RenderStateHash) {
  SRenderState zero;
  // Overwrites what the constructor set, padding included. The default state hashes to 0xB5AA,
  // whereas this one has to give 0.
  std::memset(static_cast<void*>(&zero), 0, sizeof(zero));
  auto r = renderer("R", {{"A", {{shader(7, 0, 0), SRenderState()}}}, {"Z", {{shader(8, 0, 0), zero}}}}, {}, {});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->getReferenceCount(), 1);
  EXPECT_STREQ(r->Name, "R");
  // Plants a recognisable high half. The update replaces only the low 16 bits, turning 0x12340000
  // into 0x1234B5AA.
  r->RenderStateHashCodes[0] = 0x12340000u;
  r->updateRenderStateHashCode(0);
  EXPECT_EQ(r->RenderStateHashCodes[0], 0x1234B5AAu);
  EXPECT_EQ(r->Passes[0].HashCodeDirty, 0);
  r->updateRenderStateHashCode(1);
  EXPECT_EQ(r->RenderStateHashCodes[1] & 0xFFFF, 0u);
  // The refreshing reader puts the shader id in the high half.
  r->Passes[0].HashCodeDirty = 1;
  // Shader id 7 becomes 0x0007 above the state's 0xB5AA. The second call finds the flag clear and
  // has to return the same value.
  EXPECT_EQ(r->refreshRenderStateHashCode(0), 0x0007B5AAu);
  EXPECT_EQ(r->refreshRenderStateHashCode(0), 0x0007B5AAu);
}

TEST_F(MaterialRendererTest, MultiPassTechniquesRefreshAlways) {
  auto r = renderer("R", {{"A", {{shader(3, 0, 0), SRenderState()}, {shader(4, 0, 0), SRenderState()}}}}, {}, {});
  r->updateRenderStateHashCode(0);
  EXPECT_EQ(r->Passes[0].HashCodeDirty, 0);
  EXPECT_EQ(r->Passes[1].HashCodeDirty, 1);  // only the first pass is hashed
  // Pass 0 is no longer dirty, so this planted value could survive if the reader trusted that flag
  // alone. The expected result shows a recomputation, with the id of the first pass's shader, 3,
  // in the high half.
  r->RenderStateHashCodes[0] = 0xDEADBEEF;
  EXPECT_EQ(r->refreshRenderStateHashCode(0), 0x0003B5AAu);
}

TEST_F(MaterialRendererTest, SetRenderStateMarksOnlyRealChanges) {
  auto r = renderer("R", {{"A", {{shader(1, 0, 0), SRenderState()}}}}, {}, {});
  // Both flags are cleared by hand, so a 1 seen later can come only from setRenderState.
  r->Passes[0].RenderStateDirty = 0;
  r->Passes[0].HashCodeDirty = 0;
  // The new state equals the stored one, so neither flag may be raised.
  r->setRenderState(0, 0, SRenderState());
  EXPECT_EQ(r->Passes[0].RenderStateDirty, 0);
  EXPECT_EQ(r->Passes[0].HashCodeDirty, 0);
  SRenderState blended;
  blended.BlendEnable = 1;
  r->setRenderState(0, 0, blended);
  // A real change raises two separate flags, one for the state itself and one for its hash.
  // Updating the hash clears only the latter.
  EXPECT_EQ(r->Passes[0].RenderStateDirty, 1);
  EXPECT_EQ(r->Passes[0].HashCodeDirty, 1);
  EXPECT_TRUE(r->Passes[0].RenderState == blended);
}

TEST_F(MaterialRendererTest, Lookups) {
  auto r = renderer("R",
                    {{"T0", {{shader(1, 0, 0), SRenderState()}}},
                     {"T1", {{shader(1, 0, 0), SRenderState()}}},
                     {"T2", {{shader(1, 0, 0), SRenderState()}}},
                     {"Fancy", {{shader(1, 0, 0), SRenderState()}}}},
                    {{"Diffuse", EPST_DIFFUSE_COLOR, ESPVT_COLORF, 1},
                     {"Map", EPST_TEXTURE, ESPVT_SAMPLER2D, 1},
                     {"Map2", EPST_TEXTURE, ESPVT_SAMPLER2D, 1}},
                    {});
  // Technique ids follow the order of the list, so the fourth entry has id 3.
  EXPECT_EQ(r->getTechniqueID("Fancy"), 3);
  EXPECT_EQ(r->getTechniqueID("NeverInterned"), 255);
  // The failed lookup must not add the name to the shared strings. Passing false asks for an
  // existing string only, and the null result shows there is none.
  EXPECT_TRUE(core::SSharedString("NeverInterned", false).isNull());
  EXPECT_EQ(r->getTechniqueID(nullptr), 255);
  EXPECT_EQ(r->getParameterID(EPST_TEXTURE), 1);
  // The extra argument is the index where the search starts, itself included: from 1 it finds Map,
  // from 2 Map2, and from 3 nothing.
  EXPECT_EQ(r->getParameterID(EPST_TEXTURE, 1), 1);
  EXPECT_EQ(r->getParameterID(EPST_TEXTURE, 2), 2);
  EXPECT_EQ(r->getParameterID(EPST_TEXTURE, 3), 0xFFFF);
  EXPECT_EQ(r->getParameterID("Map2"), 2);
  EXPECT_EQ(r->getParameterID("Map2", 3), 0xFFFF);
  EXPECT_EQ(r->getParameterID("Nothing"), 0xFFFF);
  // Index is a byte offset into the value block: 16 bytes for the four floats of Diffuse, then one
  // pointer for Map, which makes 24 where pointers take 8 bytes.
  EXPECT_EQ(r->ParameterDefs[2].Index, 16u + sizeof(void*));
}

TEST_F(MaterialRendererTest, PassesWithoutMaterialUniformsConsumeNoEntries) {
  // The entry list is shared by the passes in order. It holds a single entry, which has to reach
  // the second pass because the first has no material uniforms.
  auto r = renderer("R", {{"A", {{shader(1, 0, 0), SRenderState()}, {shader(2, 1, 0), SRenderState()}}}},
                    {{"P", EPST_CONSTANT, ESPVT_FLOAT4, 1}}, {0});
  const SRenderPass& empty = r->Passes[0];
  // A pass without entries gets null arrays, so its counts must be checked before either is read.
  EXPECT_EQ(empty.UniformBindings, nullptr);
  EXPECT_EQ(empty.Bindings, nullptr);
  EXPECT_EQ(empty.DirectBindingCount, 0);
  EXPECT_EQ(r->getBindedLightCount(0, 0), 0);
  ASSERT_NE(r->Passes[1].UniformBindings, nullptr);
  EXPECT_EQ(r->Passes[1].UniformBindings[0], 0);
  EXPECT_EQ(r->Passes[1].DirectBindingCount, 1);
  // The uniform after the automatic one: stage 0, index 1.
  EXPECT_EQ(r->Passes[1].Bindings[0].Uniform, 1);
  EXPECT_EQ(r->Passes[1].Bindings[0].Parameter, 0);
}

TEST_F(MaterialRendererTest, BindingsRegroupedAndGlobalUsesHeld) {
  const uint16_t fog = m_globals->addParameter("FogColor0", EPST_FOG_COLOR, ESPVT_COLOR, 1, 255);
  const uint16_t light = m_globals->addParameter("DynamicLight0", EPST_LIGHT, ESPVT_LIGHT, 1, 0);
  // Stage 0: global fog, Diffuse, Map; stage 1: global fog, Light, PointSize, unbound.
  const std::vector<uint16_t> entries = {uint16_t(G | fog), 0, 1, uint16_t(G | fog), 2, 3, UnboundUniformEntry};
  {
    auto r = renderer("R", {{"A", {{shader(5, 3, 4), SRenderState()}}}},
                      {{"Diffuse", EPST_DIFFUSE_COLOR, ESPVT_COLORF, 1},
                       {"Map", EPST_TEXTURE, ESPVT_SAMPLER2D, 1},
                       {"Lamp", EPST_LIGHT, ESPVT_LIGHT, 1},
                       {"Size", EPST_POINT_SIZE, ESPVT_FLOAT, 1}},
                      entries);
    // One use belongs to the parameter itself, and two come from the bindings, one in each stage.
    // The light is not bound here and stays at 1.
    EXPECT_EQ(m_globals->getProperties(fog)->UseCount, 3);
    EXPECT_EQ(m_globals->getProperties(light)->UseCount, 1);
    const SRenderPass& pass = r->Passes[0];
    // The two counts mark off the front of the array: binding 0 is direct, 1 to 3 are indirect,
    // and the globals and the unbound entry follow from 4.
    EXPECT_EQ(pass.DirectBindingCount, 1);
    EXPECT_EQ(pass.IndirectBindingCount, 3);
    // In a binding's Uniform, bit 15 means stage 1, not a global. Stage 0 numbers its uniforms
    // from 1, after the automatic one, and stage 1 from 0.
    const uint16_t stage1 = 0x8000;
    const std::vector<std::pair<uint16_t, uint16_t>> expected = {
        {2, 0},                    // Diffuse: direct
        {3, 1},                    // Map, then Lamp and Size: indirect, in uniform order
        {stage1 | 1, 2},
        {stage1 | 2, 3},
        {1, fog},                  // the globals, bit 15 cleared
        {stage1 | 0, fog},
        {stage1 | 3, UnboundUniformEntry}};  // unbound: nothing to commit
    std::vector<std::pair<uint16_t, uint16_t>> actual;
    for (int i = 0; i < 7; ++i) actual.emplace_back(pass.Bindings[i].Uniform, pass.Bindings[i].Parameter);
    EXPECT_EQ(actual, expected);
    // A global parameter cannot be removed while a renderer's bindings still use it.
    EXPECT_FALSE(m_globals->remove(fog));
  }
  // Destroying the renderer at the end of the block gave back its two uses, 3 - 2 = 1, and the
  // removal is now accepted.
  EXPECT_EQ(m_globals->getProperties(fog)->UseCount, 1);
  EXPECT_TRUE(m_globals->remove(fog));
}

TEST_F(MaterialRendererTest, LightCount) {
  const uint16_t global = m_globals->addParameter("DynamicLight0", EPST_LIGHT, ESPVT_LIGHT, 1, 0);
  // Lamp in both stages, Lamp2 in stage 1 only, a global light too.
  auto r = renderer("R", {{"A", {{shader(1, 1, 3), SRenderState()}}}},
                    {{"Lamp", EPST_LIGHT, ESPVT_LIGHT, 1}, {"Lamp2", EPST_LIGHT, ESPVT_LIGHT, 1}},
                    {0, 0, 1, uint16_t(G | global)});
  // Four uniforms are bound to lights, but only Lamp and Lamp2 count: Lamp's second binding and
  // the global light add nothing.
  EXPECT_EQ(r->getBindedLightCount(0, 0), 2);
}

TEST_F(MaterialRendererTest, ShadersAndNamesReleasedWithTheLastReference) {
  boost::intrusive_ptr<IShader> s = shader(9, 0, 0);
  auto r = renderer("R", {{"A", {{s, SRenderState()}}}}, {{"Name", EPST_CONSTANT, ESPVT_FLOAT, 1}}, {});
  // One reference is the test's own, the other is held by the renderer's pass.
  EXPECT_EQ(s->getReferenceCount(), 2);
  r.reset();
  EXPECT_EQ(s->getReferenceCount(), 1);
  // The renderer was the last holder of the parameter name, so the shared string is gone as well.
  EXPECT_TRUE(core::SSharedString("Name", false).isNull());
}

TEST_F(MaterialRendererTest, NeutralDefaults) {
  auto r = renderer("R", {{"A", {{shader(1, 0, 0), SRenderState()}}}},
                    {{"V", EPST_CONSTANT, ESPVT_FLOAT4, 2},
                     {"F", EPST_CONSTANT, ESPVT_FLOAT, 1},
                     {"C", EPST_COLOR, ESPVT_COLOR, 1},
                     {"M", EPST_CONSTANT, ESPVT_FLOAT4X4, 1}},
                    {});
  // Both elements start at 2, which makes it visible which of them the reset touches.
  const core::vector4d<float> twos[2] = {core::vector4d<float>(2), core::vector4d<float>(2)};
  r->setParameter(0, twos, 0);
  r->setParameter(1, 0, 5.0f);
  core::CMatrix4<float> moved;
  moved.setTranslation(core::vector3d<float>(1, 2, 3));
  r->setParameter(3, moved);
  // The neutral value depends on the type: 1 in a float vector, 0 in a single float, opaque white
  // for a colour and identity for a matrix.
  r->initParametersToIdentity();
  core::vector4d<float> v[2];
  r->getParameter(0, v, 0);
  EXPECT_EQ(v[0], core::vector4d<float>(1));
  // Only the first element of an array parameter is reset; the second keeps the 2 written above.
  EXPECT_EQ(v[1], core::vector4d<float>(2));
  // Starts at a value other than the expected 0, so a read that wrote nothing would fail the
  // check.
  float f = 1;
  r->getParameter(1, 0, f);
  EXPECT_EQ(f, 0.0f);
  SColor c;
  r->getParameter(2, 0, c);
  EXPECT_EQ(c, SColor(255, 255, 255, 255));
  core::CMatrix4<float> m;
  r->getParameter(3, m);
  EXPECT_TRUE(m.getDefinitelyIdentityMatrix());
}
