// GUI files: the tree as XML, each element an "element" with its type name, its attribute
// block and its children; the document element "strova_gui" holds the environment's.
#include <cstring>

#include "gui/CGUIEnvironment.h"
#include "gui/dataFolderNames.h"
#include "io/CXMLAttributesReader.h"
#include "io/CXMLAttributesWriter.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"

namespace strova {
namespace gui {

namespace {

// The step through unsigned char keeps bytes above 127 positive: 0xE9 becomes character 0x00E9,
// where a signed char would be sign-extended to a huge value. Null gives an empty text.
core::stringw widen(const char* text) {
  core::stringw out;
  for (const char* p = text ? text : ""; *p; ++p) out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  return out;
}

// Keeps the low byte of each character, so it reverses widen for values up to 0xFF; 0x0416 would
// shrink to 0x16. A missing attribute, read as null, gives an empty text.
core::stringc narrow(const wchar_t* text) {
  core::stringc out;
  for (const wchar_t* p = text ? text : L""; *p; ++p) out += static_cast<char>(*p);
  return out;
}

// Moves the reader past the end of the element it stands on.
void skipElement(io::IXMLReader* reader) {
  // Counts the elements still open, starting with the one the reader stands on. With one child
  // inside, the count runs 1, 2, 1, 0. The loop also ends when the input does, so a truncated file
  // cannot hold it.
  int open = 1;
  while (open && reader->read()) {
    if (reader->getNodeType() == io::EXNT_ELEMENT) ++open;
    if (reader->getNodeType() == io::EXNT_ELEMENT_END) --open;
  }
}

}  // namespace

bool CGUIEnvironment::saveGUI(const char* fileName, IGUIElement* start) {
  io::IWriteFile* file = FileSystem ? FileSystem->createAndWriteFile(fileName, false) : nullptr;
  if (!file) return false;
  const bool ok = saveGUI(file, start);
  file->drop();
  return ok;
}

// A null start saves from the environment, and only then does the strova_gui document element
// appear; any other start makes an "element" the outermost tag. The file stays the caller's to
// drop.
bool CGUIEnvironment::saveGUI(io::IWriteFile* file, IGUIElement* start) {
  if (!file || !FileSystem) return false;
  io::IXMLWriter* writer = FileSystem->createXMLWriter(file);
  if (!writer) return false;
  writer->writeXMLHeader();
  writeGUIElement(writer, start ? start : this);
  writer->drop();
  return true;
}

bool CGUIEnvironment::loadGUI(const char* fileName, IGUIElement* parent) {
  // The name has to pass checkDataFolderName before anything is opened. A refused name, a failed
  // open and an absent file system all end in the same log line and false.
  io::IReadFile* file = FileSystem && checkDataFolderName(fileName) ? FileSystem->createAndOpenFile(fileName) : nullptr;
  if (!file) {
    os::Printer::log("Unable to open gui file", fileName ? fileName : "", ELOG_ERROR);
    return false;
  }
  const bool ok = loadGUI(file, parent);
  file->drop();
  return ok;
}

// True means the file could be read as XML. Element types that cannot be created are logged on the
// way and do not change the result.
bool CGUIEnvironment::loadGUI(io::IReadFile* file, IGUIElement* parent) {
  if (!file) {
    os::Printer::log("Unable to open GUI file", ELOG_ERROR);
    return false;
  }
  io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
  if (!reader) {
    os::Printer::log("GUI is not a valid XML file", file->getFileName().c_str(), ELOG_ERROR);
    return false;
  }
  while (reader->read()) readGUIElement(reader, parent, 0);
  reader->drop();
  return true;
}

// Writes an element's attributes first, then its children by recursion, then the closing tag, so
// the nesting of the tags mirrors the tree.
void CGUIEnvironment::writeGUIElement(io::IXMLWriter* writer, IGUIElement* element) {
  if (!writer || !element || !FileSystem) return;
  io::IAttributes* attributes = FileSystem->createEmptyAttributes(nullptr);
  element->serializeAttributes(attributes, nullptr);
  // An element without attributes gets no tag of its own. Its children are still written and so
  // end up directly inside the nearest ancestor that has one.
  const bool hasBlock = attributes->getAttributeCount() != 0;
  const wchar_t* name = nullptr;
  if (hasBlock) {
    if (element == this) {
      name = L"strova_gui";
      writer->writeElement(name, false);
    } else {
      name = L"element";
      const core::stringw type = widen(element->getTypeName());
      writer->writeElement(name, false, L"type", type.c_str());
    }
    writer->writeLineBreak();
    writer->writeLineBreak();
    io::CXMLAttributesWriter attributeWriter(writer, false, nullptr);
    attributeWriter.write(attributes);
    writer->writeLineBreak();
  }
  // Sub-elements are left out because their owner builds them itself, as the file dialog does with
  // its list box; saving them would give two of each after loading.
  for (IGUIElement* child : element->getChildren())
    if (!child->isSubElement()) writeGUIElement(writer, child);
  if (hasBlock) {
    writer->writeClosingTag(name);
    writer->writeLineBreak();
    writer->writeLineBreak();
  }
  attributes->drop();
}

void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* parent) { readGUIElement(reader, parent, 0); }

// Handles the node the reader stands on and, for an element, reads on through its end tag. The
// depth starts at 0 and grows by one with each nested call.
void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* parent, int depth) {
  if (!reader) return;
  const io::E_XML_NODE_TYPE nodeType = reader->getNodeType();
  if (nodeType == io::EXNT_NONE || nodeType == io::EXNT_ELEMENT_END || nodeType == io::EXNT_UNKNOWN) return;

  const wchar_t* nodeName = reader->getNodeName();
  const bool isRoot = !parent && std::wcscmp(nodeName, L"strova_gui") == 0;
  const bool isElement = std::wcscmp(nodeName, L"element") == 0;
  if ((isRoot || isElement) && nodeType == io::EXNT_ELEMENT && depth > MaxFileDepth) {
    // Each level is one call: a file nesting deeper than this would exhaust the stack.
    os::Printer::log("GUI file nests elements too deep, skipped the deeper ones", ELOG_ERROR);
    // Leaves the reader at the end of the skipped element, so the caller's loop goes on with the
    // next sibling. Depth MaxFileDepth is still read; the first level skipped is MaxFileDepth + 1.
    skipElement(reader);
    return;
  }

  IGUIElement* element = nullptr;
  if (isRoot) {
    element = this;
  } else if (isElement) {
    const core::stringc type = narrow(reader->getAttributeValue(L"type"));
    element = addGUIElement(type.c_str(), parent);
    if (!element) os::Printer::log("Could not create GUI element of unknown type", type.c_str(), ELOG_INFORMATION);
  }
  // An empty element tag has nothing inside: the reader reports its end next.
  while (reader->read()) {
    const io::E_XML_NODE_TYPE type = reader->getNodeType();
    const wchar_t* name = reader->getNodeName();
    if (type == io::EXNT_ELEMENT) {
      if (std::wcscmp(name, L"attributes") == 0) {
        // The block is read even when no element was created, which moves the reader past it; the
        // values are then simply discarded.
        io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
        io::CXMLAttributesReader attributeReader(reader, true, nullptr);
        attributeReader.read(attributes);
        if (element) element->deserializeAttributes(attributes, nullptr);
        attributes->drop();
      } else if (std::wcscmp(name, L"element") == 0 || std::wcscmp(name, L"strova_gui") == 0) {
        // The nested call consumes that element's end tag, so the end tags seen by this loop close
        // the element of this call.
        readGUIElement(reader, element, depth + 1);
      } else {
        // Only the tag itself is passed over: the loop goes on into its content, and an "element"
        // found there is attached to the current element.
        os::Printer::log("Found unknown element in strova GUI file", narrow(name).c_str(), ELOG_INFORMATION);
      }
    } else if (type == io::EXNT_ELEMENT_END &&
               (std::wcscmp(name, L"element") == 0 || std::wcscmp(name, L"strova_gui") == 0)) {
      return;
    }
  }
}

}  // namespace gui
}  // namespace strova
