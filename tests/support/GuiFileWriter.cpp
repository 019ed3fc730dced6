/*
 * Builds the XML text by plain concatenation, without escaping, so names and values must already
 * be valid inside a quoted attribute.
 */
#include "GuiFileWriter.h"

namespace kestrtest {

namespace {

// Calls itself for the children, after the element's own attribute block is closed.
void writeElement(std::string& out, const SGuiElement& e) {
  out += "<element type=\"" + e.type + "\">\n<attributes>\n";
  for (const SGuiAttribute& a : e.attributes) out += "<" + a.type + " name=\"" + a.name + "\" value=\"" + a.value + "\" />\n";
  out += "</attributes>\n";
  for (const SGuiElement& c : e.children) writeElement(out, c);
  out += "</element>\n";
}

}  // namespace

std::string guiFile(const std::vector<SGuiElement>& elements) {
  std::string out = "<?xml version=\"1.0\"?>\n";
  for (const SGuiElement& e : elements) writeElement(out, e);
  return out;
}

// Loops instead of recursing, so a great depth uses no call stack here; depth 0 leaves only the
// declaration.
std::string nestedGuiFile(const std::string& type, int depth) {
  std::string out = "<?xml version=\"1.0\"?>\n";
  for (int i = 0; i < depth; ++i) out += "<element type=\"" + type + "\"><attributes></attributes>\n";
  for (int i = 0; i < depth; ++i) out += "</element>\n";
  return out;
}

}  // namespace kestrtest
