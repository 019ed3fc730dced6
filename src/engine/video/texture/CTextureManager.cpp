/*
 * Registers textures under unique names, picks loaders and writers for image files, and supplies
 * one-texel placeholder textures. A creation by name first goes through getTexture, which answers
 * with an existing texture or a name to use; the driver then makes the texture and the registry
 * takes it. Placeholder slots are plain pointers that hold no reference, so the removal methods
 * clear them as well. NextSuffixes remembers where the search for each base name stopped, and a
 * removal or a rename moves that point back.
 */
#include "video/texture/CTextureManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "os/Printer.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

namespace {

// Both tables are indexed by placeholder kind, so their rows must follow the order of that
// enumeration.
const char* const PlaceHolderPrefixes[CTextureManager::EPH_COUNT] = {"strova::texture-not-found",
                                                                      "strova::texture-bind-failed"};
const unsigned char PlaceHolderTexels[CTextureManager::EPH_COUNT][4] = {{255, 0, 128, 255}, {55, 215, 55, 255}};

// The suffix after this one: A..Z, then one letter more with every trailing Z back to A and
// the letter before them raised (Z, AA .. AZ, BAA .. BAZ, BBAA ..).
void stepSuffix(core::stringc& suffix) {
  // The suffix must not be empty; searches begin at "A", so it never is.
  if (suffix.back() != 'Z') {
    ++suffix.back();
    return;
  }
  suffix.push_back('A');
  // "AZ" first becomes "AZA"; the walk starts before the new letter, turns Z into A and raises the
  // A in front, giving "BAA". From "Z" the walk ends at index 0 with "AA", and the break there
  // keeps the unsigned index from wrapping.
  for (std::size_t i = suffix.size() - 2;; --i) {
    if (suffix[i] != 'Z') {
      ++suffix[i];
      break;
    }
    suffix[i] = 'A';
    if (i == 0) break;
  }
}

// Whether text is a suffix of that order: one letter, or B..B A and one letter (the order
// reaches nothing else: a letter before the last two is only ever raised from A to B).
bool isOrderSuffix(std::string_view text) {
  const std::size_t n = text.size();
  auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (n == 0 || !letter(text[n - 1])) return false;
  if (n == 1) return true;
  if (text[n - 2] != 'A') return false;
  for (std::size_t i = 0; i + 2 < n; ++i)
    if (text[i] != 'B') return false;
  return true;
}

// Whether a comes before b in the suffix order: a shorter suffix first, then by letters.
bool suffixBefore(std::string_view a, std::string_view b) {
  // Length must decide first: by letters alone "AA" would come before "B", but stepSuffix reaches
  // it only after "Z".
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

// Static constants with a value in the class still need one definition outside it wherever
// something binds a reference to them.
const unsigned short CTextureManager::InvalidId;
const int CTextureManager::UniqueNameBufferSize;

// The order of the lists matters: getImageLoader and writeImageToFile ask from the front, so the
// built-in formats come before those added later.
CTextureManager::CTextureManager(IVideoDriver* driver)
    : Driver(driver), FileSystem(driver ? driver->getFileSystem() : nullptr), CreationFlags(ETCF_DEFAULT) {
  IImageLoader* (*const loaders[])() = {&createImageLoaderBMP, &createImageLoaderJPG, &createImageLoaderTGA,
                                        &createImageLoaderPNG, &createImageLoaderDDS, &createImageLoaderPVR};
  // Each factory hands over the one reference that the list adopts.
  for (IImageLoader* (*create)() : loaders) Loaders.push_back(boost::intrusive_ptr<IImageLoader>(create(), false));
  // Writers are raw pointers that each stand for one reference. The factory's own reference is
  // kept here, while addExternalImageWriter takes a new one; the destructor drops one for each.
  Writers.push_back(createImageWriterJPG());
  Writers.push_back(createImageWriterTGA());
  Writers.push_back(createImageWriterPNG());
  std::memset(PlaceHolders, 0, sizeof(PlaceHolders));
}

CTextureManager::~CTextureManager() {
  // Must come before the registry lets go of its textures, because it reads their reference
  // counts.
  clearPlaceHolders();
  Registry.removeAll(false);
  for (IImageWriter* writer : Writers) writer->drop();
  Writers.clear();
  while (!Loaders.empty()) Loaders.pop_back();
  FileSystem.reset();
}

void CTextureManager::addExternalImageLoader(const boost::intrusive_ptr<IImageLoader>& loader) {
  if (loader) Loaders.push_back(loader);
}

void CTextureManager::addExternalImageWriter(IImageWriter* writer) {
  if (!writer) return;
  writer->grab();
  Writers.push_back(writer);
}

// Content decides before the file name, so a file with the wrong extension still finds its loader
// if its format is recognised. Only when no loader accepts the content is the extension tried.
// Null for a null file or when nothing matches.
boost::intrusive_ptr<IImageLoader> CTextureManager::getImageLoader(io::IReadFile* file) const {
  if (!file) return nullptr;
  const long position = file->getPos();
  for (const boost::intrusive_ptr<IImageLoader>& loader : Loaders) {
    const bool accepted = loader->isALoadableFileFormat(file);
    // The check may have moved the read position. Going back lets the next loader, or the accepted
    // one, start where the caller left the file.
    file->seek(position, false);
    if (accepted) return loader;
  }
  for (const boost::intrusive_ptr<IImageLoader>& loader : Loaders) {
    if (loader->isALoadableFileExtension(file->getFileName().c_str())) return loader;
  }
  return nullptr;
}

// A different texture may hold the entry under the same name, so finding the name is not enough:
// the pointer must match too.
unsigned short CTextureManager::registeredId(const ITexture* texture) const {
  if (!texture) return InvalidId;
  const unsigned short id = Registry.getId(texture->getName().c_str());
  return Registry.get(id).get() == texture ? id : InvalidId;
}

const detail::texturemanager::STextureProperties* CTextureManager::getTextureProperties(unsigned short id) const {
  return Registry.get(id) ? &Registry.getProperties(id) : nullptr;
}

unsigned short CTextureManager::addTexture(const boost::intrusive_ptr<ITexture>& texture, E_PIXEL_FORMAT fileFormat,
                                           const char* path) {
  if (!texture) return InvalidId;
  // The key is the texture's own name characters: they live as long as the entry.
  const unsigned short id = Registry.insert(texture->getName().c_str(), texture, false);
  if (id != InvalidId) {
    detail::texturemanager::STextureProperties& properties = Registry.getProperties(id);
    properties.FileFormat = fileFormat;
    if (path) properties.Path = path;
  }
  // A failed insertion leaves the texture with InvalidId.
  texture->setID(id);
  return id;
}

// The answer is a pair: a texture to use as it is, or null and the name to create one under. That
// name is either the caller's pointer or characters in scratch, so scratch must outlive its use. A
// free name comes back unchanged, and a taken one gives the existing texture if reuse is set,
// otherwise a new unique name.
CTextureManager::SNameCheck CTextureManager::getTexture(const char* name, bool reuse,
                                                        core::SScopedProcessArray<char>& scratch) const {
  SNameCheck result(nullptr, name);
  if (!name) return result;
  const unsigned short id = Registry.getId(name);
  if (id == InvalidId) return result;
  if (reuse) {
    os::Printer::logf(ELOG_INFORMATION, "adding texture %s: name exists already", name);
    result.first = Registry.get(id);
    return result;
  }
  // The first name of the suffix order that is free, searched from where the last search
  // for this base name stopped.
  const std::string_view base(name);
  auto cursor = NextSuffixes.find(base);
  // The suffixes before this one are known to be taken; that is what lets a search skip them.
  if (cursor == NextSuffixes.end()) cursor = NextSuffixes.emplace(core::stringc(base), core::stringc("A")).first;
  core::stringc& suffix = cursor->second;
  core::stringc candidate;
  for (;;) {
    candidate.assign(base);
    candidate += suffix;
    // The cursor stays on the free suffix, since the caller may still fail to register it. With
    // "wood" taken the first search gives "woodA"; once that is registered, the next one finds it
    // taken and steps to "woodB".
    if (Registry.getId(candidate.c_str()) == InvalidId) break;
    stepSuffix(suffix);
  }
  const std::size_t size = std::max<std::size_t>(UniqueNameBufferSize, candidate.size() + 1);
  {
    core::SScopedEnableProcessBufferHeapExcess excess;
    // The allocator takes an int, so a larger size counts as a failed allocation and ends in the
    // error below.
    scratch.reset(size <= 0x7fffffff ? static_cast<char*>(core::allocProcessBuffer(static_cast<int>(size))) : nullptr);
  }
  if (char* buffer = scratch.get()) {
    std::memcpy(buffer, candidate.c_str(), candidate.size() + 1);
    result.second = buffer;
    return result;
  }
  os::Printer::logf(ELOG_ERROR, "adding texture %s: Could not generate a unique name", name);
  // With no room for a new name, the caller gets the texture that already has the name, even
  // though reuse was not asked for.
  result.first = Registry.get(id);
  return result;
}

// A texture returned by the name check comes back as it is, and desc is not compared with it. Null
// when there is no driver or the driver makes no texture.
boost::intrusive_ptr<ITexture> CTextureManager::addTexture(const char* name, const STextureDesc& desc, bool reuse) {
  core::SScopedProcessArray<char> scratch;
  SNameCheck check = getTexture(name, reuse, scratch);
  if (check.first) return check.first;
  if (!Driver) return nullptr;
  boost::intrusive_ptr<ITexture> texture = Driver->createTexture(check.second, desc);
  if (!texture) return nullptr;
  addTexture(texture, desc.PixelFormat, nullptr);
  // Listed at most once; eraseListed relies on this, as it erases only the first match.
  if (desc.IsListed && std::find(ListedTextures.begin(), ListedTextures.end(), texture.get()) == ListedTextures.end())
    ListedTextures.push_back(texture.get());
  return texture;
}

// System usage wins when both flags are set.
E_BUFFER_USAGE CTextureManager::creationUsage(E_BUFFER_USAGE fallback) const {
  if (CreationFlags & ETCF_USAGE_SYSTEM) return EBU_SYSTEM;
  if (CreationFlags & ETCF_USAGE_DYNAMIC) return EBU_DYNAMIC;
  return fallback;
}

boost::intrusive_ptr<ITexture> CTextureManager::addTexture(const core::dimension2d<int>& size, const char* name,
                                                           E_PIXEL_FORMAT format, bool reuse) {
  STextureDesc desc;
  desc.Type = ETT_2D;
  desc.PixelFormat = format;
  desc.Layout = ETL_LINEAR;
  desc.Usage = creationUsage(EBU_STATIC);
  // A negative size is no size: the driver refuses it by name.
  desc.Width = size.Width > 0 ? static_cast<uint32_t>(size.Width) : 0;
  desc.Height = size.Height > 0 ? static_cast<uint32_t>(size.Height) : 0;
  desc.Depth = 1;
  // Tolerates a missing driver here, because the overload called below is the one that returns
  // null for it.
  desc.HasMipmaps = Driver && (Driver->getOptions() & IVideoDriver::EVDO_MIPMAPS) != 0;
  desc.IsRenderTarget = false;
  desc.IsListed = false;
  return addTexture(name, desc, reuse);
}

// Chooses the key by the creation flags, the file name flag before the absolute path flag. The
// first opens the file just to ask for its name, and falls back to the path if it can't be opened.
// With neither flag the path itself is the key.
core::stringc CTextureManager::getHashName(const char* path) const {
  if (!path) return core::stringc();
  if (CreationFlags & ETCF_FILE_NAME_HASH) {
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(path) : nullptr;
    if (!file) return core::stringc(path);
    core::stringc key = file->getFileName();
    file->drop();
    return key;
  }
  if ((CreationFlags & ETCF_ABSOLUTE_PATH_HASH) && FileSystem) return FileSystem->getAbsolutePath(core::stringc(path));
  return core::stringc(path);
}

bool CTextureManager::renameTexture(ITexture* texture, const char* newName) {
  if (!texture || !newName) return false;
  const unsigned short id = registeredId(texture);
  if (id == InvalidId) return false;
  // The entry's key points at the texture's name characters, which the new name replaces:
  // the entry takes its own copy of the new name before the texture's name changes.
  const std::size_t length = std::strlen(newName);
  char* key = new char[length + 1];
  std::memcpy(key, newName, length + 1);
  // Copied now because forgetName needs the old name after the texture has lost it.
  const core::stringc oldName(texture->getName().c_str());
  // On success the entry owns the array; on failure it is still ours to free, and the texture
  // keeps its old name.
  if (!Registry.rename(id, key, true)) {
    delete[] key;
    return false;
  }
  texture->m_name = key;
  forgetName(oldName.c_str());
  return true;
}

// Moves the search for a base name back to a suffix that has become free. If the search for "wood"
// stands at "D" and "woodB" goes, it returns to "B"; otherwise getTexture would pass over the free
// name.
void CTextureManager::forgetName(const char* name) {
  if (NextSuffixes.empty()) return;
  const std::string_view text(name);
  // Each base the name can be made of: the name less a tail of capital letters.
  for (std::size_t cut = text.size(); cut-- > 0 && text[cut] >= 'A' && text[cut] <= 'Z';) {
    auto cursor = NextSuffixes.find(text.substr(0, cut));
    if (cursor == NextSuffixes.end()) continue;
    const std::string_view suffix = text.substr(cut);
    if (isOrderSuffix(suffix) && suffixBefore(suffix, cursor->second)) cursor->second.assign(suffix);
  }
}

void CTextureManager::eraseListed(ITexture* texture) {
  core::vector<ITexture*>::iterator found = std::find(ListedTextures.begin(), ListedTextures.end(), texture);
  if (found != ListedTextures.end()) ListedTextures.erase(found);
}

// False for a null or unregistered texture, or when the registry refuses the removal.
bool CTextureManager::removeTexture(ITexture* texture) {
  if (!texture) return false;
  eraseListed(texture);
  const unsigned short id = registeredId(texture);
  if (id == InvalidId) return false;
  // Type and name are read now, because the removal may destroy the texture.
  const E_TEXTURE_TYPE type = texture->getType();
  const core::stringc name(texture->getName().c_str());
  if (!Registry.remove(id, false)) return false;
  forgetName(name.c_str());
  // The texture is gone: only its address is compared from here on.
  clearPlaceHolder(type, texture);
  return true;
}

// Gives up the caller's reference, so the pointer is empty afterwards whether or not the removal
// succeeds.
bool CTextureManager::removeTexture(boost::intrusive_ptr<ITexture>& texture) {
  if (!texture) return false;
  ITexture* raw = texture.get();
  if (raw->getReferenceCount() > 1) {
    // The reference goes before the registry is asked, so that it doesn't count as a use of the
    // texture. The raw pointer stays good because the count was above one.
    texture.reset();
    return removeTexture(raw);
  }
  // The caller's reference was the last one: no registry entry held it.
  const E_TEXTURE_TYPE type = raw->getType();
  // The list is searched before the reset, which destroys the texture; after it only the type
  // saved above and the address are used.
  eraseListed(raw);
  texture.reset();
  clearPlaceHolder(type, raw);
  return true;
}

// Only the driver's side is released; the textures stay registered under their names and ids.
void CTextureManager::clearDriverSpecificResources() {
  for (TRegistry::const_iterator it = Registry.idBegin(); it != Registry.idEnd(); ++it) {
    ITexture* texture = Registry.get(it->second.Id).get();
    if (texture && texture->isBound()) texture->unbindImpl();
  }
}

unsigned short CTextureManager::removeUnused() {
  // The slots don't count as uses, so they must be emptied before the registry drops the textures
  // they point to.
  clearPlaceHolders();
  // Any name may have gone: searches start at "A" again.
  NextSuffixes.clear();
  return Registry.removeAll(false);
}

// Writes 4 bytes per face, which is the whole texture only because getPlaceHolder asks for 1 x 1 x
// 1 in EPF_R8G8B8A8.
void CTextureManager::fillPlaceHolder(ITexture* texture, E_PLACE_HOLDER kind) {
  for (uint8_t face = 0; face < texture->getFaceCount(); ++face) {
    void* texel = texture->map(EBMA_WRITE, static_cast<E_TEXTURE_CUBE_MAP_FACE>(face), 0);
    if (texel) std::memcpy(texel, PlaceHolderTexels[kind], 4);
    texture->unmap();
  }
  texture->setMinFilter(ETFT_NEAREST);
  texture->setMagFilter(ETFT_NEAREST);
}

// Made on first request and then kept in its slot. Null when the type has no slot or the texture
// could not be registered.
ITexture* CTextureManager::getPlaceHolder(E_PLACE_HOLDER kind, E_TEXTURE_TYPE type) {
  // Only the four texture types have slots.
  if (static_cast<unsigned>(kind) >= EPH_COUNT || static_cast<unsigned>(type) >= ETT_COUNT) return nullptr;
  if (PlaceHolders[kind][type]) return PlaceHolders[kind][type];
  const ELOG_LEVEL level = os::Printer::getLogLevel();
  // Keeps the creation and the "name exists already" message out of the log. There must be no
  // return before the level is restored below.
  os::Printer::setLogLevel(ELOG_NONE);

  STextureDesc desc;
  desc.Type = type;
  desc.PixelFormat = EPF_R8G8B8A8;
  desc.Layout = ETL_LINEAR;
  desc.Usage = EBU_STATIC;
  desc.Width = desc.Height = desc.Depth = 1;
  char name[64];
  std::snprintf(name, sizeof(name), "%s-%s", PlaceHolderPrefixes[kind], getTextureTypeName(type));
  // Lower case with hyphens for spaces, in line with the prefixes; the type's display name may
  // have capitals and spaces.
  for (int i = 0; i < 63 && name[i]; ++i)
    name[i] = name[i] == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));

  const unsigned short before = Registry.size();
  boost::intrusive_ptr<ITexture> texture = addTexture(name, desc, true);
  // The registry grows only if the texture is new. One that already existed under this name was
  // reused, and its texels must not be overwritten.
  if (texture && Registry.size() > before) fillPlaceHolder(texture.get(), kind);
  os::Printer::setLogLevel(level);
  // The slot does not count: a texture that the registry does not hold would not outlive it.
  PlaceHolders[kind][type] = registeredId(texture.get()) != InvalidId ? texture.get() : nullptr;
  return PlaceHolders[kind][type];
}

// With ETT_UNKNOWN the slot follows from the texture's own type, so a null texture does nothing;
// with a real type, null empties the slot. A type given here should be the texture's own, since
// removeTexture looks for the slot under that type.
void CTextureManager::setPlaceHolder(E_PLACE_HOLDER kind, const boost::intrusive_ptr<ITexture>& texture,
                                     E_TEXTURE_TYPE type) {
  if (static_cast<unsigned>(kind) >= EPH_COUNT) return;
  if (type == ETT_UNKNOWN) {
    if (!texture) return;
    type = texture->getType();
  }
  if (static_cast<unsigned>(type) >= ETT_COUNT) return;
  ITexture* older = PlaceHolders[kind][type];
  // Setting the same texture again must not remove it, hence the comparison.
  if (older && older != texture.get()) removeTexture(older);
  // No reference is taken, so something else must hold the texture for as long as it stays in the
  // slot.
  PlaceHolders[kind][type] = texture.get();
}

// The texture may already be destroyed, so the pointer is compared and never followed. The same
// texture can stand in for both kinds, so both slots are checked.
void CTextureManager::clearPlaceHolder(E_TEXTURE_TYPE type, ITexture* texture) {
  if (static_cast<unsigned>(type) >= ETT_COUNT) return;
  for (unsigned kind = 0; kind < EPH_COUNT; ++kind)
    if (PlaceHolders[kind][type] == texture) PlaceHolders[kind][type] = nullptr;
}

// A count of 1 means a single owner, as the slot itself is not counted. Textures that something
// else holds too keep their slot. The count is read from the texture, so this must run while the
// textures still exist.
void CTextureManager::clearPlaceHolders() {
  for (unsigned kind = 0; kind < EPH_COUNT; ++kind)
    for (unsigned type = 0; type < ETT_COUNT; ++type)
      if (PlaceHolders[kind][type] && PlaceHolders[kind][type]->getReferenceCount() == 1)
        PlaceHolders[kind][type] = nullptr;
}

boost::intrusive_ptr<CImage> CTextureManager::createImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size) {
  return new CImage(format, size);
}

boost::intrusive_ptr<CImage> CTextureManager::createImage(E_PIXEL_FORMAT format, CImage* image) {
  return new CImage(format, image);
}

boost::intrusive_ptr<CImage> CTextureManager::createImage(CImage* image, const core::position2d<int>& position,
                                                          const core::dimension2d<int>& size) {
  return new CImage(image, position, size);
}

boost::intrusive_ptr<CImage> CTextureManager::createImageFromData(E_PIXEL_FORMAT format,
                                                                  const core::dimension2d<int>& size, void* data,
                                                                  bool useForeignMemory, bool deleteMemory) {
  return new CImage(format, size, data, useForeignMemory, deleteMemory);
}

// The file stays the caller's to drop. A null file finds no loader and so gives null.
boost::intrusive_ptr<CImage> CTextureManager::createImageFromFile(io::IReadFile* file) {
  boost::intrusive_ptr<IImageLoader> loader = getImageLoader(file);
  return loader ? loader->loadImage(file) : nullptr;
}

boost::intrusive_ptr<CImage> CTextureManager::createImageFromFile(const char* path) {
  if (!path) return nullptr;
  io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(path) : nullptr;
  if (!file) {
    os::Printer::log("Could not open file of image", path, ELOG_WARNING);
    return nullptr;
  }
  boost::intrusive_ptr<CImage> image = createImageFromFile(file);
  // The reference from opening is given up whether or not a loader was found; the image is null if
  // none was.
  file->drop();
  return image;
}

// Tries the writers that accept the extension in turn, opening the file anew for each, until one
// succeeds. A failed attempt may leave a file behind at that path.
bool CTextureManager::writeImageToFile(const boost::intrusive_ptr<CImage>& image, const char* path,
                                       uint32_t parameter) {
  if (!path || !FileSystem) return false;
  for (IImageWriter* writer : Writers) {
    if (!writer->isAWriteableFileExtension(path)) continue;
    io::IWriteFile* file = FileSystem->createAndWriteFile(path, false);
    if (!file) continue;
    const bool written = writer->writeImage(file, image, parameter);
    file->drop();
    if (written) return true;
  }
  return false;
}

}  // namespace video
}  // namespace strova
