// Saving the scene tree as an XML document and loading such documents back.
#include <cwchar>

#include "io/CXMLAttributesReader.h"
#include "io/CXMLAttributesWriter.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "os/Printer.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/ISceneUserDataSerializer.h"

namespace strova {
namespace scene {

namespace {

const wchar_t* const AttributesElement = L"attributes";
const wchar_t* const MaterialsElement = L"materials";
const wchar_t* const AnimatorsElement = L"animators";
const wchar_t* const UserDataElement = L"userData";

bool named(io::IXMLReader* reader, const wchar_t* name) {
  const wchar_t* current = reader->getNodeName();
  return current && std::wcscmp(current, name) == 0;
}

bool isOpening(io::IXMLReader* reader, const wchar_t* name) {
  return reader->getNodeType() == io::EXNT_ELEMENT && named(reader, name);
}

bool isClosing(io::IXMLReader* reader, const wchar_t* name) {
  return reader->getNodeType() == io::EXNT_ELEMENT_END && named(reader, name);
}

// Type names are 8-bit: widened and narrowed character by character.
core::stringw widen(const char* text) {
  core::stringw out;
  // The cast through unsigned char prevents sign extension where char is signed: byte 0xE9 becomes
  // 0x00E9. A null text gives an empty string.
  for (; text && *text; ++text) out += static_cast<wchar_t>(static_cast<unsigned char>(*text));
  return out;
}

core::stringc narrow(const wchar_t* text) {
  core::stringc out;
  // Keeps the low 8 bits, which undoes widen exactly; anything above them is cut, so 0x0141 comes
  // out as 0x41. A null text gives an empty string.
  for (; text && *text; ++text) out += static_cast<char>(*text & 0xff);
  return out;
}

void writeAttributes(io::IXMLWriter* writer, io::IAttributes* attributes) {
  io::CXMLAttributesWriter attributesWriter(writer, false, AttributesElement);
  attributesWriter.write(attributes);
}

}  // namespace

bool CSceneManager::saveScene(const char* fileName, ISceneUserDataSerializer* serializer) {
  if (!FileSystem || !fileName) return false;
  io::IWriteFile* file = FileSystem->createAndWriteFile(fileName, false);
  if (!file) return false;
  const bool saved = saveScene(file, serializer);
  file->drop();
  return saved;
}

bool CSceneManager::saveScene(io::IWriteFile* file, ISceneUserDataSerializer* serializer) {
  if (!file || !FileSystem) return false;
  io::IXMLWriter* writer = FileSystem->createXMLWriter(file);
  if (!writer) return false;
  writer->writeXMLHeader();
  writeSceneNode(writer, Root, serializer);
  writer->drop();
  return true;
}

// Writes one element per node, depth first: attributes, materials, animators, user data, children,
// then the closing tag. A debug object is left out together with everything below it.
void CSceneManager::writeSceneNode(io::IXMLWriter* writer, const ISceneNode* node,
                                   ISceneUserDataSerializer* serializer) {
  if (!writer || !node || node->isDebugObject()) return;

  const wchar_t* elementName;
  // The root carries no type, because readSceneNode maps the scene element to the Root that
  // already exists instead of asking a factory for a node.
  if (node == Root) {
    elementName = XMLSceneName.c_str();
    writer->writeElement(elementName, false);
  } else {
    // Points into a member string, not a local one, since the pointer is used again for the
    // closing tag after all children are written.
    elementName = XMLNodeName.c_str();
    const core::stringw type = widen(getSceneNodeTypeName(node->getType()));
    writer->writeElement(elementName, false, XMLTypeName.c_str(), type.c_str());
  }
  writer->writeLineBreak();
  writer->writeLineBreak();

  io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
  node->serializeAttributes(attributes, nullptr);
  if (attributes->getAttributeCount() != 0) {
    writeAttributes(writer, attributes);
    writer->writeLineBreak();
  }

  if (node->getMaterialCount() != 0 && Driver) {
    writer->writeElement(MaterialsElement);
    writer->writeLineBreak();
    writer->writeClosingTag(MaterialsElement);
    writer->writeLineBreak();
  }

  if (!node->getAnimators().empty()) {
    writer->writeElement(AnimatorsElement);
    writer->writeLineBreak();
    for (const ISceneNodeAnimator* animator : node->getAnimators()) {
      attributes->clear();
      const char* type = getAnimatorTypeName(animator->getType());
      // Stored under the key by which readAnimators picks a factory; an animator type without a
      // name is saved as an empty string.
      attributes->addString("Type", type ? type : "", false);
      animator->serializeAttributes(attributes, nullptr);
      writeAttributes(writer, attributes);
    }
    writer->writeClosingTag(AnimatorsElement);
    writer->writeLineBreak();
  }

  if (serializer) {
    // A null result means no user data and writes no element. A returned set is released below, so
    // createUserData must hand over a reference.
    if (io::IAttributes* userData = serializer->createUserData(node)) {
      writer->writeLineBreak();
      writer->writeElement(UserDataElement);
      writer->writeLineBreak();
      writeAttributes(writer, userData);
      writer->writeClosingTag(UserDataElement);
      writer->writeLineBreak();
      writer->writeLineBreak();
      userData->drop();
    }
  }

  // Children come last so that on loading a parent has its own attributes before any child is
  // created under it.
  for (const ISceneNode* child : node->getChildren()) writeSceneNode(writer, child, serializer);

  attributes->drop();
  writer->writeClosingTag(elementName);
  writer->writeLineBreak();
  writer->writeLineBreak();
}

bool CSceneManager::loadScene(const char* fileName, ISceneUserDataSerializer* serializer) {
  io::IReadFile* file = FileSystem && fileName ? FileSystem->createAndOpenFile(fileName) : nullptr;
  if (!file) {
    os::Printer::log("Unable to open scene file", fileName ? fileName : "", ELOG_ERROR);
    return false;
  }
  const bool loaded = loadScene(file, serializer);
  file->drop();
  return loaded;
}

// Adds to the present tree: nothing here clears Root first. Each turn of the loop hands the
// current item to readSceneNode, which reads on from there. If something precedes the scene
// element, that call meets the element in its own loop and recurses into it.
bool CSceneManager::loadScene(io::IReadFile* file, ISceneUserDataSerializer* serializer) {
  if (!file) {
    os::Printer::logf(ELOG_ERROR, "Unable to open scene file");
    return false;
  }
  io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
  if (!reader) {
    os::Printer::log("Scene is not a valid XML file", file->getFileName().c_str(), ELOG_ERROR);
    return false;
  }
  // The XML reader takes any bytes: a document in which it finds no element at all is
  // no XML document.
  XMLElementSeen = false;
  while (reader->read()) {
    if (reader->getNodeType() == io::EXNT_ELEMENT) XMLElementSeen = true;
    readSceneNode(reader, nullptr, serializer, 0);
  }
  reader->drop();
  if (!XMLElementSeen) {
    os::Printer::log("Scene is not a valid XML file", file->getFileName().c_str(), ELOG_ERROR);
    return false;
  }
  return true;
}

// For a node or scene element, reads up to and including its closing tag, or to the end of the
// input. The contents are read even when no node results, which keeps the reader in step with the
// nesting.
void CSceneManager::readSceneNode(io::IXMLReader* reader, ISceneNode* parent, ISceneUserDataSerializer* serializer,
                                  int depth) {
  if (!reader) return;

  // Node elements open around what this call reads: the enclosing ones and its own.
  const bool onNodeElement = isOpening(reader, XMLNodeName.c_str()) || isOpening(reader, XMLSceneName.c_str());
  // A scene element read at depth 0 gets level 1; a node directly inside it is then read at depth
  // 1 and gets level 2.
  const int level = depth + (onNodeElement ? 1 : 0);

  ISceneNode* node = nullptr;
  if (parent) {
    if (isOpening(reader, XMLNodeName.c_str())) {
      const core::stringc type = narrow(reader->getAttributeValue(XMLTypeName.c_str()));
      // Factories are asked from the last in the list to the first, and the first to return a node
      // wins, so a later entry can take over a type from an earlier one.
      for (auto it = NodeFactories.rbegin(); it != NodeFactories.rend() && !node; ++it)
        node = (*it)->addSceneNode(type.c_str(), parent);
      // The content of such a node is still read, but its child nodes get a null parent and so are
      // not created either.
      if (!node) os::Printer::log("Could not create scene node of unknown type", type.c_str(), ELOG_INFORMATION);
    }
  } else if (isOpening(reader, XMLSceneName.c_str())) {
    node = Root;
  }

  while (reader->read()) {
    const io::E_XML_NODE_TYPE type = reader->getNodeType();
    if (type == io::EXNT_ELEMENT_END) {
      // Nested node elements have their closing tags consumed by the recursive call or the
      // skipping loop, so the one met here belongs to this element.
      if (named(reader, XMLNodeName.c_str()) || named(reader, XMLSceneName.c_str())) break;
      continue;
    }
    if (type != io::EXNT_ELEMENT) continue;
    XMLElementSeen = true;

    if (named(reader, AttributesElement)) {
      io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
      io::CXMLAttributesReader attributesReader(reader, true, AttributesElement);
      attributesReader.read(attributes);
      if (node) node->deserializeAttributes(attributes, nullptr);
      attributes->drop();
    } else if (named(reader, MaterialsElement)) {
      readMaterials(reader, node);
    } else if (named(reader, AnimatorsElement)) {
      readAnimators(reader, node);
    } else if (named(reader, UserDataElement)) {
      readUserData(reader, node, serializer);
    } else if (named(reader, XMLNodeName.c_str()) || named(reader, XMLSceneName.c_str())) {
      if (level < MaxSceneFileDepth) {
        readSceneNode(reader, node, serializer, level);
        continue;
      }
      // Too deep to follow by recursion: the element and everything in it are passed over,
      // counting the node elements that open and close inside it.
      os::Printer::log("Skipped a scene node nested too deeply in strova scene file",
                       narrow(reader->getNodeName()).c_str(), ELOG_WARNING);
      // Starts at 1 for the element the reader stands on. A skipped node holding one other node
      // takes the count through 1, 2, 1, 0, and the loop ends on the outer closing tag, or earlier
      // if the input runs out.
      int open = 1;
      while (open > 0 && reader->read()) {
        const bool nodeElement = named(reader, XMLNodeName.c_str()) || named(reader, XMLSceneName.c_str());
        if (!nodeElement) continue;
        if (reader->getNodeType() == io::EXNT_ELEMENT) ++open;
        if (reader->getNodeType() == io::EXNT_ELEMENT_END) --open;
      }
    } else {
      // Only the tag itself is passed over; elements inside it are handled by this same loop as if
      // they stood directly in the node.
      os::Printer::log("Found unknown element in strova scene file", narrow(reader->getNodeName()).c_str(),
                       ELOG_INFORMATION);
    }
  }

  // Comes after the whole element is read, so a serializer gets a node's user data before this
  // call, and hears of child nodes before their parent.
  if (node && serializer) serializer->onCreateNode(node);
}

void CSceneManager::readMaterials(io::IXMLReader* reader, ISceneNode*) {
  while (reader->read()) {
    if (isClosing(reader, MaterialsElement)) break;
    if (!isOpening(reader, AttributesElement)) continue;
    // Material data is read past and changes nothing.
    io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
    io::CXMLAttributesReader attributesReader(reader, true, AttributesElement);
    attributesReader.read(attributes);
    attributes->drop();
  }
}

void CSceneManager::readAnimators(io::IXMLReader* reader, ISceneNode* node) {
  while (reader->read()) {
    if (isClosing(reader, AnimatorsElement)) break;
    if (!isOpening(reader, AttributesElement)) continue;
    io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
    io::CXMLAttributesReader attributesReader(reader, true, AttributesElement);
    attributesReader.read(attributes);
    if (node) {
      const core::stringc type = attributes->getString("Type");
      // Goes first to last, the reverse of the node factories; the first to return an animator
      // ends the search. If none does, the entry is passed over without a message.
      for (ISceneNodeAnimatorFactory* factory : AnimatorFactories) {
        ISceneNodeAnimator* animator = factory->createSceneNodeAnimator(type.c_str(), node);
        if (!animator) continue;
        animator->deserializeAttributes(attributes, nullptr);
        animator->drop();  // the node keeps its own reference
        break;
      }
    }
    attributes->drop();
  }
}

void CSceneManager::readUserData(io::IXMLReader* reader, ISceneNode* node, ISceneUserDataSerializer* serializer) {
  while (reader->read()) {
    if (isClosing(reader, UserDataElement)) break;
    if (!isOpening(reader, AttributesElement)) continue;
    io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
    io::CXMLAttributesReader attributesReader(reader, true, AttributesElement);
    attributesReader.read(attributes);
    // Called once for each attributes element found. This function gives up its reference to the
    // set right after the call.
    if (node && serializer) serializer->onReadUserData(node, attributes);
    attributes->drop();
  }
}

}  // namespace scene
}  // namespace strova
