// The environment's TrueType faces and fonts, by lower-cased file name and size.
#include "gui/CGUIEnvironment.h"
#include "gui/CGUITTFont.h"
#include "gui/dataFolderNames.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"

namespace strova {
namespace gui {

namespace {

core::stringc lowerCased(const char* name) {
  core::stringc key = name ? name : "";
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace

// Works on two caches: faces by name, and fonts by name and size. Asking for one name at sizes 12
// and 16 loads one face and makes two fonts from it. A passed file is read only if its face is not
// cached yet.
IGUIFont* CGUIEnvironment::getTTFont(const core::stringc& key, io::IReadFile* file, unsigned int size) {
  CGUITTFace* face = nullptr;
  for (const STTFace& f : TTFaces)
    if (f.Name == key) face = f.Face;
  if (!face) {
    face = new CGUITTFace();
    // A face named by file is read through the file system, like every file of the data
    // folder; the face keeps the open file.
    bool loaded = false;
    if (file) {
      loaded = face->load(file);
    } else if (FileSystem && checkDataFolderName(key.c_str())) {
      if (io::IReadFile* opened = FileSystem->createAndOpenFile(key.c_str())) {
        loaded = face->load(opened);
        // Drops only this method's reference, whether or not the load succeeded.
        opened->drop();
      }
    }
    if (!loaded) {
      face->drop();
      return nullptr;
    }
    TTFaces.push_back(STTFace{key, face});
  }
  const STTFont wanted{key, size, nullptr};
  // Equality is expressed through the ordering: two entries match when neither sorts before the
  // other. The key carries a null font because only name and size are known here.
  for (const STTFont& f : TTFonts)
    if (!(f < wanted) && !(wanted < f)) return f.Font;
  CGUITTFont* font = new CGUITTFont(Driver);
  if (!font->attach(face, size, 0, video::SColor(0))) {
    font->drop();
    return nullptr;
  }
  TTFonts.push_back(STTFont{key, size, font});
  return font;
}

IGUIFont* CGUIEnvironment::getTTFont(const char* fileName, unsigned int size) {
  return getTTFont(lowerCased(fileName), nullptr, size);
}

// The file's own name forms the key, so a face loaded from an open file is found again by that
// name.
IGUIFont* CGUIEnvironment::getTTFont(io::IReadFile* file, unsigned int size) {
  if (!file) return nullptr;
  return getTTFont(lowerCased(file->getFileName().c_str()), file, size);
}

bool CGUIEnvironment::removeTTFont(const core::stringc& key, unsigned int size) {
  bool haveFace = false;
  for (const STTFace& f : TTFaces) haveFace = haveFace || f.Name == key;
  if (!haveFace) return false;
  const STTFont wanted{key, size, nullptr};
  for (auto it = TTFonts.begin(); it != TTFonts.end(); ++it) {
    if (!(*it < wanted) && !(wanted < *it)) {
      // The font has to be dropped before erase, which destroys the entry and invalidates the
      // iterator; the loop is left right afterwards for the same reason.
      it->Font->drop();
      TTFonts.erase(it);
      // Must follow the erase, or the entry just removed would still count as a user of the face.
      // With sizes 12 and 16 loaded, removing 12 keeps the face and removing 16 then releases it.
      removeTTFontFace(key);
      return true;
    }
  }
  return false;
}

bool CGUIEnvironment::removeTTFont(const char* fileName, unsigned int size) {
  return removeTTFont(lowerCased(fileName), size);
}

bool CGUIEnvironment::removeTTFont(io::IReadFile* file, unsigned int size) {
  return file && removeTTFont(lowerCased(file->getFileName().c_str()), size);
}

// Refuses while a font of this name remains in TTFonts, whatever its size. False therefore means
// either that the face is in use or that it was not loaded.
bool CGUIEnvironment::removeTTFontFace(const core::stringc& key) {
  for (const STTFont& f : TTFonts)
    if (f.Name == key) return false;
  for (auto it = TTFaces.begin(); it != TTFaces.end(); ++it) {
    if (it->Name == key) {
      it->Face->drop();
      TTFaces.erase(it);
      return true;
    }
  }
  return false;
}

bool CGUIEnvironment::removeTTFontFace(const char* fileName) { return removeTTFontFace(lowerCased(fileName)); }

bool CGUIEnvironment::removeTTFontFace(io::IReadFile* file) {
  return file && removeTTFontFace(lowerCased(file->getFileName().c_str()));
}

}  // namespace gui
}  // namespace strova
