// Seed corpus for fuzz_gui_file: GUI files from the test-support writer.
#include <string>

#include "support/GuiFileWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const std::string tree = guiFile({{"staticText",
                                     {{"int", "Id", "3"},
                                      {"string", "Caption", "hello"},
                                      {"rect", "Rect", "1, 2, 30, 40"},
                                      {"enum", "HTextAlign", "center"},
                                      {"bool", "WordWrap", "true"}},
                                     {{"staticText", {{"int", "Id", "4"}}, {}}, {"gadget", {}, {}}}}});
  writeWholeFile(dir + "tree.xml", std::vector<unsigned char>(tree.begin(), tree.end()));
  const std::string deep = nestedGuiFile("staticText", 300);
  writeWholeFile(dir + "deep.xml", std::vector<unsigned char>(deep.begin(), deep.end()));
  return 0;
}
