// The environment's fonts and sprite banks, and the built-in font.
#include <cstring>

#include "gui/BuiltInFont.h"
#include "gui/CGUIEnvironment.h"
#include "gui/CGUIFont.h"
#include "gui/CGUISpriteBank.h"
#include "gui/dataFolderNames.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace gui {

namespace {

// Builds the key under which resources are cached. Only A to Z change, so "Font.PNG" and
// "font.png" share an entry while bytes outside that range stay as they are. Null gives an empty
// key.
core::stringc lowerCased(const char* name) {
  core::stringc key = name ? name : "";
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace

// Has to run before any other font is added, because getBuiltInFont returns the first entry of
// Fonts.
void CGUIEnvironment::loadBuiltInFont() {
  const bool forced = Driver && (Driver->getOptions() & video::IVideoDriver::EVDO_FORCE_COMMIT_TEXTURES);
  // Switched off for this load only. Success and failure both run on to the end of the method,
  // where the option is set again if it was on before.
  if (forced) Driver->setOption(video::IVideoDriver::EVDO_FORCE_COMMIT_TEXTURES, false);
  io::IReadFile* file =
      FileSystem ? FileSystem->createMemoryReadFile(BuiltInFontData, BuiltInFontDataSize, "#DefaultFont", false) : nullptr;
  CGUIFont* font = new CGUIFont(this, "#DefaultFont");
  if (file && font->load(file)) {
    // The list takes over the reference from new; the failure branch drops it instead.
    Fonts.push_back(SFont{"#DefaultFont", font});
  } else {
    os::Printer::log("Error: Could not load built-in Font. Did you compile without the BMP loader?", ELOG_ERROR);
    font->drop();
  }
  if (file) file->drop();
  if (forced) Driver->setOption(video::IVideoDriver::EVDO_FORCE_COMMIT_TEXTURES, true);
}

IGUIFont* CGUIEnvironment::getBuiltInFont() const { return Fonts.empty() ? nullptr : Fonts[0].Font; }

// Looks in the cache, then tries the file as an XML font description, and finally hands the file
// itself to CGUIFont. A failure is not cached, so a later call with the same name tries again.
IGUIFont* CGUIEnvironment::getFont(const char* fileName) {
  const core::stringc key = lowerCased(fileName);
  for (const SFont& f : Fonts)
    if (f.Name == key) return f.Font;
  if (!FileSystem || !fileName || !checkDataFolderName(fileName)) return nullptr;
  if (!FileSystem->existFile(fileName)) {
    os::Printer::log("Could not load font because the file does not exist", key.c_str(), ELOG_ERROR);
    return nullptr;
  }

  IGUIFont* loaded = nullptr;
  if (io::IXMLReader* xml = FileSystem->createXMLReader(fileName)) {
    core::stringw type;
    bool found = false;
    while (xml->read()) {
      if (xml->getNodeType() == io::EXNT_ELEMENT && std::wcscmp(xml->getNodeName(), L"font") == 0) {
        type = xml->getAttributeValueSafe(L"type");
        found = true;
        break;
      }
    }
    if (found) {
      // Steps from the "font" start tag to what follows it, since the font loader continues from
      // the reader's position.
      xml->read();
      if (type == L"bitmap") {
        CGUIFont* font = new CGUIFont(this, fileName);
        // Texture names in the description are relative to the description's folder.
        const core::stringc previous = FileSystem->getWorkingDirectory();
        FileSystem->changeWorkingDirectoryTo(FileSystem->getFileDir(key).c_str());
        const bool ok = font->load(xml);
        // Restored before the result is looked at, so a failed load does not leave later relative
        // paths resolving against the font's folder.
        FileSystem->changeWorkingDirectoryTo(previous.c_str());
        if (ok)
          loaded = font;
        else
          font->drop();
      } else if (type == L"vector") {
        os::Printer::log("Unable to load font, XML vector fonts are not supported yet", key.c_str(), ELOG_ERROR);
      }
    }
    xml->drop();
  }
  // Reached when there was no XML reader or no "font" tag, and also when the description was of
  // another type or failed to load.
  if (!loaded) {
    CGUIFont* font = new CGUIFont(this, key.c_str());
    if (!font->load(key.c_str())) {
      font->drop();
      return nullptr;
    }
    loaded = font;
  }
  Fonts.push_back(SFont{key, loaded});
  return loaded;
}

IGUISpriteBank* CGUIEnvironment::getSpriteBank(const char* fileName) {
  const core::stringc key = lowerCased(fileName);
  for (const SSpriteBank& b : Banks)
    if (b.Name == key) return b.Bank;
  if (FileSystem && !FileSystem->existFile(key.c_str()))
    os::Printer::log("Could not load sprite bank because the file does not exist", fileName ? fileName : "",
                     ELOG_ERROR);
  return nullptr;
}

// A name already in use gives null and leaves the existing bank untouched: the first call with
// "icons" returns a bank, the second null. The list keeps the creation reference, so the caller
// gets a borrowed pointer.
IGUISpriteBank* CGUIEnvironment::addEmptySpriteBank(const char* name) {
  const core::stringc key = name ? name : "";
  for (const SSpriteBank& b : Banks)
    if (b.Name == key) return nullptr;
  IGUISpriteBank* bank = new CGUISpriteBank(this);
  Banks.push_back(SSpriteBank{key, bank});
  return bank;
}

}  // namespace gui
}  // namespace strova
