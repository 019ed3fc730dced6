// Seed corpus for fuzz_xml: the sample document in every encoding the reader knows, a
// generated attribute file and a few cut-off texts.
#include <string>
#include <vector>

#include "support/TempDataFolder.h"
#include "support/XmlSamples.h"

using namespace kestrtest;

namespace {

void put(const std::string& dir, const std::string& name, const std::string& bytes) {
  writeWholeFile(dir + name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const std::string doc = sampleXmlDocument();
  put(dir, "sample.xml", doc);
  put(dir, "sample16le.xml", encodeWithMark(doc, 2, false));
  put(dir, "sample16be.xml", encodeWithMark(doc, 2, true));
  put(dir, "sample32le.xml", encodeWithMark(doc, 4, false));
  put(dir, "sample32be.xml", encodeWithMark(doc, 4, true));
  put(dir, "generated.xml", generateLargeXml(300, 7));
  put(dir, "cut.xml", doc.substr(0, doc.size() / 2));
  put(dir, "quirks.xml", "<![XXXXXXa]]><!>text<a b='1' c=\"&lt;&amp;x\"/><a/ ><!-- x");
  return 0;
}
