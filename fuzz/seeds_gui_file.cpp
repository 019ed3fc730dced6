// Seed corpus for fuzz_gui_file: GUI files from the test-support writer.
#include <string>

#include "support/GuiFileWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

// Builds several GUI trees as nested lists and writes each as a separate XML file into the folder
// named by the first argument. An element is a type name, a list of attributes and a list of child
// elements. The trees share nothing, so one can be changed without touching the others. The early
// ones cover basic attributes and single widget families, and the last one is about depth alone.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  // An attribute is a type, a name and a value, and the value is text even for numbers, rectangles
  // and flags. The empty pairs of braces stand for no attributes or no children, as on the inner
  // gadget.
  const std::string tree = guiFile({{"staticText",
                                     {{"int", "Id", "3"},
                                      {"string", "Caption", "hello"},
                                      {"rect", "Rect", "1, 2, 30, 40"},
                                      {"enum", "HTextAlign", "center"},
                                      {"bool", "WordWrap", "true"}},
                                     {{"staticText", {{"int", "Id", "4"}}, {}}, {"gadget", {}, {}}}}});
  writeWholeFile(dir + "tree.xml", std::vector<unsigned char>(tree.begin(), tree.end()));
  // Edit boxes (multi-line with a carriage return and line feed, wrapped, a password
  // box cut by its maximum), an image, a fader and a modal screen holding a dialog.
  const std::string editing = guiFile(
      {{"editBox",
        {{"string", "Caption", "one\r\ntwo three four"},
         {"bool", "MultiLine", "true"},
         {"bool", "WordWrap", "true"},
         {"enum", "VTextAlign", "lowerRight"},
         {"rect", "Rect", "0, 0, 30, 60"}},
        {}},
       {"editBox",
        {{"string", "Caption", "secret"},
         {"bool", "PasswordBox", "true"},
         {"string", "PasswordChar", "#"},
         {"int", "MaxChars", "3"}},
        {}},
       {"image", {{"color", "Color", "ff102030"}, {"bool", "ScaleImage", "true"}}, {}},
       {"inOutFader", {{"color", "FullColor", "ff000000"}, {"color", "TransColor", "00000000"}}, {}},
       {"modalScreen", {}, {{"editBox", {{"int", "Id", "9"}}, {}}}}});
  // The password caption has six characters against a maximum of 3, so the limit matters. The two
  // fader colours differ only in their first two hex digits. The dialog inside the modal screen is
  // a plain edit box with just an id.
  writeWholeFile(dir + "editing.xml", std::vector<unsigned char>(editing.begin(), editing.end()));
  // Every widget kind the default factory makes, with the attributes each reads.
  const std::string widgets = guiFile(
      {{"button", {{"bool", "PushButton", "true"}, {"bool", "Pressed", "true"}, {"rect", "ImageRect", "0, 0, 4, 4"}}, {}},
       {"checkBox", {{"bool", "Checked", "true"}}, {}},
       {"scrollBar", {{"bool", "Horizontal", "true"}, {"int", "Max", "20"}, {"int", "Value", "50"}}, {}},
       {"listBox",
        {{"int", "ItemCount", "3"}, {"string", "text0", "a"}, {"string", "text1", "b"}, {"bool", "UseColText1", "true"},
         {"color", "ColText1", "ff102030"}},
        {}},
       {"window", {{"rect", "Rect", "10, 10, 120, 90"}}, {{"staticText", {}, {}}}},
       {"messageBox", {{"bool", "OkayButton", "true"}, {"bool", "NoButton", "true"}, {"string", "MessageText", "hi"}},
        {}},
       {"toolBar", {}, {{"button", {{"string", "Caption", "Save"}}, {}}}},
       {"spinBox",
        {{"string", "Caption", "4294967297.5"},
         {"float", "Min", "-2.5"},
         {"float", "Max", "40"},
         {"float", "Step", "0.5"},
         {"int", "DecimalPlaces", "2"}},
        {}},
       {"spinBox", {{"float", "Min", "5"}, {"float", "Max", "1"}, {"int", "DecimalPlaces", "120"}}, {}}});
  // Several values here disagree on purpose with their limits: the scroll bar asks for 50 with a
  // maximum of 20, the list box announces three items but gives text for two, and the last spin
  // box has a minimum of 5 above its maximum of 1. The caption 4294967297.5 is 2^32 + 1.5, too
  // large for a 32-bit integer and not exact in a 32-bit float.
  writeWholeFile(dir + "widgets.xml", std::vector<unsigned char>(widgets.begin(), widgets.end()));
  // Combo boxes, menus with sub-menus linked to their items, tab controls with numbered
  // pages and a mesh viewer.
  const std::string choosing = guiFile(
      {{"comboBox",
        {{"int", "ItemCount", "2"}, {"string", "Item0Text", "a"}, {"string", "Item1Text", "b"}, {"int", "Selected", "1"},
         {"enum", "HTextAlign", "center"}},
        {}},
       {"menu",
        {{"int", "ItemCount", "2"}, {"bool", "IsSeparator0", "false"}, {"string", "Text0", "File"},
         {"int", "CommandID0", "1"}, {"bool", "Enabled0", "true"}, {"bool", "IsSeparator1", "true"}},
        {{"contextMenu",
          {{"int", "ParentItem", "0"}, {"int", "ItemCount", "1"}, {"bool", "IsSeparator0", "false"},
           {"string", "Text0", "Quit"}, {"bool", "Checked0", "true"}},
          {}}}},
       {"contextMenu", {{"position", "Position", "5, 5"}, {"int", "ItemCount", "1"}, {"bool", "IsSeparator0", "true"}},
        {}},
       {"tabControl",
        {{"int", "TabHeight", "20"}, {"bool", "Border", "true"}, {"enum", "TabVerticalAlignment", "lowerRight"}},
        {{"tab", {{"int", "TabNumber", "3"}, {"bool", "Visible", "true"}}, {}},
         {"tab", {{"int", "TabNumber", "0"}, {"string", "Caption", "first"}}, {}}}},
       {"meshViewer", {{"rect", "Rect", "0, 0, 20, 20"}}, {}}});
  // Items are numbered from 0, so Selected 1 is the second and last combo entry. ParentItem 0 ties
  // the sub-menu to the File item, and the menu's other item is a separator with no text. The tabs
  // carry numbers 3 and 0 in that order, so file order and page number differ and 1 and 2 are left
  // out.
  writeWholeFile(dir + "choosing.xml", std::vector<unsigned char>(choosing.begin(), choosing.end()));
  // A table with two columns and two rows, one cell broken at a line feed.
  const std::string table = guiFile(
      {{"table",
        {{"int", "ColumnCount", "2"}, {"string", "Column0name", "Name"}, {"int", "Column0width", "60"},
         {"enum", "Column0OrderingMode", "ascend_descend"}, {"string", "Column1name", "Size"},
         {"int", "Column1width", "3"}, {"int", "RowCount", "2"}, {"string", "Row0cell0text", "b"},
         {"string", "Row0cell1text", "12345\n67890"}, {"string", "Row1cell0text", "a"},
         {"string", "Row1cell1text", "wide text"}, {"int", "CellWidthPadding", "5"},
         {"int", "CellHeightPadding", "2"}, {"enum", "CurrentOrdering", "ascending"}, {"int", "DrawFlags", "7"}},
        {}}});
  // The counts must match the numbered names: two columns and two rows need the four cell texts
  // from Row0cell0 to Row1cell1. The first column holds b before a although the ordering is
  // ascending. Column 1 is 3 wide, less than its cell padding of 5.
  writeWholeFile(dir + "table.xml", std::vector<unsigned char>(table.begin(), table.end()));
  // Both dialogs (each behind its modal screen), one moved and one titled.
  const std::string dialogs = guiFile(
      {{"fileOpenDialog", {{"rect", "Rect", "5, 5, 300, 200"}, {"string", "Caption", "Open"}}, {}},
       {"colorSelectDialog", {{"string", "Caption", "Colour"}, {"bool", "Enabled", "false"}}, {}}});
  writeWholeFile(dir + "dialogs.xml", std::vector<unsigned char>(dialogs.begin(), dialogs.end()));
  // Three hundred levels of one element make depth the thing under test; a reader that recurses
  // per level needs stack for them all.
  const std::string deep = nestedGuiFile("staticText", 300);
  writeWholeFile(dir + "deep.xml", std::vector<unsigned char>(deep.begin(), deep.end()));
  return 0;
}
