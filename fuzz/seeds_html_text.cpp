// Seed corpus for fuzz_html_text: tag soups with every tag the reader knows.
#include <string>
#include <vector>

#include "support/TempDataFolder.h"

// Writes three small markup texts, numbered soup0 to soup2, into the folder named by the first
// argument.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  // The second text closes an x tag that was never opened; the third leaves both fonts open and
  // puts an apostrophe inside a double-quoted value.
  const std::vector<std::string> soups = {
      "<p><font face='Sans' color=\"#FF8000\" size='+2'>Hi <b>bold</b> <i>it</i> <u>u</u></font></p><p>two</p>",
      "<img src='pic.png' width='32' height='16'>x<font size='150%'>y</font></x>",
      "a<font color='255' size='-3'>b<font FACE=\"A'B\">c",
  };
  for (size_t i = 0; i < soups.size(); ++i) {
    kestrtest::writeWholeFile(dir + "soup" + std::to_string(i) + ".txt",
                              std::vector<unsigned char>(soups[i].begin(), soups[i].end()));
  }
  return 0;
}
