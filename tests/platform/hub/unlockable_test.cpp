/*
 * Checks how an item's state reads back through the unlockable interface, before its array exists,
 * after storing and with indexes outside it.
 */
#include <gtest/gtest.h>

#include "platform/hub/IUnlockable.h"

namespace {

// A catalogue of seven items, as the sponsors are.
class Catalogue : public IUnlockable {
 public:
  void IUL_Init() override {
    m_count = 7;
    // The trailing parentheses zero the array, which the later check of untouched item 0 relies
    // on.
    m_states = new int[7]();
  }
};

}  // namespace

TEST(Unlockable, StatesAreStoredWholeAndReadAsTheirLow16BitsSigned) {
  Catalogue catalogue;
  EXPECT_EQ(0, catalogue.IUL_GetCount());
  EXPECT_EQ(0, catalogue.IUL_GetState(0)) << "no array yet";
  catalogue.IUL_Init();
  ASSERT_EQ(7, catalogue.IUL_GetCount());
  // Reading keeps the low 16 bits as a signed number: 0x18000 leaves 0x8000, which reads as
  // -32768.
  struct {
    int stored;
    int read;
  } cases[] = {{5, 5}, {0x12345, 0x2345}, {0xFFFF, -1}, {0x18000, -32768}, {-2, -2}, {0x7FFF, 0x7FFF}};
  for (const auto& c : cases) {
    catalogue.IUL_SetState(6, c.stored);
    EXPECT_EQ(c.read, catalogue.IUL_GetState(6)) << c.stored;
  }
  EXPECT_EQ(0, catalogue.IUL_GetState(0)) << "the other items keep their state";
  // Outside the array: read as locked, never stored.
  catalogue.IUL_SetState(7, 3);
  catalogue.IUL_SetState(-1, 3);
  EXPECT_EQ(0, catalogue.IUL_GetState(7));
  EXPECT_EQ(0, catalogue.IUL_GetState(-1));
}
