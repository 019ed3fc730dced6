// Materials: creation and copies, the dirty masks, hash words and the draw-sort key,
// equality and draw order, reset, destruction telling the driver, and the heap copies.
#include <gtest/gtest.h>

#include <cstring>

#include "core/ProcessBuffer.h"
#include "engine/video/material/RendererFixture.h"
#include "video/material/CMaterial.h"

using namespace strova;
using namespace strova::video;
using strova::video::detail::renderpass::SRenderState;
using strova::video::test::RecordingTexture;
using strova::video::test::RendererFixture;
// Builds small renderers with the fixture's helpers, allocates materials from them and checks what
// changes do to reference counts, dirty masks, hash words and draw order. A material starts from
// its renderer's default values and keeps the renderer alive. A changed parameter sets the dirty
// masks; updateParametersHashCode turns the bound values of one technique into a 32-bit word, and
// getHashCode joins that word with the shader id and the pass's render state. The tests clear the
// public masks by hand so that one later write can be watched alone.
typedef boost::intrusive_ptr<CMaterial> MaterialPtr;
typedef boost::intrusive_ptr<ITexture> TexturePtr;

namespace {

class MaterialTest : public RendererFixture {
 protected:
  TexturePtr texture() {
    STextureDesc desc;
    desc.PixelFormat = EPF_R8G8B8A8;
    return TexturePtr(new RecordingTexture("t", m_driver.get(), desc));
  }
  // One technique, one pass: stage 0 binds "Count" (int) and "Map" (texture).
  boost::intrusive_ptr<CMaterialRenderer> intAndTexture(uint16_t shaderId) {
    return renderer("IntTex", {{"BaseTechnique", {{shader(shaderId, 2, 0), SRenderState()}}}},
                    {{"Count", EPST_CONSTANT, ESPVT_INT, 1}, {"Map", EPST_TEXTURE, ESPVT_SAMPLER2D, 1}}, {0, 1});
  }
  // Stage 0 binds "Value" (float) then "Map" (texture); "Unbound" is bound by no pass.
  boost::intrusive_ptr<CMaterialRenderer> floatThenTexture(uint16_t shaderId) {
    return renderer("FloatTex", {{"A", {{shader(shaderId, 2, 0), SRenderState()}}}},
                    {{"Value", EPST_CONSTANT, ESPVT_FLOAT, 1},
                     {"Map", EPST_TEXTURE, ESPVT_SAMPLER2D, 1},
                     {"Unbound", EPST_CONSTANT, ESPVT_FLOAT, 1}},
                    {0, 1});
  }
};

}  // namespace

TEST_F(MaterialTest, NewMaterialTakesTheDefaults) {
  auto r = intAndTexture(7);
  TexturePtr tex = texture();
  // The defaults go in before allocate, since the material takes its values from the renderer at
  // that moment. Parameters are addressed by index and array element, so (1, 0) is the first
  // element of Map.
  r->setParameter(1, 0, tex);
  r->setParameter(0, 0, 4);
  MaterialPtr m = CMaterial::allocate(r, "M", 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->getReferenceCount(), 1);
  EXPECT_EQ(r->getReferenceCount(), 2);
  EXPECT_EQ(m->Technique, 0);
  EXPECT_EQ(m->TechniqueMapGroup, 0);
  EXPECT_EQ(m->ParametersDirty, 0xFFFF);
  EXPECT_EQ(m->HashCodesDirty, 0xFFFF);
  EXPECT_STREQ(m->Name.get(), "M");
  EXPECT_EQ(tex->getReferenceCount(), 3);  // the test, the defaults, the material
  int count = 0;
  EXPECT_TRUE(m->getParameter(0, 0, count));
  EXPECT_EQ(count, 4);
  // The unnamed material dies at the end of this statement and gives back its references to tex
  // and r, so the counts below still show m alone going away.
  EXPECT_TRUE(CMaterial::allocate(r, nullptr, 0)->Name.isNull());
  m.reset();
  EXPECT_EQ(tex->getReferenceCount(), 2);
  EXPECT_EQ(r->getReferenceCount(), 1);
}

TEST_F(MaterialTest, DirtyMasksFollowRealChanges) {
  auto r = renderer("R", {{"A", {{shader(1, 0, 0), SRenderState()}}}},
                    {{"F", EPST_CONSTANT, ESPVT_FLOAT, 1},
                     {"C", EPST_DIFFUSE_COLOR, ESPVT_COLORF, 1},
                     {"M", EPST_CONSTANT, ESPVT_FLOAT4X4, 1}},
                    {});
  r->setParameter(1, 0, SColorf(1, 1, 1, 1));
  MaterialPtr m = CMaterial::allocate(r, nullptr, 0);
  // A new material starts with all bits set, so both masks are cleared first; a later 0xFFFF can
  // then come only from the write under test.
  m->ParametersDirty = m->HashCodesDirty = 0;
  m->setParameter(0, 0, 0.0f);
  EXPECT_EQ(m->ParametersDirty, 0);
  // Colours are compared with a small tolerance: 1.0000005 is about 0.0000005 away from the
  // default 1 and counts as unchanged, while 1.00001 below is about 0.00001 away and marks both
  // masks.
  m->setParameter(1, 0, SColorf(1.0000005f, 1, 1, 1));
  EXPECT_EQ(m->ParametersDirty, 0);
  EXPECT_EQ(m->HashCodesDirty, 0);
  m->setParameter(1, 0, SColorf(1.00001f, 1, 1, 1));
  EXPECT_EQ(m->ParametersDirty, 0xFFFF);
  EXPECT_EQ(m->HashCodesDirty, 0xFFFF);
  m->ParametersDirty = m->HashCodesDirty = 0;
  m->setParameter(0, 0, 3.0f);
  EXPECT_EQ(m->ParametersDirty, 0xFFFF);
  m->ParametersDirty = m->HashCodesDirty = 0;
  m->setParameter(2, core::IdentityMatrix);  // the matrix it holds, still marked
  EXPECT_EQ(m->ParametersDirty, 0xFFFF);
  m->ParametersDirty = m->HashCodesDirty = 0;
  EXPECT_FALSE(m->setParameter(9, 0, 1.0f));  // a refused write marks nothing
  EXPECT_EQ(m->ParametersDirty, 0);
}

TEST_F(MaterialTest, HashWordAndSortKey) {
  auto r = intAndTexture(7);
  MaterialPtr m = CMaterial::allocate(r, nullptr, 0);
  m->setParameter(0, 0, 3);
  m->updateParametersHashCode(0);
  EXPECT_EQ(m->HashCodes[0], 0x000019BFu);
  // From the top, 16 bits each: shader id 7, the texture half of the word (0 with no texture), the
  // render state B5AA, and the value half 19BF. The shader id leads, so ordering by key groups
  // draws by shader first.
  EXPECT_EQ(m->getHashCode(), 0x00070000B5AA19BFull);
  EXPECT_EQ(m->HashCodesDirty & 1, 0);
  // A texture changes the high half of the word only.
  TexturePtr tex = texture();
  m->setParameter(1, 0, tex);
  const uint64_t key = m->getHashCode();
  EXPECT_EQ(key & 0xFFFF, 0x19BFu);
  EXPECT_EQ(key >> 48, 7u);
  EXPECT_EQ((key >> 16) & 0xFFFF, 0xB5AAu);
}

TEST_F(MaterialTest, MultiPassTechniquesHashAllOnes) {
  auto r = renderer("R", {{"A", {{shader(2, 0, 0), SRenderState()}, {shader(3, 0, 0), SRenderState()}}}}, {}, {});
  MaterialPtr m = CMaterial::allocate(r, nullptr, 0);
  // A technique with several passes gets the word 0xFFFFFFFF in place of hashed values, so both
  // word fields of the key read FFFF. The shader id comes from the first pass, 2 and not 3.
  const uint64_t key = m->getHashCode();
  EXPECT_EQ(m->HashCodes[0], 0xFFFFFFFFu);
  EXPECT_EQ((key >> 32) & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(key & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(key >> 48, 2u);
}

TEST_F(MaterialTest, BoneParametersAndMatricesInTheHash) {
  auto r = renderer("R", {{"A", {{shader(1, 2, 0), SRenderState()}}}},
                    {{"Bones", EPST_BONE_MATRICES, ESPVT_FLOAT4X4, 2}, {"World", EPST_CONSTANT, ESPVT_FLOAT4X4, 1}},
                    {0, 1});
  MaterialPtr m = CMaterial::allocate(r, nullptr, 0);
  m->updateParametersHashCode(0);
  const uint32_t word = m->HashCodes[0];
  core::CMatrix4<float> moved;
  moved.setTranslation(core::vector3d<float>(1, 0, 0));
  m->setParameter(0, 1u, moved);
  EXPECT_EQ(m->ParametersDirty, 0xFFFF);
  // Without this refresh HashCodes[0] would simply be the old word and the next check would prove
  // nothing.
  m->updateParametersHashCode(0);
  EXPECT_EQ(m->HashCodes[0], word);  // bones never change the word
  // An empty matrix slot hashes as the flagged identity: 16 floats, then flag byte 1.
  uint16_t h = 0;
  // Rebuilds the word by hand from World alone: 64 matrix bytes, then the flag byte, 65 in all.
  // The 16-bit result equals the whole 32-bit word because no texture is bound and the upper half
  // is 0.
  h = feedHash(h, reinterpret_cast<const unsigned char*>(core::IdentityMatrix.pointer()), 64);
  const unsigned char flag = 1;
  h = feedHash(h, &flag, 1);
  EXPECT_EQ(word, h);
}

TEST_F(MaterialTest, OrderByShaderFirst) {
  MaterialPtr low = CMaterial::allocate(floatThenTexture(3), nullptr, 0);
  MaterialPtr high = CMaterial::allocate(floatThenTexture(5), nullptr, 0);
  // 100.0 is 00 00 C8 42 in memory and the other material's 0.0 is all zero bytes, so by value low
  // would come last. It still comes first because shader id 3 is below 5.
  low->setParameter(0, 0, 100.0f);
  EXPECT_TRUE(*low < *high);
  EXPECT_FALSE(*high < *low);
}

TEST_F(MaterialTest, TexturesDecideBeforeOtherValues) {
  auto r = floatThenTexture(3);
  TexturePtr t1 = texture(), t2 = texture();
  // Textures are ordered by address, which can vary from run to run, so the test finds out which
  // of the two is lower before handing them out.
  TexturePtr lower = t1.get() < t2.get() ? t1 : t2, higher = t1.get() < t2.get() ? t2 : t1;
  MaterialPtr a = CMaterial::allocate(r, nullptr, 0);
  MaterialPtr b = CMaterial::allocate(r, nullptr, 0);
  a->setParameter(0, 0, 2.0f);
  b->setParameter(0, 0, 1.0f);
  a->setParameter(1, 0, lower);
  b->setParameter(1, 0, higher);
  EXPECT_TRUE(a->compare(0, 1, *b, 0));
  EXPECT_FALSE(b->compare(0, 1, *a, 0));
  // Same textures: the values decide by their bytes in memory order, so 2.0 (00 00 00 40)
  // comes before 1.0 (00 00 80 3F), and 1.5 (00 00 C0 3F) after 1.0.
  b->setParameter(1, 0, lower);
  EXPECT_TRUE(a->compare(0, 1, *b, 0));
  a->setParameter(0, 0, 1.5f);
  EXPECT_FALSE(a->compare(0, 1, *b, 0));
  EXPECT_TRUE(b->compare(0, 1, *a, 0));
  EXPECT_FALSE(a->compare(0, 0, *b, 0));
}

TEST_F(MaterialTest, EqualityAndClones) {
  auto r = floatThenTexture(4);
  TexturePtr tex = texture();
  MaterialPtr m = CMaterial::allocate(r, "Src", 0);
  m->setParameter(0, 0, 1.5f);
  m->setParameter(1, 0, tex);
  // The word has to be worked out before its dirty bit is cleared by hand; a cleared bit over a
  // word that was not computed would make stale content look current.
  m->getHashCode();
  m->ParametersDirty = 0;
  m->HashCodesDirty = 0;
  MaterialPtr copy = m->clone();
  EXPECT_STREQ(copy->Name.get(), "Src");
  EXPECT_EQ(copy->ParametersDirty, 0);
  EXPECT_TRUE(*copy == *m);
  EXPECT_EQ(copy->getHashCode(), m->getHashCode());
  EXPECT_EQ(tex->getReferenceCount(), 3);
  EXPECT_STREQ(m->clone("Other")->Name.get(), "Other");

  // A value that no pass binds plays no part.
  copy->setParameter(2, 0, 9.0f);
  EXPECT_TRUE(*copy == *m);
  EXPECT_EQ(copy->getHashCode(), m->getHashCode());
  copy->setParameter(0, 0, 2.5f);
  EXPECT_FALSE(*copy == *m);

  // Another renderer with another shader object of the same id is not equal.
  MaterialPtr elsewhere = CMaterial::allocate(floatThenTexture(4), nullptr, 0);
  // Value and texture repeat those of m, so a difference in them cannot be what makes the two
  // unequal.
  elsewhere->setParameter(0, 0, 1.5f);
  elsewhere->setParameter(1, 0, tex);
  EXPECT_FALSE(*elsewhere == *m);
}

TEST_F(MaterialTest, ResetReturnsToANewMaterial) {
  auto r = intAndTexture(1);
  MaterialPtr m = CMaterial::allocate(r, nullptr, 0);
  TexturePtr tex = texture();
  m->setParameter(1, 0, tex);
  m->setParameter(0, 0, 8);
  m->Technique = 0;
  m->TechniqueMapGroup = 3;
  m->ParametersDirty = m->HashCodesDirty = 0;
  m->reset();
  EXPECT_EQ(m->TechniqueMapGroup, 0);
  EXPECT_EQ(m->ParametersDirty, 0xFFFF);
  int count = 1;
  m->getParameter(0, 0, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(tex->getReferenceCount(), 1);
}

TEST_F(MaterialTest, DestructionTellsTheDriver) {
  auto r = intAndTexture(1);
  MaterialPtr m = CMaterial::allocate(r, nullptr, 0);
  MaterialPtr other = CMaterial::allocate(r, nullptr, 0);
  m_driver->setCurrent(m.get(), 0);
  m_driver->setLastCommitted(m.get(), 0);
  other.reset();
  EXPECT_EQ(m_driver->getCurrentMaterial(), m.get());
  m.reset();
  EXPECT_EQ(m_driver->getCurrentMaterial(), nullptr);
  // 255 stands for no technique. The driver was given plain pointers that do not keep the material
  // alive, so destruction has to clear both the current and the last committed entry, or they
  // would dangle.
  EXPECT_EQ(m_driver->getCurrentTechnique(), 255);
  EXPECT_EQ(m_driver->getLastCommittedMaterial(), nullptr);
  EXPECT_EQ(m_driver->getLastCommittedTechnique(), 255);
}

TEST_F(MaterialTest, ProcessBufferHeapCopies) {
  auto r = intAndTexture(2);
  TexturePtr tex = texture();
  MaterialPtr m = CMaterial::allocate(r, "Heap", 0);
  m->setParameter(1, 0, tex);
  m->setParameter(0, 0, 3);
  m->getHashCode();
  // cloneHeap returns a raw pointer with count 0, so the copy goes back through
  // destroyProcessBufferHeap and not into a MaterialPtr, whose last release would destroy it. It
  // holds its own texture and renderer references, which the counts below follow.
  CMaterial* copy = m->cloneHeap();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getReferenceCount(), 0);
  EXPECT_TRUE(*copy == *m);
  EXPECT_EQ(tex->getReferenceCount(), 3);
  CMaterial::destroyProcessBufferHeap(copy);
  EXPECT_EQ(tex->getReferenceCount(), 2);
  EXPECT_EQ(r->getReferenceCount(), 2);
}

TEST_F(MaterialTest, SortingDrawEntries) {
  auto r3 = floatThenTexture(3), r5 = floatThenTexture(5);
  std::vector<MaterialPtr> materials;
  for (int i = 0; i < 6; ++i) {
    MaterialPtr m = CMaterial::allocate(i % 2 ? r5 : r3, nullptr, 0);
    m->setParameter(0, 0, float(6 - i));
    materials.push_back(m);
  }
  std::sort(materials.begin(), materials.end(), [](const MaterialPtr& a, const MaterialPtr& b) { return *a < *b; });
  for (size_t i = 0; i + 1 < materials.size(); ++i) {
    EXPECT_FALSE(*materials[i + 1] < *materials[i]);
    // operator< and the 64-bit key must agree: a list sorted by one has keys that do not fall.
    EXPECT_LE(materials[i]->getHashCode(), materials[i + 1]->getHashCode());
  }
  EXPECT_EQ(materials.front()->getHashCode() >> 48, 3u);
  EXPECT_EQ(materials.back()->getHashCode() >> 48, 5u);
}

TEST_F(MaterialTest, TheKeptSortKeyFollowsValuesRenderStatesAndTechnique) {
  auto r = renderer("Two", {{"A", {{shader(3, 2, 0), SRenderState()}}}, {"B", {{shader(9, 2, 0), SRenderState()}}}},
                    {{"Value", EPST_CONSTANT, ESPVT_FLOAT, 1}}, {0});
  MaterialPtr m = CMaterial::allocate(r, nullptr, 0);
  m->setParameter(0, 0, 1.0f);
  const uint64_t first = m->getHashCode();
  EXPECT_EQ(first, m->getHashCode());
  EXPECT_FALSE(*m < *m);

  // A new value: the same key as a fresh material with that value.
  m->setParameter(0, 0, 2.0f);
  MaterialPtr fresh = CMaterial::allocate(r, nullptr, 0);
  fresh->setParameter(0, 0, 2.0f);
  EXPECT_NE(first, m->getHashCode());
  EXPECT_EQ(fresh->getHashCode(), m->getHashCode());

  // The renderer's pass state: the render-state half of every instance's key.
  const uint64_t beforeBlend = m->getHashCode();
  SRenderState blended;
  blended.BlendEnable = true;
  // The state belongs to the renderer and no material is touched, so a material that keeps its key
  // has to notice the change when asked. The mask 0xFFFF0000 picks bits 16 to 31, the render-state
  // field, and fresh sees the same change because it shares r.
  r->setRenderState(0, 0, blended);
  EXPECT_NE(beforeBlend & 0xFFFF0000ull, m->getHashCode() & 0xFFFF0000ull);
  EXPECT_EQ(fresh->getHashCode(), m->getHashCode());

  // Another technique: its shader leads the key.
  m->Technique = 1;
  EXPECT_EQ(9u, m->getHashCode() >> 48);
  m->Technique = 0;
  EXPECT_EQ(3u, m->getHashCode() >> 48);

  // A new value whose hash word something else refreshes first (a comparison for
  // equality): the kept key still follows the value.
  m->setParameter(0, 0, 3.0f);
  fresh->setParameter(0, 0, 3.0f);
  // Equality brings the hash words up to date; a kept key that relied on their dirty bit alone
  // would then still describe 2.0.
  EXPECT_TRUE(*m == *fresh);
  EXPECT_EQ(fresh->getHashCode(), m->getHashCode());
  m->reset();
  EXPECT_EQ(CMaterial::allocate(r, nullptr, 0)->getHashCode(), m->getHashCode());
}
