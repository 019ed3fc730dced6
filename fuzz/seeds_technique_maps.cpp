// Seed corpus for fuzz_technique_maps: documents with every element, wildcards, escapes and
// a few mistakes, from the technique-maps writer.
#include <string>
#include <vector>

#include "support/TechniqueMapsWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;
using E = XmlElement;

namespace {

// The iterator pair copies the text by its length, without a terminating zero.
void put(const std::string& dir, const std::string& name, const std::string& bytes) {
  writeWholeFile(dir + name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

E rule(const char* from, const char* to) { return E("rule", {{"from", from}, {"to", to}}); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  // A bare "*" stands as a wildcard in ids, refs and rules. The C++ literal "\\*" puts a backslash
  // and a star in the file, the escaped form, meant as a plain star.
  put(dir, "maps.xml",
      techniqueMapsDocument(
          {E("default_group", {{"id", "opaque"}}),
           E("map", {{"id", "low"}},
             {E("group", {{"ref", "opaque"}},
                {E("renderer", {{"ref", "Car"}}, {rule("Detailed", "Simple"), rule("*", "Shadow")}),
                 E("renderer", {{"url", "glass.bdae#Glass"}}, {rule("Clear", "Frosted")})})}),
           E("group", {{"id", "*"}}, {E("map", {{"id", "*"}}, {E("renderer", {{"ref", "*"}}, {rule("\\*", "Plain")})})})}));
  // Well-formed XML with misplaced or incomplete elements: a map inside a map, a group and a
  // renderer without attributes, a rule with no "from", and a wildcard as the default group.
  put(dir, "errors.xml",
      techniqueMapsDocument({E("map", {{"id", "a"}}, {E("map", {{"id", "b"}}), E("group"), E("renderer"),
                                                      E("rule", {{"to", "x"}})}),
                             E("default_group", {{"id", "*"}})}));
  put(dir, "empty.xml", techniqueMapsDocument({}));
  // This text does not go through the document writer, so that its root element can be OTHER.
  put(dir, "other.xml", "<OTHER><map id=\"x\"/></OTHER>");
  return 0;
}
