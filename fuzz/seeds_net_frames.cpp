// Seed corpus for fuzz_net_frames: datagrams of valid frames (one, two back to back, the
// largest), and the edge cases of the frame table (bad magic, lengths 0, 7 and 4097, type
// bit 7), each behind its 2-byte length.
#include <string>
#include <vector>

#include "support/TempDataFolder.h"
#include "support/net/NetLoopback.h"

namespace {

std::vector<unsigned char> Datagram(const std::vector<uint8_t>& bytes) {
  std::vector<unsigned char> out{static_cast<unsigned char>(bytes.size() & 0xFF), static_cast<unsigned char>(bytes.size() >> 8)};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  using nettest::EncodeFrame;
  std::vector<uint8_t> two = EncodeFrame(2, {1, 2, 3});
  const std::vector<uint8_t> second = EncodeFrame(6, {4});
  two.insert(two.end(), second.begin(), second.end());
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
      {"one", EncodeFrame(5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})},
      {"two", two},
      {"largest", EncodeFrame(6, std::vector<uint8_t>(4088, 0x5A))},
      {"keepalive", EncodeFrame(7, {})},
      {"badmagic", EncodeFrame(2, {1}, 0xB000BEE4u)},
      {"length0", EncodeFrame(2, {1}, 0xB000BEE5u, 0)},
      {"length7", EncodeFrame(2, {1}, 0xB000BEE5u, 7)},
      {"length4097", EncodeFrame(2, std::vector<uint8_t>(4089, 1))},
      {"bit7", EncodeFrame(0x85, {1})},
  };
  std::vector<unsigned char> all;
  for (const auto& seed : seeds) {
    const std::vector<unsigned char> one = Datagram(seed.second);
    kestrtest::writeWholeFile(dir + seed.first, one);
    all.insert(all.end(), one.begin(), one.end());
  }
  kestrtest::writeWholeFile(dir + "all", all);
  return 0;
}
