// Global parameters: ids and their reuse, offsets and capacity growth, registration
// refusals, use counts and removal, packing, and renames that keep the use count.
#include <gtest/gtest.h>

#include "engine/video/RecordingLogger.h"
#include "engine/video/texture/RecordingTexture.h"
#include "video/material/CGlobalMaterialParameterManager.h"

using namespace strova;
using namespace strova::video;
typedef boost::intrusive_ptr<ITexture> TexturePtr;

namespace {
// Each test gets a fresh manager, so ids start at 0 and the value block starts empty.
class GlobalParametersTest : public ::testing::Test {
 protected:
  // The shared string heap has to run before the manager exists, since parameter names are held as
  // shared strings.
  void SetUp() override {
    core::initSharedStringHeap(true);
    m_globals.reset(new CGlobalMaterialParameterManager(nullptr));
  }
  // Undoes SetUp() in reverse. The explicit reset matters: left to the fixture's destructor, the
  // manager would be destroyed after the string heap had been shut down.
  void TearDown() override {
    m_globals->clearParameters();
    m_globals.reset();
    core::initSharedStringHeap(false);
  }
  CGlobalMaterialParameterManager& globals() { return *m_globals; }
  test::ScopedRecordingLogger m_log;
  std::unique_ptr<CGlobalMaterialParameterManager> m_globals;
};
}  // namespace

// 0xFFFF serves as "no id", and it is also what getMaxID() reports while nothing is registered.
TEST_F(GlobalParametersTest, IdsAreLowestFreeAndReused) {
  EXPECT_EQ(globals().getMaxID(), 0xFFFF);
  EXPECT_EQ(globals().addParameter("A", EPST_CONSTANT, ESPVT_FLOAT, 1, 255), 0);
  EXPECT_EQ(globals().addParameter("B", EPST_CONSTANT, ESPVT_FLOAT, 1, 255), 1);
  EXPECT_EQ(globals().addParameter("C", EPST_CONSTANT, ESPVT_FLOAT, 1, 7), 2);
  EXPECT_EQ(globals().getMaxID(), 2);
  EXPECT_EQ(globals().get(2).SubID, 7);
  // Removing id 1 opens a gap between 0 and 2: the maximum stays 2, the size drops to 2, and the
  // gap becomes the next id to hand out.
  EXPECT_TRUE(globals().remove(1));
  EXPECT_EQ(globals().getMaxID(), 2);
  EXPECT_EQ(globals().size(), 2);
  EXPECT_EQ(globals().getNextId(), 1);
  EXPECT_EQ(globals().getId("B"), 0xFFFF);
  EXPECT_FALSE(globals().get(1).isValid());
  // D fills the gap, so the next free id is 3. Its bytes are new ones, though: A, B and C took
  // offsets 0, 4 and 8, so D starts at 12.
  EXPECT_EQ(globals().addParameter("D", EPST_CONSTANT, ESPVT_FLOAT, 1, 255), 1);
  EXPECT_EQ(globals().getMaxID(), 2);
  EXPECT_EQ(globals().getNextId(), 3);
  // The removed parameter's bytes stay as a hole.
  EXPECT_EQ(globals().get(1).Index, 12u);
}

TEST_F(GlobalParametersTest, OffsetsAndCapacityGrowth) {
  const uint16_t f = globals().addParameter("f", EPST_CONSTANT, ESPVT_FLOAT, 1, 255);
  EXPECT_EQ(globals().getCapacity(), 4u);
  EXPECT_TRUE(globals().isTight());
  // float4[2] takes 32 bytes after the 4 of f, giving 36 used. The capacity doubles until that
  // fits: 4, 8, 16, 32, 64.
  const uint16_t v = globals().addParameter("v", EPST_CONSTANT, ESPVT_FLOAT4, 2, 255);
  EXPECT_EQ(globals().get(f).Index, 0u);
  EXPECT_EQ(globals().get(v).Index, 4u);
  EXPECT_EQ(globals().getUsedSize(), 36u);
  EXPECT_EQ(globals().getCapacity(), 64u);
  EXPECT_FALSE(globals().isTight());
  // Values survive the growth of the block.
  globals().setParameter(f, 0, 2.5f);
  globals().addParameter("big", EPST_CONSTANT, ESPVT_FLOAT3X3, 4, 255);
  float read = 0;
  globals().getParameter(f, 0, read);
  EXPECT_EQ(read, 2.5f);

  // One byte and no padding: offsets are packed, so the float after it begins at an offset that
  // need not be a multiple of 4.
  const uint16_t b = globals().addParameter("ub", EPST_CONSTANT, ESPVT_UBYTE, 1, 255);
  const uint16_t after = globals().addParameter("after", EPST_CONSTANT, ESPVT_FLOAT, 1, 255);
  EXPECT_EQ(globals().get(after).Index, globals().get(b).Index + 1);
}

TEST_F(GlobalParametersTest, RegistrationRefusals) {
  const uint16_t id = globals().addParameter("X", EPST_CONSTANT, ESPVT_FLOAT, 1, 255);
  EXPECT_EQ(globals().addParameter("X", EPST_CONSTANT, ESPVT_FLOAT4, 1, 255), id);
  EXPECT_EQ(globals().get(id).ValueType, ESPVT_FLOAT);
  EXPECT_EQ(globals().addParameter(nullptr, EPST_CONSTANT, ESPVT_FLOAT, 1, 255), 0xFFFF);
  EXPECT_EQ(globals().addParameter("", EPST_CONSTANT, ESPVT_FLOAT, 1, 255), 0xFFFF);
  // Array size 0 is refused too, as Z shows, yet only the type is reported here, so the type check
  // runs before the size check.
  EXPECT_EQ(globals().addParameter("T", 255, ESPVT_FLOAT, 0, 255), 0xFFFF);
  EXPECT_EQ(globals().addParameter("V", EPST_CONSTANT, 255, 1, 255), 0xFFFF);
  EXPECT_EQ(globals().addParameter("Z", EPST_CONSTANT, ESPVT_FLOAT, 0, 255), 0xFFFF);
  // An array size no block can hold is refused before any allocation.
  EXPECT_EQ(globals().addParameter("Huge", EPST_CONSTANT, ESPVT_FLOAT4, 0xFFFFFFFFu, 255), 0xFFFF);
  // One message per refused call, in call order. Huge shows why the size needs its own limit:
  // 0xFFFFFFFF elements of 16 bytes come to 0xFFFFFFF0 once cut to 32 bits.
  const std::vector<std::pair<int, std::string>> expected = {
      {ELOG_WARNING, "Global parameter exists already: X"},
      {ELOG_ERROR, "addParameter: invalid parameter name"},
      {ELOG_ERROR, "addParameter: invalid parameter name"},
      {ELOG_ERROR, "T: unknown parameter type"},
      {ELOG_ERROR, "V: unknown parameter value type"},
      {ELOG_ERROR, "Z: null array size"},
      {ELOG_ERROR, "Huge: array size too large"}};
  EXPECT_EQ(m_log.lines(), expected);
  EXPECT_EQ(globals().size(), 1);
}

// Registration counts as one use and each grabInternal() adds another; removal goes through only
// at a count of 1.
TEST_F(GlobalParametersTest, UseCountsGuardRemoval) {
  const uint16_t s = globals().addParameter("Tex", EPST_TEXTURE, ESPVT_SAMPLER2D, 1, 255);
  const uint16_t other = globals().addParameter("Other", EPST_CONSTANT, ESPVT_FLOAT, 1, 255);
  STextureDesc desc;
  TexturePtr tex(new test::RecordingTexture("t", nullptr, desc));
  globals().setParameter(s, 0, tex);
  globals().grabInternal(s);
  globals().grabInternal(other);
  EXPECT_EQ(globals().getProperties(s)->UseCount, 2);
  EXPECT_EQ(globals().getProperties(40), nullptr);
  EXPECT_FALSE(globals().remove(s));
  EXPECT_EQ(globals().removeAll(), 0);
  // Stays true through refused removals and turns false with the first one that succeeds, although
  // Other is still registered then.
  EXPECT_TRUE(globals().hasNoRemoval());
  // Giving back the use leaves the texture in its slot; the slot's reference goes only when the
  // parameter is removed.
  globals().dropInternal(s);
  EXPECT_EQ(tex->getReferenceCount(), 2);
  EXPECT_TRUE(globals().remove(s));
  EXPECT_EQ(tex->getReferenceCount(), 1);
  EXPECT_FALSE(globals().hasNoRemoval());
  EXPECT_FALSE(globals().remove(s));
  globals().grabInternal(77);  // nothing
  globals().dropInternal(other);
  EXPECT_EQ(globals().removeUnused(), 1);
  EXPECT_EQ(globals().size(), 0);
}

TEST_F(GlobalParametersTest, Packing) {
  globals().addParameter("a", EPST_CONSTANT, ESPVT_FLOAT, 1, 255);
  globals().addParameter("b", EPST_CONSTANT, ESPVT_FLOAT3, 1, 255);  // 16 used, capacity 16
  globals().addParameter("c", EPST_CONSTANT, ESPVT_FLOAT, 1, 255);   // 20 used, capacity 32
  EXPECT_EQ(globals().getCapacity(), 32u);
  // Switching automatic packing on packs at once: 32 bytes shrink to the 20 in use.
  globals().setAutoPacking(false);
  globals().setAutoPacking(true);
  EXPECT_EQ(globals().getCapacity(), 20u);
  EXPECT_TRUE(globals().isTight());

  // 24 bytes no longer fit in 20, so the capacity doubles to 40; automatic packing does not trim
  // this growth.
  globals().addParameter("d", EPST_CONSTANT, ESPVT_FLOAT, 1, 255);
  EXPECT_EQ(globals().getCapacity(), 40u);
  globals().remove(globals().getId("d"));
  globals().pack();
  EXPECT_EQ(globals().getCapacity(), 40u);  // nothing packs after a removal
}

TEST_F(GlobalParametersTest, RenameKeepsTheUseCount) {
  const uint16_t id = globals().addParameter("Old", EPST_CONSTANT, ESPVT_FLOAT, 1, 255);
  globals().addParameter("Taken", EPST_CONSTANT, ESPVT_FLOAT, 1, 255);
  // The use count is 2 from here on, registration plus this grab, and the rename must carry it
  // over to the new name.
  globals().grabInternal(id);
  EXPECT_FALSE(globals().rename(id, "Taken", false));
  EXPECT_FALSE(globals().rename(9, "Free", false));
  EXPECT_TRUE(globals().rename(id, "New", false));
  EXPECT_EQ(globals().getId("New"), id);
  EXPECT_EQ(globals().getId("Old"), 0xFFFF);
  EXPECT_STREQ(globals().get(id).Name.get(), "Old");  // the definition keeps its name
  EXPECT_EQ(globals().getProperties(id)->UseCount, 2);
  // A renderer still holding its use keeps the parameter alive.
  EXPECT_FALSE(globals().remove(id));
  globals().dropInternal(id);
  EXPECT_TRUE(globals().remove(id));
}
