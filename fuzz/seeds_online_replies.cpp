// Seed corpus for fuzz_online_replies: the services' sample replies, each behind the byte
// that picks its component and function in the target's table (the table's order).
#include <string>
#include <vector>

#include "support/RssWriter.h"
#include "support/TempDataFolder.h"

// The table's position gives the file name, so a new entry in the middle renumbers the files after
// it. With 21 entries the names run from reply0 to reply20.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  // Built before the table because the entry for target 34 copies it.
  const std::string rss = kestrtest::writeRss(kestrtest::sampleFeed());
  // target picks the function under test, extra is a second control byte, and rest is the reply
  // text. A target may appear twice with different extra bytes, as 10 does with 2 and 0x80.
  const struct {
    unsigned char target, extra;
    std::string rest;
  } seeds[] = {
      {0, 0, "u|U77|t|7|un|ann|n|555|gct|g1|"},
      {3, 0, "push.example|2195|feedback.example|2196|/pub.pem|/key.pem|keysecret|"},
      {4, 0, "7^1^Gold|7^2^Silver|"},
      {7, 0, "x|2|x|101^ann^FR^4.5,1,9^300^1^Racing^2^fr^key1^2011|102^bob^DE^2,0,3^10^0^^0^de^key2^2012|"},
      {10, 2, "y|7|x|1500|3|9|1|alice|2000|5|9|2|bob|1800|4|9|"},
      {10, 0x80, "y|3|x|FR|900|1|ann|DE|990|2|ben|IT|950|"},
      {11, 1, "1|ann|610|0|2|ben|620|0|"},
      {12, 0, "1^5^2^0|2^0^0^0|4^1^1^0|8^3^0^0|16^0^0^0|32^0^0^0|"},
      {13, 0, "x|2|x|11^8^Invite^bob^1234^2011-05-01^0|12^2^Hello^ann^5678^2011-05-02^1|"},
      {16, 1, "x|1|x|21^Race?^11,12,13^ann,bob,carl|"},
      {20, 1, "5|20260108|20260114|3|"},
      {22, 1, "20260108|20260114|y|4|x|61500|0|1|ann|60000|0|"},
      {23, 0, "20260108|20260114|1|ann|61000|0|2|ben|62000|0"},
      {26, 0, "n|bob|a^Racing^3|b^Puzzle^0"},
      {27, 0, "un|ann|t|3|x|away|a|6|"},
      {32, 0, "n|ann|v|first|un|bob|e|bob@x|ef|2|c|FR|ak|key|al|2011|r|4|fn|Bob|ln|Smith|s|1|b|1990-01-01|o|3600|tt|12|"},
      {33, 2, "x|ICON1||ICON0|"},
      {34, 0, rss},
      {36, 0, "x|GICON|y|shorttext|z|42|"},
      {37, 0, "d|Terms|t|Rules|"},
      {40, 0, "k1^2011^1|k2^2012^0"},
  };
  int n = 0;
  for (const auto& seed : seeds) {
    // Two raw bytes lead the text: the entry {10, 2} starts with 0x0A 0x02 and then "y|7|". The
    // text follows without a terminating null.
    std::vector<unsigned char> bytes = {seed.target, seed.extra};
    bytes.insert(bytes.end(), seed.rest.begin(), seed.rest.end());
    kestrtest::writeWholeFile(dir + "reply" + std::to_string(n++), bytes);
  }
  return 0;
}
