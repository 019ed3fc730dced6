// The exchange over a socket double that hands out the reply in small received pieces:
// the header's end, the length and the chunks found across piece borders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/support/FuzzSocket.h"
#include "support/OnlineSamples.h"

namespace {

// The reply as pieces of at most `piece` bytes, each led by its length less one.
std::vector<uint8_t> inPieces(const std::string& reply, size_t piece) {
  std::vector<uint8_t> out;
  for (size_t at = 0; at < reply.size(); at += piece) {
    const size_t n = reply.size() - at < piece ? reply.size() - at : piece;
    out.push_back(static_cast<uint8_t>(n - 1));
    out.insert(out.end(), reply.begin() + static_cast<long>(at), reply.begin() + static_cast<long>(at + n));
  }
  return out;
}

std::string run(const std::string& reply, size_t piece, int* state) {
  const std::vector<uint8_t> input = inPieces(reply, piece);
  onlinetest::FuzzObserver observer;
  onlinetest::FuzzSocket socket(input.data(), input.size(), &observer);
  socket.Start();
  for (int i = 0; i < 10000 && socket.IsInProgress(); ++i) socket.Run();
  *state = socket.GetState();
  return observer.body;
}

TEST(OnlineExchangePieces, BordersAnywhere) {
  const std::string body = "f|15|r|s|rest";
  const std::string chunked = "HTTP/1.1 200 OK\r\n\r\n" + kestrtest::chunkedBody({"abcde", "fgh"}, ";x=1");
  for (size_t piece : {1u, 2u, 3u, 7u, 256u}) {
    SCOPED_TRACE(piece);
    int state = 0;
    EXPECT_EQ(run(kestrtest::httpReplyWithLength(body), piece, &state), body);
    EXPECT_EQ(state, 6);
    EXPECT_EQ(run(kestrtest::httpReplyWithLength(body, "content-LENGTH"), piece, &state), body);
    EXPECT_EQ(run(chunked, piece, &state), "abcdefgh");
    EXPECT_EQ(state, 6);
  }
}

}  // namespace
