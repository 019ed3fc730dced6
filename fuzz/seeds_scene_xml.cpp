// Seed corpus for fuzz_scene_xml: the sample scene as saved, an 8-bit document with every
// element kind, and one nesting node elements past the depth limit.
#include <string>

#include "support/TempDataFolder.h"
#include "support/scene/SampleScene.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  writeWholeFile(dir + "sample.xml", sampleSceneXml());
  // Known and unknown names are mixed on purpose: "gadget" is no scene element, and "nonesuch" is
  // an odd node type with an ordinary node inside it. The mesh node has an empty mesh name, and
  // the camera node has no attributes or children.
  const std::string mixed =
      "<?xml version=\"1.0\"?>\n<strova_scene><attributes><string name=\"Name\" value=\"s\"/></attributes>"
      "<gadget/><node type=\"empty\"><attributes><vector3d name=\"Position\" value=\"1, 2, 3\"/></attributes>"
      "<materials><attributes/></materials><animators><attributes><string name=\"Type\" value=\"rotation\"/>"
      "</attributes></animators><userData><attributes/></userData><node type=\"mesh\"><attributes>"
      "<string name=\"Mesh\" value=\"\"/></attributes></node><node type=\"camera\"/></node>"
      "<node type=\"nonesuch\"><node type=\"empty\"/></node></strova_scene>\n";
  writeWholeFile(dir + "mixed.xml", std::vector<unsigned char>(mixed.begin(), mixed.end()));
  std::string deep = "<strova_scene>";
  // Every one of the 300 opening tags gets its closing tag, so the document is well formed and its
  // depth alone is unusual.
  for (int i = 0; i < 300; ++i) deep += "<node type=\"empty\">";
  for (int i = 0; i < 300; ++i) deep += "</node>";
  deep += "</strova_scene>";
  // The text is copied one byte per character, without a terminating null.
  writeWholeFile(dir + "deep.xml", std::vector<unsigned char>(deep.begin(), deep.end()));
  return 0;
}
