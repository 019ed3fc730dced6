// Seed corpus for fuzz_slim_xml: RSS feeds as the service sends them, and the reader's
// awkward cases, nesting past its depth bound among them.
#include <string>
#include <vector>

#include "support/RssWriter.h"
#include "support/TempDataFolder.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  std::vector<std::string> texts = {
      kestrtest::writeRss(kestrtest::sampleFeed()),
      kestrtest::writeRss({kestrtest::sampleFeed()[1]}),
      "<a x=\"1\" y = \"two\"><b>hi</b><c/></a>",
      "<!DOCTYPE rss><rss><!-- note --><channel><title>T &amp; <b>x</b></title></channel></rss>",
      "<a><b>hi</b>",
  };
  // Nested past the reader's depth bound.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<a>";
  texts.push_back(deep);
  int n = 0;
  for (const std::string& text : texts)
    kestrtest::writeWholeFile(dir + "xml" + std::to_string(n++), std::vector<unsigned char>(text.begin(), text.end()));
  return 0;
}
