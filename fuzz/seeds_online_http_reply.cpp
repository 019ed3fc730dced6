// Seed corpus for fuzz_online_http_reply: replies cut into received pieces (each piece
// led by its length less one).
#include <string>
#include <vector>

#include "support/OnlineSamples.h"
#include "support/TempDataFolder.h"

namespace {

// The reply as pieces of at most `piece` bytes, each led by its length byte.
std::vector<unsigned char> pieces(const std::string& reply, size_t piece) {
  std::vector<unsigned char> out;
  for (size_t at = 0; at < reply.size(); at += piece) {
    const size_t n = reply.size() - at < piece ? reply.size() - at : piece;
    out.push_back(static_cast<unsigned char>(n - 1));
    out.insert(out.end(), reply.begin() + static_cast<long>(at), reply.begin() + static_cast<long>(at + n));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  kestrtest::writeWholeFile(dir + "length", pieces(kestrtest::httpReplyWithLength("f|15|r|s|"), 256));
  kestrtest::writeWholeFile(dir + "lower", pieces(kestrtest::httpReplyWithLength("hello", "content-length"), 7));
  kestrtest::writeWholeFile(dir + "chunked",
                            pieces("HTTP/1.1 200 OK\r\n\r\n" + kestrtest::chunkedBody({"abcde", "fgh"}, ";x=1"), 5));
  kestrtest::writeWholeFile(dir + "short", pieces("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nfour", 256));
  return 0;
}
