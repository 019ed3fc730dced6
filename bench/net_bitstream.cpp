// The multiplayer bit stream against memcpy of the same bytes: a 1 KiB byte array copied
// into a stream at a byte boundary and one bit off it, and a structure of 15 floats
// serialised for one destination per packet (its new values, the packet recorded and then
// acknowledged) against copying the 60 bytes of those floats. Prints each median ratio
// (stream / memcpy) with its goal.
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "net/core/NetBitStream.h"
#include "net/core/NetStruct.h"
#include "net/core/NetStructMembers.h"
#include "support/net/FakeMatching.h"

namespace {

const size_t kArrayBytes = 1024;

std::vector<uint8_t> Source(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  return bytes;
}

void CopyIntoStream(benchmark::State& state, uint32_t offsetBits) {
  const std::vector<uint8_t> source = Source(kArrayBytes);
  NetBitStream stream(kArrayBytes + 16);
  stream.WriteU32(0, offsetBits);
  stream.SetRevertPoint();
  for (auto _ : state) {
    stream.Revert();
    stream.WriteByteArray(source.data(), kArrayBytes);
    benchmark::DoNotOptimize(stream.GetBufferPtr());
    benchmark::ClobberMemory();
  }
}

void BM_StreamAlignedArray(benchmark::State& state) { CopyIntoStream(state, 0); }
void BM_StreamUnalignedArray(benchmark::State& state) { CopyIntoStream(state, 1); }

void BM_MemcpyArray(benchmark::State& state) {
  const std::vector<uint8_t> source = Source(kArrayBytes);
  std::vector<uint8_t> destination(kArrayBytes + 16);
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), kArrayBytes);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}

struct Floats : NetStruct {
  Floats() {
    for (auto& f : values) DeclareMember(&f);
  }
  NetStructFloat values[15];
};

void BM_StructPerDestination(benchmark::State& state) {
  FakeMatching matching;
  matching.SetRoom(1, 1, {1, 17});
  Floats floats;
  floats.SetEnabled(true);
  NetBitStream stream(256);
  stream.SetRevertPoint();
  int sequence = 0;
  float base = 0.0f;
  for (auto _ : state) {
    base += 1.0f;
    for (int i = 0; i < 15; ++i) floats.values[i].SetValue(base + static_cast<float>(i));
    stream.Revert();
    floats.Serialize(stream, 17, ++sequence);
    floats.ProcessAcknowledgedPacket(17, sequence);
    benchmark::DoNotOptimize(stream.GetBufferPtr());
    benchmark::ClobberMemory();
  }
}

void BM_MemcpyStructBytes(benchmark::State& state) {
  float values[15];
  float copy[15];
  float base = 0.0f;
  for (auto _ : state) {
    base += 1.0f;
    for (int i = 0; i < 15; ++i) values[i] = base + static_cast<float>(i);
    std::memcpy(copy, values, sizeof values);
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_StreamAlignedArray);
BENCHMARK(BM_StreamUnalignedArray);
BENCHMARK(BM_MemcpyArray);
BENCHMARK(BM_StructPerDestination);
BENCHMARK(BM_MemcpyStructBytes);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_StreamAlignedArray", "BM_MemcpyArray", 3.0},
                                          {"BM_StreamUnalignedArray", "BM_MemcpyArray", 8.0},
                                          {"BM_StructPerDestination", "BM_MemcpyStructBytes", 20.0}});
}
