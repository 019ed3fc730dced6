// The material renderer registry: built-in renderers from "./DefaultEffects.bdae", shared
// instances and their release, batch bakers, ids and the manager's teardown.
#include <gtest/gtest.h>

#include "engine/video/material/BuilderFixture.h"
#include "engine/video/material/ColladaDatabaseDouble.h"
#include "support/video/CTestShaders.h"
#include "video/material/BakerMap.h"
#include "video/material/CMaterial.h"

using namespace strova;
using namespace strova::video;
using strova::video::detail::renderpass::SRenderState;
using strova::video::test::BuilderFixture;
using strova::video::test::ColladaDatabaseDouble;

namespace {

const char* const DefaultEffects = "./DefaultEffects.bdae";

// The database double answers openings of the effects file from memory, so these tests can count
// openings, closings and constructed renderers. It depends on the fixture's manager, which fixes
// its place in both SetUp and TearDown.
class MaterialRendererRegistryTest : public BuilderFixture {
 protected:
  void SetUp() override {
    BuilderFixture::SetUp();
    m_effects.reset(new ColladaDatabaseDouble(*m_manager, shader({{"tint", EPST_COLOR, ESPVT_FLOAT4, 255, 1}})));
    const char* const* names = getStringsInternal(static_cast<E_MATERIAL_TYPE*>(nullptr));
    // Registers an effect for each type name, the placeholder's included, so a type that still
    // gets no renderer was refused for another reason than a missing effect.
    for (int i = 0; i < EMT_COUNT; ++i) m_effects->addEffect(DefaultEffects, names[i]);
  }
  void TearDown() override {
    // The double was built on the manager, so it goes before the base class tears its own objects
    // down.
    m_effects.reset();
    BuilderFixture::TearDown();
  }
  std::unique_ptr<ColladaDatabaseDouble> m_effects;
};

TEST_F(MaterialRendererRegistryTest, MaterialTypeLiterals) {
  const char* const* names = getStringsInternal(static_cast<E_MATERIAL_TYPE*>(nullptr));
  EXPECT_STREQ(names[0], "Unlit Non Textured");
  EXPECT_STREQ(names[5], "**** TODO ****");
  EXPECT_STREQ(names[13], "Unlit Textured Blend Color Filter");
  EXPECT_STREQ(names[16], "Force Commit Texture");
  // The table ends with a null pointer: indices 0 to 16 hold the names, and 17 is the terminator.
  EXPECT_EQ(names[17], nullptr);
}

TEST_F(MaterialRendererRegistryTest, OneOpeningBuildsEveryMissingBuiltIn) {
  const uint16_t id = m_manager->createMaterialRenderer(EMT_UNLIT_TEXTURED_BLEND);
  ASSERT_NE(id, 0xffff);
  EXPECT_STREQ(renderer(id)->Name, "Unlit Textured Blend");
  EXPECT_EQ(m_effects->Opened, std::vector<std::string>{DefaultEffects});
  EXPECT_EQ(m_effects->Closed, 1);
  EXPECT_EQ(m_effects->Factories, 0);  // the loader's default factory
  // Seventeen names less the placeholder give sixteen renderers, although the request above asked
  // for a single type.
  EXPECT_EQ(m_effects->Constructed.size(), 16u);
  EXPECT_EQ(m_manager->getMaterialRenderers().size(), 16);
  EXPECT_EQ(m_manager->getMaterialRenderers().getProperties(id).MaterialType, EMT_UNLIT_TEXTURED_BLEND);
  // Stored ids come back without opening the file again.
  EXPECT_EQ(m_manager->createMaterialRenderer(EMT_UNLIT_TEXTURED_BLEND), id);
  // This type was never requested before, yet the first opening already built it, so the count of
  // openings stays at 1.
  EXPECT_NE(m_manager->createMaterialRenderer(EMT_FORCE_COMMIT_TEXTURE), 0xffff);
  EXPECT_EQ(m_effects->Opened.size(), 1u);
  // The placeholder type never fills its slot, so each request opens the file again.
  EXPECT_EQ(m_manager->createMaterialRenderer(EMT_TODO), 0xffff);
  EXPECT_EQ(m_manager->createMaterialRenderer(EMT_TODO), 0xffff);
  // One opening for the first request plus one for each of the two placeholder requests.
  EXPECT_EQ(m_effects->Opened.size(), 3u);
  // The value 17 lies just past the last named type and is answered with the invalid id 0xffff.
  EXPECT_EQ(m_manager->createMaterialRenderer(static_cast<E_MATERIAL_TYPE>(17)), 0xffff);
}

TEST_F(MaterialRendererRegistryTest, AMissingEffectLeavesItsTypeWithoutRenderer) {
  // Constructed after the fixture's double, this one answers the opening instead: the cube map
  // request fails although the fixture registered an effect under that name too.
  ColladaDatabaseDouble partial(*m_manager, shader({}));
  partial.addEffect(DefaultEffects, "Unlit Non Textured");
  EXPECT_EQ(m_manager->createMaterialRenderer(EMT_UNLIT_CUBE_MAP_NO_DEPTH), 0xffff);
  // A type whose renderer cannot be built yields a null instance, so callers have to test the
  // pointer before using it.
  EXPECT_FALSE(m_manager->createMaterialInstance(EMT_UNLIT_CUBE_MAP_NO_DEPTH));
  EXPECT_NE(m_manager->createMaterialRenderer(EMT_UNLIT_NON_TEXTURED), 0xffff);
  boost::intrusive_ptr<CMaterial> material = m_manager->createMaterialInstance(EMT_UNLIT_NON_TEXTURED);
  ASSERT_TRUE(material);
  // A new instance starts on the first technique and carries no name.
  EXPECT_EQ(material->Technique, 0);
  EXPECT_EQ(material->Name.get(), nullptr);
}

TEST_F(MaterialRendererRegistryTest, WithoutTheFileNoBuiltInIsBuilt) {
  // With the hooks reset, the double no longer serves the file. The request then fails as a whole
  // and leaves the registry empty instead of partly filled.
  video::detail::resetColladaDatabaseHooks();
  EXPECT_EQ(m_manager->createMaterialRenderer(EMT_UNLIT_NON_TEXTURED), 0xffff);
  EXPECT_EQ(m_manager->getMaterialRenderers().size(), 0);
}

TEST_F(MaterialRendererRegistryTest, ARemovedBuiltInIsBuiltAgainUnderTheLowestFreeId) {
  const uint16_t first = m_manager->createMaterialRenderer(EMT_UNLIT_NON_TEXTURED);
  const uint16_t blend = m_manager->createMaterialRenderer(EMT_UNLIT_NON_TEXTURED_BLEND);
  ASSERT_TRUE(m_manager->getMaterialRenderers().remove(blend));
  // The freed id is the next to be handed out, which is why the rebuilt renderer below gets the
  // same number back.
  EXPECT_EQ(m_manager->getMaterialRenderers().getNextId(), blend);
  const uint16_t again = m_manager->createMaterialRenderer(EMT_UNLIT_NON_TEXTURED_BLEND);
  EXPECT_EQ(again, blend);
  // Removal emptied the slot, so the second request for this type had to open the file again. The
  // other built-ins were still registered, and the first one keeps its id.
  EXPECT_EQ(m_effects->Opened.size(), 2u);
  EXPECT_EQ(m_manager->createMaterialRenderer(EMT_UNLIT_NON_TEXTURED), first);
  // A renamed built-in is an ordinary renderer: its slot keeps the id, but removing it no
  // longer frees the slot.
  ASSERT_TRUE(m_manager->getMaterialRenderers().rename(first, "Renamed", false));
  // EMT_COUNT serves as the mark for a renderer that belongs to no built-in type.
  EXPECT_EQ(m_manager->getMaterialRenderers().getProperties(first).MaterialType, EMT_COUNT);
}

TEST_F(MaterialRendererRegistryTest, RemovingTheHighestIdShrinksTheTable) {
  const uint16_t a = registerNamed("A");
  const uint16_t b = registerNamed("B");
  const uint16_t c = registerNamed("C");
  // Ids are dense and start at 0, so A, B and C hold 0, 1 and 2. The steps below rely on that.
  ASSERT_EQ(c, 2);
  ASSERT_TRUE(m_manager->getMaterialRenderers().remove(c));
  // Taking out id 2 lowers the maximum to 1. Taking out id 0 next leaves a hole below B, which D
  // fills first; E then gets 2, because 1 is still B's.
  EXPECT_EQ(m_manager->getMaterialRenderers().getMaxID(), b);
  ASSERT_TRUE(m_manager->getMaterialRenderers().remove(a));
  EXPECT_EQ(registerNamed("D"), a);
  EXPECT_EQ(registerNamed("E"), c);
}

TEST_F(MaterialRendererRegistryTest, SharedInstances) {
  const uint16_t id = registerNamed("R");
  // The invalid id and an id that was never registered both give a null pointer.
  EXPECT_FALSE(m_manager->getMaterialInstance(0xffff, false));
  EXPECT_FALSE(m_manager->getMaterialInstance(77, false));
  boost::intrusive_ptr<CMaterial> a = m_manager->getMaterialInstance(id, false);
  ASSERT_TRUE(a);
  EXPECT_EQ(m_manager->getMaterialInstance(id, false), a);
  // Values other than zero, so that the reset requested through the second argument below can be
  // seen.
  a->Technique = 3;
  a->TechniqueMapGroup = 2;
  boost::intrusive_ptr<CMaterial> b = m_manager->getMaterialInstance(id, true);
  // The reset works on the shared object itself and makes no copy, so whoever already holds the
  // instance sees its technique go back to 0.
  EXPECT_EQ(b, a);
  EXPECT_EQ(b->Technique, 0);
  EXPECT_EQ(b->TechniqueMapGroup, 0);
}

TEST_F(MaterialRendererRegistryTest, UnusedInstancesGoOnlyWhenNobodyElseHoldsThem) {
  const uint16_t id = registerNamed("R");
  boost::intrusive_ptr<CMaterial> held = m_manager->getMaterialInstance(id, false);
  m_manager->clearUnusedInstance(id);
  // Had the cache dropped its entry, this call would have made a second object, whose address
  // would differ because the first is still alive.
  EXPECT_EQ(m_manager->getMaterialInstance(id, false), held);  // the cache kept it
  // A plain pointer remembers the address without counting as a holder, so the cache becomes the
  // sole owner once the counted one is reset.
  CMaterial* cached = held.get();
  held.reset();

  boost::intrusive_ptr<CMaterialRenderer> renderer = this->renderer(id);
  m_manager->clearUnusedInstances();
  // Nobody but the cache holds the instance now, but this test still holds its renderer, and that
  // alone is enough to keep the instance.
  EXPECT_EQ(m_manager->getMaterialRenderers().getProperties(id).Instance.get(), cached);
  renderer.reset();

  m_manager->clearUnusedInstances();
  EXPECT_FALSE(m_manager->getMaterialRenderers().getProperties(id).Instance);
}

TEST_F(MaterialRendererRegistryTest, TheDriversCleanupOrderRemovesRenderersKeptOnlyByTheirInstance) {
  const uint16_t kept = registerNamed("Kept");
  const uint16_t dropped = registerNamed("Dropped");
  // The returned pointer is dropped at once, which leaves the cache as the only holder of this
  // instance.
  m_manager->getMaterialInstance(dropped, false);
  boost::intrusive_ptr<CMaterial> inUse = m_manager->getMaterialInstance(kept, false);
  m_manager->removeAllBatchBaker();
  // An instance holds a reference to its renderer. Unused instances therefore have to go before
  // removeAll(false), which spares renderers that something besides the registry still holds; in
  // the other order "Dropped" would survive.
  m_manager->clearUnusedInstances();
  // The result is the number removed: "Dropped" goes, while "Kept" stays because the instance in
  // use refers to it.
  EXPECT_EQ(m_manager->getMaterialRenderers().removeAll(false), 1);
  EXPECT_EQ(m_manager->getMaterialRenderers().getId("Dropped"), 0xffff);
  EXPECT_EQ(m_manager->getMaterialRenderers().getId("Kept"), kept);
}

TEST_F(MaterialRendererRegistryTest, RemovingAllBatchBakers) {
  boost::intrusive_ptr<IShader> s = m_shaders->createShader("Batched");
  ASSERT_TRUE(m_manager->beginMaterialRenderer("R", true));
  m_manager->beginTechnique("T", true);
  m_manager->addRenderPass(s, SRenderState());
  m_manager->endTechnique(false, 0);
  m_manager->endMaterialRenderer();
  // Bakers are held in two places, the shader's properties and the global map, and the removal has
  // to empty both.
  m_shaders->getShaderCollection().getProperties(s->getID()).BatchBaker = new kestrtest::CTestBatchBaker;
  boost::intrusive_ptr<IBatchBaker> outside(new kestrtest::CTestBatchBaker);
  strova::BakerMap[7] = outside;
  // One reference is this test's and one the map's; after the removal only the former is left.
  EXPECT_EQ(outside->getReferenceCount(), 2);
  m_manager->removeAllBatchBaker();
  EXPECT_TRUE(strova::BakerMap.empty());
  EXPECT_EQ(outside->getReferenceCount(), 1);
  EXPECT_FALSE(m_shaders->getShaderCollection().getProperties(s->getID()).BatchBaker);
  EXPECT_EQ(m_driver->BatchCacheReleases, 1);
}

TEST_F(MaterialRendererRegistryTest, RenderersOutlivingTheManagerNoLongerReachTheDriver) {
  const uint16_t id = registerNamed("R");
  boost::intrusive_ptr<CMaterialRenderer> survivor = renderer(id);
  boost::intrusive_ptr<CMaterial> material = m_manager->getMaterialInstance(id, false);
  ASSERT_TRUE(m_manager->beginMaterialRenderer("Unfinished", true));  // discarded with the manager
  m_manager.reset();
  // The manager clears this pointer as it goes, since a surviving renderer may outlive the driver
  // as well.
  EXPECT_EQ(survivor->Driver, nullptr);
  EXPECT_EQ(survivor->getReferenceCount(), 2);  // this test and the material
  // The renderer begun above was never ended, so this thread still had a creation state, and the
  // manager's destruction has to clear it.
  EXPECT_EQ(thread::this_thread::get()->getMaterialRendererCreationState(), nullptr);
  material.reset();
  // The material owned one reference to the renderer and gave it back on its own destruction.
  EXPECT_EQ(survivor->getReferenceCount(), 1);
}

}  // namespace

namespace {

TEST(DriverRendererManager, ADriverNotGivenOneOwnsAManagerAndCleansItUp) {
  // No fixture is used here, so the string heap is set up by hand. The inner block destroys the
  // driver and its manager before the heap is shut down.
  core::initSharedStringHeap(true);
  {
    std::unique_ptr<kestrtest::CRecordingVideoDriver> driver(new kestrtest::CRecordingVideoDriver);
    CMaterialRendererManager* manager = driver->getMaterialRendererManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getVideoDriver(), driver.get());
    EXPECT_EQ(driver->getActiveTechniqueMap().Manager, manager);
    EXPECT_EQ(driver->getActiveTechniqueMap().Row, nullptr);
    ASSERT_TRUE(manager->beginMaterialRenderer("Unused", true));
    // A renderer without a single technique is still registered and receives a valid id.
    const uint16_t id = manager->endMaterialRenderer();
    ASSERT_NE(id, 0xffff);
    // Creates the cached instance and lets go of it, so the cleanup has both an instance and a
    // renderer to remove.
    manager->getMaterialInstance(id, false);
    // Bakers, shared instances nobody holds, then renderers only the registry holds.
    driver->removeUnused();
    EXPECT_EQ(manager->getMaterialRenderers().size(), 0);
    // A type past the built-ins gives no instance.
    EXPECT_FALSE(manager->createMaterialInstance(static_cast<E_MATERIAL_TYPE>(99)));
  }
  core::initSharedStringHeap(false);
}

}  // namespace
