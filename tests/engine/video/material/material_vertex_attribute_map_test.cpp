// Per-pass vertex attribute maps of a material renderer: slot positions, empty and
// stream-made objects, sharing and deep copies, and the renderer kept alive.
#include <gtest/gtest.h>

#include "engine/video/material/RendererFixture.h"
#include "video/material/CMaterialVertexAttributeMap.h"

using namespace strova;
using namespace strova::video;
using strova::video::detail::renderpass::SRenderState;
using strova::video::test::RendererFixture;
// Checks the object that holds one vertex attribute map pointer for each pass of a renderer. The
// pointers lie in one flat array, technique after technique, and get, set and getTechniqueMaps all
// reach into it by position. An object made from the renderer alone starts with empty slots; one
// made from streams fills them. The reference counts show who shares a map and that the object
// keeps its renderer alive.
typedef boost::intrusive_ptr<CVertexAttributeMap> MapPtr;

namespace {
class MaterialVertexAttributeMapTest : public RendererFixture {
 protected:
  // Techniques of 2, 1 and 3 passes.
  boost::intrusive_ptr<CMaterialRenderer> sixPasses() {
    auto p = [this]() { return test::STestPass{shader(1, 0, 0), SRenderState()}; };
    return renderer("R", {{"A", {p(), p()}}, {"B", {p()}}, {"C", {p(), p(), p()}}}, {}, {});
  }
};
}  // namespace

TEST_F(MaterialVertexAttributeMapTest, SlotsFollowThePassArray) {
  auto r = sixPasses();
  EXPECT_EQ(CMaterialVertexAttributeMap::totalMapCount(*r), 6u);
  auto maps = CMaterialVertexAttributeMap::allocate(r);
  ASSERT_TRUE(maps);
  EXPECT_EQ(maps->getReferenceCount(), 1);
  for (uint8_t t = 0; t < 3; ++t)
    for (uint8_t p = 0; p < r->Techniques[t].PassCount; ++p) EXPECT_FALSE(maps->get(t, p));
  // Techniques A and B take 2 + 1 slots, so pass 1 of technique 2 is slot 3 + 1 = 4.
  EXPECT_EQ(maps->slotIndex(2, 1), 4u);
  MapPtr map(new CVertexAttributeMap(CVertexStreams::allocate(1u << EVA_NORMAL)));
  maps->set(2, 1, map);
  EXPECT_EQ(maps->PassMaps[4], map);
  EXPECT_EQ(maps->getTechniqueMaps(2)[1], map);
  EXPECT_EQ(map->getReferenceCount(), 2);
  maps->set(2, 1, map);  // the map it holds: held once still
  EXPECT_EQ(map->getReferenceCount(), 2);
  maps->set(2, 1, MapPtr());
  EXPECT_EQ(map->getReferenceCount(), 1);
}

TEST_F(MaterialVertexAttributeMapTest, FromStreamsEverySlotItsOwnMap) {
  auto r = sixPasses();
  auto streams = CVertexStreams::allocate(1u << EVA_NORMAL);
  auto maps = CMaterialVertexAttributeMap::allocate(r, streams);
  for (uint32_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(maps->PassMaps[i]);
    // A count of 1 means the slot is the map's only holder: the six maps have equal bytes but are
    // separate objects, so changing one leaves the others as they were.
    EXPECT_EQ(maps->PassMaps[i]->getReferenceCount(), 1);
    EXPECT_EQ(0, std::memcmp(maps->PassMaps[i]->getEntries(), maps->PassMaps[0]->getEntries(), EVA_COUNT));
  }
  EXPECT_NE(maps->PassMaps[0], maps->PassMaps[1]);
  EXPECT_NE((*maps->PassMaps[0])[EVA_NORMAL], 255);
}

TEST_F(MaterialVertexAttributeMapTest, CloneSharesOrCopies) {
  auto r = sixPasses();
  auto maps = CMaterialVertexAttributeMap::allocate(r);
  MapPtr map(new CVertexAttributeMap(CVertexStreams::allocate(0u)));
  maps->set(0, 1, map);
  auto shared = maps->clone(false);
  EXPECT_EQ(shared->get(0, 1), map);
  // The local pointer, maps and shared each hold it; the deep copy below adds nothing to this
  // count.
  EXPECT_EQ(map->getReferenceCount(), 3);
  auto deep = maps->clone(true);
  ASSERT_TRUE(deep->get(0, 1));
  EXPECT_NE(deep->get(0, 1), map);
  EXPECT_EQ(deep->get(0, 1)->getReferenceCount(), 1);
  EXPECT_FALSE(deep->get(0, 0));  // an empty slot stays empty
  EXPECT_EQ(map->getReferenceCount(), 3);
}

TEST_F(MaterialVertexAttributeMapTest, KeepsItsRendererAlive) {
  boost::intrusive_ptr<IShader> s = shader(1, 0, 0);
  auto r = renderer("R", {{"A", {{s, SRenderState()}}}}, {}, {});
  auto maps = CMaterialVertexAttributeMap::allocate(r);
  EXPECT_EQ(r->getReferenceCount(), 2);
  r.reset();
  // Held by the test and the renderer's pass: the renderer outlives r because maps still holds it.
  EXPECT_EQ(s->getReferenceCount(), 2);
  maps.reset();
  EXPECT_EQ(s->getReferenceCount(), 1);  // the renderer went with the last map object
}
