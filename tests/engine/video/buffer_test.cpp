/*
 * Checks how IBuffer chooses between client memory and a device copy when mapped, and how its
 * flags and data ownership change on reset, copy and clone. The device side is a subclass that
 * keeps device bytes in a vector and logs the access value of each device mapping, so a test can
 * tell from the returned pointer and the log which copy was used. Tests put a buffer into a
 * starting state by setting flags directly, then call the public method and inspect pointer, flags
 * and map state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "video/IBuffer.h"

using namespace strova::video;

namespace {

// A device side kept in memory: records every call of the implementation contract.
class CRecordingBuffer : public IBuffer {
 public:
  // The device vector starts as zeros and keeps the constructor's size; reset() does not resize
  // it.
  CRecordingBuffer(E_BUFFER_USAGE usage, unsigned int size, void* data, bool own)
      : IBuffer(EBT_VERTEX, usage, size, data, own ? EF_OWNS_DATA : 0), device(size, 0) {}

  // setFlags takes the bits to set and then the bits to clear. These two helpers only change
  // flags: no bytes move and no device call is logged.
  void giveDeviceCopy(unsigned char flags) { setFlags(flags, 0); }
  void markUploaded() { setFlags(0, EF_DIRTY); }

  // Mutable because the map and unmap hooks are const and still have to record their calls.
  mutable std::vector<unsigned int> mapCalls;
  mutable int unmapCalls = 0;
  mutable std::vector<unsigned char> device;

 protected:
  bool bindImpl(bool) override { return true; }
  void unbindImpl() override {}
  void* mapImpl(unsigned int access) const override {
    mapCalls.push_back(access);
    // The hook itself records a count of 1 and the access, and raises the flag for a device
    // mapping; unmapImpl lowers just that flag, yet tests expect the whole map state to be 0 after
    // unmap().
    setMapState(1, access);
    setFlags(EF_DEVICE_MAPPED, 0);
    return device.data();
  }
  void unmapImpl() const override {
    ++unmapCalls;
    setFlags(0, EF_DEVICE_MAPPED);
  }
  void* getMappedPtr() const override { return device.data(); }
  boost::intrusive_ptr<IBuffer> cloneImpl() const override {
    // Hands on the source's pointer without ownership. The private copy that the clone test
    // expects for an owning source is therefore made outside this hook.
    return new CRecordingBuffer(getUsage(), getSize(), getData(), false);
  }
};

// Callers pass the block on with own set to true, so the buffer frees it and the test must not.
unsigned char* block(unsigned int size, unsigned char fill) {
  unsigned char* p = new unsigned char[size];
  std::memset(p, fill, size);
  return p;
}

}  // namespace

TEST(Buffer, NamesOfTypesAndUsages) {
  // The null pointer only selects the overload by its type.
  const char* const* types = getStringsInternal(static_cast<E_BUFFER_TYPE*>(nullptr));
  EXPECT_STREQ(types[EBT_TEXTURE_REFERENCE], "Texture Reference");
  EXPECT_EQ(types[EBT_COUNT], nullptr);
  const char* const* usages = getStringsInternal(static_cast<E_BUFFER_USAGE*>(nullptr));
  EXPECT_STREQ(usages[EBU_SYSTEM], "System");
  // Process usage has no name: its entry is the null one, so code that prints usage names has to
  // check for it.
  EXPECT_EQ(usages[EBU_PROCESS], nullptr);
}

TEST(Buffer, StartsDirtyUnlessProcessUsageOrEmpty) {
  unsigned char data[16] = {};
  boost::intrusive_ptr<CRecordingBuffer> b = new CRecordingBuffer(EBU_STATIC, 16, data, false);
  // The smart pointer made from the raw pointer holds the single reference.
  EXPECT_EQ(b->getReferenceCount(), 1);
  EXPECT_TRUE(b->isDirty());
  boost::intrusive_ptr<CRecordingBuffer> p = new CRecordingBuffer(EBU_PROCESS, 16, data, false);
  EXPECT_FALSE(p->isDirty());
  boost::intrusive_ptr<CRecordingBuffer> e = new CRecordingBuffer(EBU_STATIC, 0, data, false);
  EXPECT_FALSE(e->isDirty());
}

TEST(Buffer, NestedWriteMappingsCountAndKeepOuterAccess) {
  unsigned char data[8] = {};
  boost::intrusive_ptr<CRecordingBuffer> b = new CRecordingBuffer(EBU_PROCESS, 8, data, false);
  EXPECT_EQ(b->map(EBMA_WRITE), data);
  EXPECT_FALSE(b->isDirty());  // process usage is never marked
  // The inner request asks for more than the outer one, but the pointer and the recorded access
  // stay those of the first mapping; only the count rises to 2.
  EXPECT_EQ(b->map(EBMA_READ_WRITE), data);
  EXPECT_EQ(b->getMapCount(), 2u);
  EXPECT_EQ(b->getMapAccess(), static_cast<unsigned>(EBMA_WRITE));
  b->unmap();
  EXPECT_EQ(b->getMapCount(), 1u);
  b->unmap();
  EXPECT_EQ(b->getMapState(), 0);
}

TEST(Buffer, WriteMappingMarksDirtyAndDeviceAccessesGoToTheDevice) {
  unsigned char data[8] = {};
  boost::intrusive_ptr<CRecordingBuffer> b = new CRecordingBuffer(EBU_STATIC, 8, data, false);
  b->giveDeviceCopy(IBuffer::EF_HAS_DEVICE_COPY);
  // Accesses 2 and 3 go to the device copy with bit 1 set.
  EXPECT_EQ(b->map(EBMA_DEVICE_READ_WRITE), b->device.data());
  EXPECT_EQ(b->mapCalls.back(), 3u);
  b->unmap();
  EXPECT_EQ(b->unmapCalls, 1);
  EXPECT_EQ(b->getMapState(), 0);
  // Access 4 prefers the client copy.
  EXPECT_EQ(b->map(EBMA_WRITE), data);
  EXPECT_TRUE(b->isDirty());
  // Still the one device call from before, so this mapping never reached the device, and its
  // unmap() doesn't either.
  EXPECT_EQ(b->mapCalls.size(), 1u);
  b->unmap();
  EXPECT_EQ(b->unmapCalls, 1);
}

TEST(Buffer, ClientMappingWithoutDataIsNullAndLeavesState) {
  boost::intrusive_ptr<CRecordingBuffer> b = new CRecordingBuffer(EBU_STATIC, 8, nullptr, false);
  EXPECT_EQ(b->map(EBMA_WRITE), nullptr);
  EXPECT_EQ(b->map(EBRMA_READ), nullptr);
  // A mapping that returned null was not counted, so it must not be paired with unmap().
  EXPECT_EQ(b->getMapState(), 0);
  // Without client data even a client access goes to an existing device copy (bit 0 kept).
  b->giveDeviceCopy(IBuffer::EF_HAS_DEVICE_COPY);
  EXPECT_NE(b->map(EBMA_READ_WRITE), nullptr);
  EXPECT_EQ(b->mapCalls.back(), 3u);
  b->unmap();
}

TEST(Buffer, ReadMappingFetchesANewerDeviceCopyBack) {
  unsigned char* data = block(4, 0);
  boost::intrusive_ptr<CRecordingBuffer> b = new CRecordingBuffer(EBU_STATIC, 4, data, true);
  b->device = {1, 2, 3, 4};
  b->giveDeviceCopy(IBuffer::EF_HAS_DEVICE_COPY | IBuffer::EF_DEVICE_NEWER);
  // The stale client bytes are refreshed first: the device is mapped with access 0, its four bytes
  // are copied to data, and it is released. Then the client mapping starts with access 1. The
  // count must end at 1, not 2, although the fetch went through a device mapping of its own.
  const void* p = b->map(EBRMA_READ_CLIENT);
  EXPECT_EQ(p, data);
  EXPECT_EQ(std::memcmp(data, b->device.data(), 4), 0);
  EXPECT_FALSE(b->getFlags() & IBuffer::EF_DEVICE_NEWER);
  EXPECT_EQ(b->mapCalls, std::vector<unsigned int>{0u});
  EXPECT_EQ(b->unmapCalls, 1);
  EXPECT_EQ(b->getMapCount(), 1u);
  EXPECT_EQ(b->getMapAccess(), 1u);
  b->unmap();
  EXPECT_EQ(b->unmapCalls, 1);  // the client mapping needs no device release
}

TEST(Buffer, ReadMappingOfACleanBufferUsesTheDeviceCopy) {
  unsigned char data[4] = {};
  // Process usage gives a buffer that is clean from the start, so nothing in client memory is
  // newer than the device copy.
  boost::intrusive_ptr<CRecordingBuffer> b = new CRecordingBuffer(EBU_PROCESS, 4, data, false);
  b->giveDeviceCopy(IBuffer::EF_HAS_DEVICE_COPY);
  EXPECT_EQ(b->map(EBRMA_READ), b->device.data());
  b->unmap();
  EXPECT_EQ(b->unmapCalls, 1);
  // A dirty one reads its client copy.
  boost::intrusive_ptr<CRecordingBuffer> d = new CRecordingBuffer(EBU_STATIC, 4, data, false);
  d->giveDeviceCopy(IBuffer::EF_HAS_DEVICE_COPY);
  EXPECT_EQ(d->map(EBRMA_READ), data);
  EXPECT_EQ(d->getMapCount(), 1u);
  d->unmap();
}

TEST(Buffer, ResetWithTheSamePointerOnlyReplacesTheSize) {
  unsigned char data[16] = {};
  boost::intrusive_ptr<CRecordingBuffer> b = new CRecordingBuffer(EBU_STATIC, 16, data, false);
  // Clears the dirty flag set at construction, so the check after reset() shows what reset() did.
  b->markUploaded();
  // The size drops from 16 to 8 without marking the buffer dirty. Passing the same pointer again
  // therefore does not announce changed contents.
  b->reset(8, data, false);
  EXPECT_EQ(b->getSize(), 8u);
  EXPECT_FALSE(b->isDirty());
  EXPECT_EQ(b->getData(), data);
}

TEST(Buffer, ResetRules) {
  // own is the argument and ownsFlag the expected result. They differ in the last two rows: after
  // a null pointer the buffer counts as owning even though own was false.
  struct Case {
    const char* what;
    unsigned int size;
    bool newData;
    bool own;
    bool dirty;
    unsigned char ownsFlag;
  };
  // Starting from a clean, non-owning buffer of 16 bytes.
  const Case cases[] = {
      {"size 0 of unowned data leaves it alone and stays clean", 0, false, true, false, IBuffer::EF_OWNS_DATA},
      {"new data marks dirty and takes ownership", 16, true, true, true, IBuffer::EF_OWNS_DATA},
      {"new unowned data marks dirty", 16, true, false, true, 0},
      {"null pointer with the same size stays clean", 16, false, false, false, IBuffer::EF_OWNS_DATA},
      {"null pointer with another size marks dirty", 32, false, false, true, IBuffer::EF_OWNS_DATA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unsigned char caller[16];
    // The pattern shows that reset() leaves the caller's array as it was when the buffer lets go
    // of it.
    std::memset(caller, 0x5a, sizeof caller);
    boost::intrusive_ptr<CRecordingBuffer> b = new CRecordingBuffer(EBU_STATIC, 16, caller, false);
    b->giveDeviceCopy(IBuffer::EF_DEVICE_NEWER);
    b->markUploaded();
    static unsigned char other[16];
    void* fresh = nullptr;
    // An owned row needs a heap block, since the buffer will free it; the unowned row uses a
    // static array, which outlives the buffer.
    if (c.newData) fresh = c.own ? static_cast<void*>(block(16, 1)) : static_cast<void*>(other);
    // A null pointer with a non-zero size: the "new pointer" rule (null is not the old pointer).
    b->reset(c.size, fresh, c.own);
    EXPECT_EQ(b->isDirty(), c.dirty);
    EXPECT_EQ(b->getFlags() & IBuffer::EF_OWNS_DATA, c.ownsFlag);
    if (!fresh) {
      // With no new data, a device copy marked as newer loses that mark as well.
      EXPECT_FALSE(b->getFlags() & IBuffer::EF_DEVICE_NEWER);
    }
    EXPECT_EQ(caller[0], 0x5a);
  }
}

TEST(Buffer, ResetToZeroFreesOwnedDataAndMarksDirty) {
  boost::intrusive_ptr<CRecordingBuffer> b = new CRecordingBuffer(EBU_STATIC, 16, block(16, 0), true);
  b->markUploaded();
  // Unlike size 0 on borrowed data in the rules above, dropping owned data does mark the buffer
  // dirty.
  b->reset(0, nullptr, true);  // LeakSanitizer checks that the block went
  EXPECT_TRUE(b->isDirty());
  EXPECT_EQ(b->getData(), nullptr);
  EXPECT_EQ(b->getSize(), 0u);
}

TEST(Buffer, CopyMakesAPrivateCopyOnce) {
  unsigned char data[4] = {9, 8, 7, 6};
  boost::intrusive_ptr<CRecordingBuffer> b = new CRecordingBuffer(EBU_STATIC, 4, data, false);
  b->markUploaded();
  EXPECT_TRUE(b->copy());
  void* owned = b->getData();
  EXPECT_NE(owned, data);
  EXPECT_EQ(std::memcmp(owned, data, 4), 0);
  EXPECT_FALSE(b->isDirty());  // copying leaves the dirty state alone
  // False means that no copy was made: the data is already private here, and in the last case
  // there is none.
  EXPECT_FALSE(b->copy());
  EXPECT_EQ(b->getData(), owned);
  boost::intrusive_ptr<CRecordingBuffer> empty = new CRecordingBuffer(EBU_STATIC, 0, nullptr, false);
  EXPECT_FALSE(empty->copy());
}

TEST(Buffer, CloneOwnsACopyOnlyWhenTheSourceOwnsItsData) {
  boost::intrusive_ptr<CRecordingBuffer> owner = new CRecordingBuffer(EBU_DYNAMIC, 4, block(4, 3), true);
  boost::intrusive_ptr<IBuffer> copy = owner->clone();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->getData(), owner->getData());
  EXPECT_EQ(std::memcmp(copy->getData(), owner->getData(), 4), 0);
  EXPECT_EQ(copy->getUsage(), EBU_DYNAMIC);
  EXPECT_TRUE(copy->getFlags() & IBuffer::EF_OWNS_DATA);

  unsigned char shared[4] = {};
  boost::intrusive_ptr<CRecordingBuffer> borrower = new CRecordingBuffer(EBU_STATIC, 4, shared, false);
  // Both buffers now point to the shared array, which has to outlive them; it is declared first
  // and so destroyed last.
  boost::intrusive_ptr<IBuffer> alias = borrower->clone();
  EXPECT_EQ(alias->getData(), shared);
  EXPECT_FALSE(alias->getFlags() & IBuffer::EF_OWNS_DATA);
}
