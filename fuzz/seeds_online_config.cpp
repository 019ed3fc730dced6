// Seed corpus for fuzz_online_config: local configurations, caches and service replies.
#include <string>
#include <vector>

#include "support/OnlineSamples.h"
#include "support/TempDataFolder.h"

namespace {

// Copies the characters alone, with no terminating null, so the file is exactly as long as the
// text.
void write(const std::string& path, const std::string& text) {
  kestrtest::writeWholeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  write(dir + "oconf", kestrtest::onlineConfigText(7, "127.0.0.1", 8080));
  // Lines end in CRLF and hold "key: value". ZQPHPVerNo is 2 here and 3 in the reply below, so the
  // two seeds disagree on it.
  write(dir + "cache", "GameVer: 1.0\r\nTQI: 7\r\nDate: 126-30\r\nOrbiqerURL: http://h/p\r\nZQPHPVerNo: 2\r\ntype: 1\r\n");
  write(dir + "reply", kestrtest::configReply({{"OrbiqerURL", "http://127.0.0.1/ope/svc.php"}, {"ZQPHPVerNo", "3"},
                                                {"type", "1"}, {"configured", "1"}}));
  // An error reply written out by hand, with fields split by "|".
  write(dir + "error101", "f|1|r|e|101|OrbiqerURL|http://h/|");
  return 0;
}
