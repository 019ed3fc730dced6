/*
 * Checks how the shared matrix and box pools grow and reuse memory, by watching the size announced
 * for the next block while chunks are taken. A block is requested only when the current one is
 * full, and each is twice as large as the one before. The pools are global, so these numbers hold
 * only from a freshly reset state.
 */
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <vector>

#include "memory/MemoryPools.h"

using strova::core::CMatrix4;
using strova::core::aabbox3d;
using strova::core::vector3d;
using strova::memory::Aabbox3dfPool;
using strova::memory::Matrix4Pool;

// Resets the pools on both sides of each test: before, so that growth starts at 32, and after, so
// that nothing taken here stays behind.
class MemoryPools : public ::testing::Test {
 protected:
  void SetUp() override { strova::memory::resetMemoryPools(); }
  void TearDown() override { strova::memory::resetMemoryPools(); }
};

TEST_F(MemoryPools, MatrixBlocksStartAt32ChunksAndDouble) {
  EXPECT_GE(Matrix4Pool.get_requested_size(), sizeof(CMatrix4<float>));
  EXPECT_EQ(Matrix4Pool.get_next_size(), 32u);
  std::vector<void*> chunks;
  chunks.push_back(Matrix4Pool.malloc());
  EXPECT_EQ(Matrix4Pool.get_next_size(), 64u);  // first block: 32 chunks
  while (chunks.size() < 32) chunks.push_back(Matrix4Pool.malloc());
  EXPECT_EQ(Matrix4Pool.get_next_size(), 64u);  // still inside the first block
  chunks.push_back(Matrix4Pool.malloc());
  EXPECT_EQ(Matrix4Pool.get_next_size(), 128u);  // second block: 64 chunks

  // Distinct chunks that hold a whole matrix each, and reuse after free.
  std::set<void*> distinct(chunks.begin(), chunks.end());
  EXPECT_EQ(distinct.size(), chunks.size());
  for (size_t i = 0; i < chunks.size(); ++i) {
    CMatrix4<float>* m = new (chunks[i]) CMatrix4<float>();
    // Each matrix gets its own index as a mark, so chunks that overlapped would show up when the
    // marks are read back.
    m->setTranslation(vector3d<float>(static_cast<float>(i), 0, 0));
  }
  for (size_t i = 0; i < chunks.size(); ++i)
    EXPECT_EQ(static_cast<CMatrix4<float>*>(chunks[i])->getTranslation().X, static_cast<float>(i));
  void* last = chunks.back();
  Matrix4Pool.free(last);
  EXPECT_EQ(Matrix4Pool.malloc(), last);
  // The chunk freed above was taken again by the malloc in the comparison, so all 33 are in use
  // and each is freed once.
  for (void* c : chunks) Matrix4Pool.free(c);
}

TEST_F(MemoryPools, BoxesStartAsTheDefaultBoxAndTheBlocksDouble) {
  EXPECT_EQ(Aabbox3dfPool.get_next_size(), 32u);
  std::vector<aabbox3d<float>*> boxes;
  for (int i = 0; i < 32; ++i) {
    aabbox3d<float>* box = Aabbox3dfPool.construct();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->MinEdge, vector3d<float>(-1, -1, -1));
    EXPECT_EQ(box->MaxEdge, vector3d<float>(1, 1, 1));
    box->reset(vector3d<float>(static_cast<float>(i), 0, 0));
    boxes.push_back(box);
  }
  // Since 64 is only the size of the next request, it shows that the 32 boxes came from a single
  // block.
  EXPECT_EQ(Aabbox3dfPool.get_next_size(), 64u);  // one block of 32, now full
  for (int i = 0; i < 32; ++i) EXPECT_EQ(boxes[i]->MinEdge.X, static_cast<float>(i));

  // Freed boxes come back lowest address first.
  Aabbox3dfPool.destroy(boxes[20]);
  Aabbox3dfPool.destroy(boxes[3]);
  EXPECT_EQ(Aabbox3dfPool.construct(), boxes[3]);
  EXPECT_EQ(Aabbox3dfPool.construct(), boxes[20]);
  EXPECT_EQ(Aabbox3dfPool.get_next_size(), 64u);

  // The two freed boxes are in use again, so this is the 33rd and cannot come from the first
  // block.
  aabbox3d<float>* next = Aabbox3dfPool.construct();
  EXPECT_TRUE(Aabbox3dfPool.is_from(next));
  EXPECT_EQ(Aabbox3dfPool.get_next_size(), 128u);  // second block: 64 boxes
}
