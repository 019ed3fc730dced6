// Transport frames from outside bytes. The input is read twice: as datagrams (a 2-byte
// length, then that many bytes) through CTransportManager::ReceiverCallback, and as one TCP
// byte stream cut at fuzzed points through FrameStream. Every frame handed on must lie
// inside what was received, and the stream must hand on exactly the frames a one-piece
// parse of the same bytes finds, in order.
#include "net/transport/CTransportManager.h"
#include "net/transport/CUdp.h"
#include "net/transport/FrameStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const uint8_t* s_begin = nullptr;
const uint8_t* s_end = nullptr;

void CheckFrame(int type, CNetworkId&, void* payload, int length) {
  const uint8_t* bytes = static_cast<const uint8_t*>(payload);
  if (type < 0 || type > 127 || length < 0 || length > 4088 || bytes < s_begin || bytes + length > s_end) std::abort();
}

struct Collected {
  std::vector<std::vector<uint8_t>> frames;
};

void Collect(void* context, const uint8_t* frame, int length) {
  static_cast<Collected*>(context)->frames.emplace_back(frame, frame + length);
}

// Frames of the whole stream in one piece, up to the first that does not parse.
std::vector<std::vector<uint8_t>> OnePiece(const uint8_t* data, size_t size) {
  std::vector<std::vector<uint8_t>> frames;
  size_t offset = 0;
  while (offset < size) {
    int length = 0;
    int type = 0;
    const int available = static_cast<int>(size - offset < 65536 ? size - offset : 65536);
    if (net::CheckFrameHeader(data + offset, available, &length, &type) != net::FRAME_HEADER_OK) break;
    frames.emplace_back(data + offset, data + offset + length);
    offset += static_cast<size_t>(length);
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 1 << 20) return 0;
  CTransportManager::SetFrameSink(&CheckFrame);
  CNetworkId sender;
  sender.m_flags = CNetworkId::FLAG_UDP;

  // Datagrams.
  size_t offset = 0;
  while (offset + 2 <= size) {
    size_t length = data[offset] | data[offset + 1] << 8;
    offset += 2;
    if (length > size - offset) length = size - offset;
    if (length > 4096) length = 4096;
    s_begin = data + offset;
    s_end = data + offset + length;
    CTransportManager::ReceiverCallback(nullptr, sender, data + offset, static_cast<int>(length));
    offset += length;
  }

  // The stream: the first byte seeds the cut points.
  const uint8_t* stream = data + 1;
  const size_t streamSize = size - 1;
  net::FrameStream frames;
  Collected got;
  unsigned cut = data[0] | 1u;
  size_t fed = 0;
  bool sound = true;
  while (fed < streamSize && sound) {
    cut = cut * 1103515245u + 12345u;
    size_t piece = 1 + (cut >> 16) % 700;
    if (piece > streamSize - fed) piece = streamSize - fed;
    while (piece > 0 && sound) {
      const int taken = frames.Append(stream + fed, static_cast<int>(piece));
      if (taken <= 0) std::abort();  // a sound stream always has room
      fed += static_cast<size_t>(taken);
      piece -= static_cast<size_t>(taken);
      sound = frames.Deliver(&Collect, &got);
    }
  }
  const std::vector<std::vector<uint8_t>> expected = OnePiece(stream, streamSize);
  if (got.frames.size() > expected.size()) std::abort();
  for (size_t i = 0; i < got.frames.size(); ++i) {
    if (got.frames[i] != expected[i]) std::abort();
  }
  if (sound && got.frames.size() != expected.size()) std::abort();
  CTransportManager::SetFrameSink(nullptr);
  return 0;
}
