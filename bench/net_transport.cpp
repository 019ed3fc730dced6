// Render-thread send latency through the transport manager while its receiver thread
// polls (and a peer streams datagrams at it), against a bare sendto of the same frame
// bytes on a plain socket. Prints p50, p99 and max of each, and the p99 ratio with its
// goal (within 10x). The receiver waits for readability outside the transport mutex, so a
// send never queues behind an idle socket's 1 ms wait.
#include "net/connection/CConnectionManager.h"
#include "net/root/ResetForTests.h"
#include "net/transport/CTransportManager.h"
#include "support/net/FakeMatching.h"
#include "support/net/NetLoopback.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

const int kSends = 20000;

struct Percentiles {
  double p50, p99, max;
};

Percentiles Measure(const std::vector<double>& samples) {
  std::vector<double> sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  return Percentiles{sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back()};
}

template <typename Send>
std::vector<double> Time(Send send) {
  std::vector<double> samples;
  samples.reserve(kSends);
  for (int i = 0; i < kSends; ++i) {
    const auto start = std::chrono::steady_clock::now();
    send();
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  return samples;
}

}  // namespace

int main() {
  net::ResetAllForTests();
  nettest::InstallLoopbackHooks();
  nettest::UseFreeDiscoveryPort();
  FakeMatching matching;
  matching.SetRoom(1, 1, {1});
  if (CConnectionManager::Initialize() != 0) return 1;
  nettest::TestPeer sink;
  nettest::TestPeer streamer;
  const uint16_t libraryPort = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
  std::atomic<bool> stop{false};
  std::thread traffic([&] {
    const std::vector<uint8_t> frame = nettest::EncodeFrame(PACKET_TYPE_ROOM_SEARCH, std::vector<uint8_t>(64, 1));
    while (!stop) {
      streamer.SendRaw(libraryPort, frame);
      std::this_thread::yield();
    }
  });

  CNetworkId to;
  to.m_flags = CNetworkId::FLAG_UDP;
  to.m_udpAddress = nettest::Loopback();
  to.m_udpPort = sink.Port();
  uint8_t payload[64] = {};
  const Percentiles library = Measure(Time([&] {
    GetTransportMgr()->Send(TRANSPORT_TYPE_UDP, to, PACKET_TYPE_SEQUENCED, payload, sizeof payload);
  }));

  const int bare = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = to.m_udpAddress;
  address.sin_port = htons(to.m_udpPort);
  const std::vector<uint8_t> frame = nettest::EncodeFrame(PACKET_TYPE_SEQUENCED, std::vector<uint8_t>(64, 0));
  const Percentiles reference = Measure(Time([&] {
    sendto(bare, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }));
  close(bare);
  stop = true;
  traffic.join();
  CConnectionManager::Terminate();

  std::printf("transport Send   p50 %.2f us  p99 %.2f us  max %.1f us\n", library.p50, library.p99, library.max);
  std::printf("bare sendto      p50 %.2f us  p99 %.2f us  max %.1f us\n", reference.p50, reference.p99, reference.max);
  std::printf("p99 ratio %.2fx (goal within 10x)\n", library.p99 / reference.p99);
  return 0;
}
