/*
 * Checks sets of vertex streams, which say for each attribute where its values lie in a buffer,
 * and the map from shader slots to those streams. A set is allocated for a mask of attributes, and
 * setupStreams or setStreams then fills in buffers, offsets and strides. Copying and bounding
 * boxes read vertices through these descriptions. The buffers are shared by reference count, and
 * flags on the set record whether the streams share one buffer and whether client memory is
 * available.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/video/CRecordingVideoDriver.h"
#include "video/CVertexAttributeMap.h"
#include "video/CVertexStreams.h"

using namespace strova::video;
using boost::intrusive_ptr;
using kestrtest::makeClientBuffer;
using strova::core::aabbox3d;
using strova::core::vector3d;

namespace {
// Bits 0, 1 and 18, together 0x40003.
const unsigned kPosTexColor = (1u << EVA_POSITION) | (1u << EVA_TEXCOORD0) | (1u << EVA_COLOR0);
}

// Position is added whether asked for or not: 0x40000 becomes 0x40001 with two streams, ordered by
// attribute value. The form with two arguments takes a number of texture-coordinate sets first, so
// 2 sets give bits 1 and 2 and, with position, a mask of 0x7.
TEST(VertexStreams, FactoriesAddPositionAndCountSets) {
  intrusive_ptr<CVertexStreams> a = CVertexStreams::allocate(0x40000u);
  EXPECT_EQ(a->getReferenceCount(), 1);
  EXPECT_EQ(a->getAttributeMask(), 0x40001u);
  ASSERT_EQ(a->getStreamCount(), 2);
  EXPECT_EQ(a->getStreams()[0].Attribute, EVA_POSITION);
  EXPECT_EQ(a->getStreams()[1].Attribute, EVA_COLOR0);
  EXPECT_EQ(a->getStreams()[1].ValueType, 255);
  EXPECT_EQ(a->getTexCoordSetCount(), 0);
  EXPECT_EQ(a->getVertexCount(), 0u);
  EXPECT_EQ(a->getFlags(), CVertexStreams::ESF_HOMOGENEOUS | CVertexStreams::ESF_CLIENT_DATA);
  EXPECT_EQ(a->getStreamsEnd(), a->getStreams() + 2);
  // The scale and offset vectors lie directly behind the last stream, so writing past the streams
  // would overwrite them.
  EXPECT_EQ(reinterpret_cast<void*>(a->getScaleOffsets()), reinterpret_cast<void*>(a->getStreamsEnd()));

  intrusive_ptr<CVertexStreams> b = CVertexStreams::allocate(2, 0u);
  EXPECT_EQ(b->getAttributeMask(), 0x7u);
  EXPECT_EQ(b->getTexCoordSetCount(), 2);
  EXPECT_EQ(b->getStreamCount(), 3);

  // Bits 30 and 31 are dropped by the texture-coordinate form.
  intrusive_ptr<CVertexStreams> c = CVertexStreams::allocate(1, 0xC0000000u | (1u << EVA_NORMAL));
  EXPECT_EQ(c->getAttributeMask(), 0x3u | (1u << EVA_NORMAL));
}

TEST(VertexStreams, InterleavedSetupAndSearch) {
  intrusive_ptr<CVertexStreams> s = CVertexStreams::allocate(kPosTexColor | (1u << EVA_NORMAL));
  intrusive_ptr<IBuffer> buffer = makeClientBuffer(240);
  // Offsets add up in attribute order over the streams in the mask only: position 12 bytes,
  // texture coordinates 8, colour 4, hence 0, 12, 20 and a stride of 24. The normal between them
  // takes no room.
  EXPECT_EQ(s->setupStreams(buffer, kPosTexColor), 24);
  const SVertexStream* st = s->getStreams();
  EXPECT_EQ(st[0].Offset, 0u);
  EXPECT_EQ(st[1].Offset, 12u);
  EXPECT_EQ(st[1].ComponentCount, 2);
  EXPECT_EQ(st[2].Attribute, EVA_NORMAL);
  EXPECT_FALSE(st[2].Buffer);  // not in the mask: cleared
  EXPECT_EQ(st[3].Offset, 20u);
  EXPECT_EQ(st[3].ValueType, EVAVT_UBYTE);
  for (int i : {0, 1, 3}) EXPECT_EQ(st[i].Stride, 24);
  EXPECT_EQ(s->getActiveAttributeMask(), kPosTexColor);

  EXPECT_EQ(s->getStream(EVA_COLOR0), st + 3);
  SVertexStream* last = s->getStreams() + 3;
  EXPECT_EQ(s->getStream(EVA_TEXCOORD3, s->getStreams(), s->getStreamsEnd()), s->getStreamsEnd());
  // A search can start in the middle. Seen from the colour stream, texture coordinate 3 would sort
  // before it and the skin indices after it; both misses return the end pointer, not null.
  EXPECT_EQ(s->getStream(EVA_TEXCOORD3, last, s->getStreamsEnd()), s->getStreamsEnd());
  EXPECT_EQ(s->getStream(EVA_SKIN_INDICES, last, s->getStreamsEnd()), s->getStreamsEnd());
}

TEST(VertexStreams, HomogeneityAndClientDataFlags) {
  intrusive_ptr<CVertexStreams> s = CVertexStreams::allocate(kPosTexColor);
  intrusive_ptr<IBuffer> a = makeClientBuffer(12);
  intrusive_ptr<IBuffer> b = makeClientBuffer(12);
  SVertexStream* st = s->getStreams();
  st[0].Buffer = a;
  st[2].Buffer = b;  // A, none, B
  s->updateHomogeneityInternal(false);
  EXPECT_TRUE(s->getFlags() & CVertexStreams::ESF_HOMOGENEOUS);
  EXPECT_FALSE(s->isHomogeneous(kPosTexColor));
  EXPECT_TRUE(s->isHomogeneous(1u));
  EXPECT_TRUE(s->isHomogeneous(1u << EVA_NORMAL));  // empty intersection
  st[1].Buffer = b;
  s->updateHomogeneityInternal(false);
  EXPECT_FALSE(s->getFlags() & CVertexStreams::ESF_HOMOGENEOUS);
  st[1].Buffer = a;
  st[2].Buffer = a;
  s->updateStates(false);
  EXPECT_EQ(s->getFlags() & 3, 3);
  // Passing true clears the homogeneous flag even though all three streams now use buffer A.
  s->updateStates(true);
  EXPECT_EQ(s->getFlags() & 3, CVertexStreams::ESF_CLIENT_DATA);
  // One stream whose buffer has no client memory is enough to clear the client-data flag; being a
  // different buffer, it ends homogeneity as well.
  intrusive_ptr<IBuffer> deviceOnly = new kestrtest::CClientBuffer(EBT_VERTEX, EBU_STATIC, 12, nullptr, false);
  st[2].Buffer = deviceOnly;
  s->updateStates(false);
  EXPECT_EQ(s->getFlags() & 3, 0);
}

TEST(VertexStreams, CloneSharesBuffersAndCopiesEverything) {
  intrusive_ptr<CVertexStreams> s = CVertexStreams::allocate(1, 0u);
  intrusive_ptr<IBuffer> buffer = makeClientBuffer(20);
  s->setupStreams(buffer, 3u);
  s->setVertexCount(1);
  s->getScaleOffsets()[3] = vector3d<float>(1, 2, 3);
  s->setFlag(CVertexStreams::ESF_QUANTIZED_TEXCOORD0, true);
  intrusive_ptr<CVertexStreams> c = s->clone();
  EXPECT_EQ(c->getVertexCount(), 1u);
  EXPECT_EQ(c->getFlags(), s->getFlags());
  EXPECT_EQ(c->getStreams()[1].Buffer, buffer);
  EXPECT_EQ(c->getStreams()[1].Offset, 12u);
  EXPECT_EQ(c->getScaleOffsets()[3], vector3d<float>(1, 2, 3));
  EXPECT_EQ(buffer->getReferenceCount(), 5);  // ours, two streams in each set
  s.reset();
  EXPECT_EQ(buffer->getReferenceCount(), 3);
}

// A stream whose value type differs is left out, and the returned mask names only what was copied.
// Source vertices 0 and 1 go to 1 and 2; at 20 bytes, or five floats, per vertex they land at f[5]
// and f[10].
TEST(VertexStreams, CopyStreamsSkipsDifferentLayouts) {
  float positions[] = {1, 2, 3, 4, 5, 6};
  const short shorts[] = {7, 8, 9, 10};
  intrusive_ptr<CVertexStreams> src = CVertexStreams::allocate(0x3u);
  SVertexStreamData srcData[2];
  srcData[0] = SVertexStreamData{makeClientBuffer(sizeof positions, positions), 0, EVAVT_FLOAT, 3, 12};
  srcData[1] = SVertexStreamData{makeClientBuffer(sizeof shorts, shorts), 0, EVAVT_SHORT, 2, 4};
  EXPECT_EQ(src->setupStreams(srcData, 0x3u, false), 0x3u);
  EXPECT_FALSE(src->getFlags() & CVertexStreams::ESF_HOMOGENEOUS);

  intrusive_ptr<CVertexStreams> dst = CVertexStreams::allocate(0x3u);
  intrusive_ptr<IBuffer> out = makeClientBuffer(3 * 20);
  std::memset(out->getData(), 0, 60);
  dst->setupStreams(out, 0x3u);  // float x3 and float x2, stride 20
  EXPECT_EQ(dst->copyStreams(src, 0, 2, 1, 0x3u), 0x1u);
  const float* f = static_cast<const float*>(out->getData());
  EXPECT_EQ(f[5], 1);  // vertex 1 position
  EXPECT_EQ(f[10], 4);  // vertex 2 position
  EXPECT_EQ(f[0], 0);
  EXPECT_EQ(f[8], 0);  // the texture coordinates were not touched
}

TEST(VertexStreams, SetStreamsTakesBuffersWithAnOffset) {
  intrusive_ptr<CVertexStreams> src = CVertexStreams::allocate(kPosTexColor);
  intrusive_ptr<IBuffer> buffer = makeClientBuffer(48);
  src->setupStreams(buffer, kPosTexColor);
  intrusive_ptr<CVertexStreams> dst = CVertexStreams::allocate(0x3u);
  // The target has no colour stream, so nothing is taken; with the full mask below, only the
  // attributes that both sets have are.
  EXPECT_EQ(dst->setStreams(src, 1u << EVA_COLOR0, 0, false), 0u);
  EXPECT_EQ(dst->setStreams(src, ~0u, 24, true), 0x3u);
  EXPECT_EQ(dst->getStreams()[1].Buffer, buffer);
  EXPECT_EQ(dst->getStreams()[1].Offset, 36u);
  EXPECT_EQ(dst->getStreams()[1].Stride, 24);
  EXPECT_FALSE(dst->getFlags() & CVertexStreams::ESF_HOMOGENEOUS);
  dst->addOffset(-24);
  EXPECT_EQ(dst->getStreams()[0].Offset, 0u);
}

// The vertices are (-2, 0, 4) and (6, 10, -8). With the flag set each value is multiplied by entry
// 0 and entry 1 is added: x runs from -2 * 0.5 + 1 = 0 to 6 * 0.5 + 1 = 4, and z from -8 + 100 =
// 92 to 4 + 100 = 104.
TEST(VertexStreams, BoundingBoxOfAQuantizedSet) {
  const short positions[] = {-2, 0, 4, 6, 10, -8};
  intrusive_ptr<CVertexStreams> s = CVertexStreams::allocate(0u);
  SVertexStreamData data{makeClientBuffer(sizeof positions, positions), 0, EVAVT_SHORT, 3, 6};
  s->setupStreams(&data, 1u, false);
  aabbox3d<float> box;
  s->computeBoundingBox(0, 2, box);
  EXPECT_EQ(box, aabbox3d<float>(-2, 0, -8, 6, 10, 4));
  s->getScaleOffsets()[0] = vector3d<float>(0.5f, 2, 1);
  s->getScaleOffsets()[1] = vector3d<float>(1, 1, 100);
  s->setFlag(CVertexStreams::ESF_QUANTIZED_POSITION, true);
  s->computeBoundingBox(0, 2, box);
  EXPECT_EQ(box, aabbox3d<float>(0, 1, 92, 4, 21, 104));
  // The end vertex is exclusive: only vertex 1 is read, so both corners coincide.
  s->computeBoundingBox(1, 2, box);
  EXPECT_EQ(box, aabbox3d<float>(4, 21, 92, 4, 21, 92));
  EXPECT_EQ(data.Buffer->getMapState(), 0);
}

// A buffer holding only vertices 4 and 5 (a process buffer): its stream counts back four
// vertices, so vertex 4 is the buffer's first value. Read as an unsigned offset that pointed
// 4 GiB past the data.
TEST(VertexStreams, AStreamOverLaterVerticesCountsItsOffsetBack) {
  float positions[] = {1, 2, 3, -4, 5, 6};
  intrusive_ptr<CVertexStreams> s = CVertexStreams::allocate(0u);
  // As an unsigned value this is 4294967248; byteOffset reads it back as -48, so vertex 4 lies at
  // 4 * 12 - 48 = 0.
  const unsigned int back = static_cast<unsigned int>(-4 * 12);
  SVertexStreamData data{makeClientBuffer(sizeof positions, positions), back, EVAVT_FLOAT, 3, 12};
  s->setupStreams(&data, 1u, false);
  EXPECT_EQ(s->getStreams()[0].byteOffset(), -48);
  aabbox3d<float> box;
  s->computeBoundingBox(4, 6, box);
  EXPECT_EQ(box, aabbox3d<float>(-4, 2, 3, 1, 5, 6));

  intrusive_ptr<CVertexStreams> dst = CVertexStreams::allocate(0u);
  intrusive_ptr<IBuffer> out = makeClientBuffer(3 * 12);
  std::memset(out->getData(), 0, 36);
  dst->setupStreams(out, 1u);
  // 4 and 6 are source vertices, the end exclusive, and 1 is the first target vertex, so target
  // vertex 0 keeps its zeros.
  dst->getStreams()[0].copyStream(s->getStreams()[0], 4, 6, 1);
  const float* f = static_cast<const float*>(out->getData());
  EXPECT_EQ(f[3], 1);
  EXPECT_EQ(f[6], -4);
  EXPECT_EQ(f[8], 6);
  EXPECT_EQ(f[0], 0);
}

// The map turns a slot into an index into the stream list, not into an attribute. The set holds
// position (added by allocate), normal and colour at indices 0, 1 and 2; 255 means no stream.
TEST(VertexAttributeMap, IdentityAndPairs) {
  intrusive_ptr<const CVertexStreams> s =
      CVertexStreams::allocate((1u << EVA_NORMAL) | (1u << EVA_COLOR0)).get();
  intrusive_ptr<CVertexAttributeMap> map = new CVertexAttributeMap(s);
  EXPECT_EQ(map->getReferenceCount(), 1);
  for (unsigned slot = 0; slot < EVA_COUNT; ++slot) {
    const unsigned expected = slot == 0 ? 0 : slot == EVA_NORMAL ? 1 : slot == EVA_COLOR0 ? 2 : 255;
    EXPECT_EQ((*map)[slot], expected) << slot;
  }

  // (slot, attribute): slot 3 reads colours, slot 0 positions; texture 0 has no stream; slot 40 is outside.
  const unsigned char pairs[] = {3, EVA_COLOR0, 5, EVA_TEXCOORD0, 0, EVA_POSITION, 40, EVA_NORMAL};
  CVertexAttributeMap unsorted(s, 4, pairs, false);
  EXPECT_EQ(unsorted[3], 2);
  EXPECT_EQ(unsorted[0], 0);
  EXPECT_EQ(unsorted[5], 255);
  // Sorted pairs search on from the previous find, so a position after colours is missed.
  CVertexAttributeMap sorted(s, 3, pairs, true);
  EXPECT_EQ(sorted[3], 2);
  EXPECT_EQ(sorted[0], 255);

  // Copying and assigning take over the slots but not the reference count, which stays 0 for these
  // objects on the stack; no intrusive_ptr may own them.
  CVertexAttributeMap copy(*map);
  EXPECT_EQ(copy.getReferenceCount(), 0);
  copy = sorted;
  EXPECT_EQ(copy[0], 255);
  EXPECT_EQ(copy.getReferenceCount(), 0);
}
