// Seed corpus for fuzz_text_field: operation lists that type, format, wrap and display.
#include <string>
#include <vector>

#include "support/TempDataFolder.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  // Puts the length in front of the text as a single byte, so a text may have at most 255
  // characters. "Vera" becomes 4 and then its four letters.
  auto text = [](const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; };
  // Each chain has to begin with a std::string. Two character literals added to each other would
  // give an int, the sum of their codes, and not two bytes.
  const std::vector<std::string> seeds = {
      std::string("\x01\x01") + '\x00' + text("Hello, World\r\nsecond line with words") + '\x08' + '\x03' +
          '\x01' + '\x02' + 'a' + '\x02' + '\x08' + '\x02' + '\x2e' + '\x08',
      std::string("\x00\x00") + '\x01' + text("<p><font face='Sans' size='+4' color='#ff0000'>a&nbsp;b</font></p>") +
          '\x08' + '\x09' + '\x01' + '\x01',
      std::string("\x00\x01") + '\x05' + '\x03' + '\x00' + std::string(8, '\x40') + '\x09' + '\x02' + '\x0a' +
          text("Vera") + '\x00' + text("abc def ghi jkl mno") + '\x08',
  };
  for (size_t i = 0; i < seeds.size(); ++i)
    kestrtest::writeWholeFile(dir + "ops" + std::to_string(i) + ".bin",
                              std::vector<unsigned char>(seeds[i].begin(), seeds[i].end()));
  return 0;
}
