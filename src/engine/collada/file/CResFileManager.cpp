/*
 * Finds, loads, caches and unloads scene files, with the absolute path as the key. The get()
 * overloads look in the map first and fall back to create(), which reads the file, enters it and
 * runs post-processing. The map owns one reference per file, so a count of 1 means that nobody
 * else uses it, and the unload functions decide by that. Pointers handed out by get() carry no
 * reference of their own. The static Inst is how files and the loader's hook reach the manager.
 */
#include "collada/file/CResFileManager.h"

#include "IDevice.h"
#include "collada/file/ResBlocks.h"
#include "collada/file/SceneRecords.h"
#include "io/CZipReader.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace collada {

CResFileManager* CResFileManager::Inst = nullptr;

namespace {

const char* const ZipEntryName = "little_endian_not_quantized.bdae";

// Clears the auto-unload flag for the life of the object: handles made while a file loads
// must not unload it.
class SSuspendAutoUnload {
 public:
  // Saving the old value makes nesting work. If a load started with the flag on pulls in an
  // external file, the inner object saves and restores false, and only the outer one turns the
  // flag on again.
  explicit SSuspendAutoUnload(CResFileManager& manager) : Manager(manager), Saved(manager.getAutoUnload()) {
    manager.setAutoUnload(false);
  }
  ~SSuspendAutoUnload() { Manager.setAutoUnload(Saved); }

 private:
  CResFileManager& Manager;
  bool Saved;
};

// Loads the external file an ordinary file names, for the loader.
bool loadExternal(const char* name, res::File** file, IReferenceCounted** owner) {
  // Goes through the ordinary get(), so an external file is cached and shared like any other.
  CResFileManager* manager = CResFileManager::Inst;
  CResFile* external = manager ? manager->get(name, true) : nullptr;
  if (!external) return false;
  *file = &external->getFile();
  *owner = external;
  return true;
}

}  // namespace

CResFileManager::CResFileManager(IDevice* device)
    : IReferenceCounted(1),
      Device(device),
      Factory(&DefaultResFactory),
      AutoUnload(true),
      ImageIdsAsTextureNames(false),
      ProbeZip(true),
      ProbeOnce(false) {
  Inst = this;
  res::File::LoadExternal = &loadExternal;
}

CResFileManager::~CResFileManager() {
  // Dropping may destroy files, whose release looks at the manager: the map is emptied
  // entry by entry.
  while (!Files.empty()) {
    CResFile* file = Files.begin()->second;
    // Erased before the drop, so that code run by the file's release no longer finds it in the
    // map.
    Files.erase(Files.begin());
    file->drop();
  }
  // Inst stays set until the files are gone because CResFile::releaseObjects() reads it. The
  // comparison leaves another manager's registration alone.
  if (Inst == this) Inst = nullptr;
  // The blocks kept for the next load go with the files.
  res::Blocks::release();
}

io::IFileSystem* CResFileManager::getFileSystem() const { return Device ? Device->getFileSystem() : nullptr; }

video::CTextureManager* CResFileManager::getTextureManager() const {
  video::IVideoDriver* driver = Device ? Device->getVideoDriver() : nullptr;
  return driver ? driver->getTextureManager() : nullptr;
}

CResFile* CResFileManager::find(const core::stringc& key) {
  FileMap::iterator it = Files.find(key);
  if (it == Files.end()) return nullptr;
  it->second->getFile().registerImage();
  return it->second;
}

CResFile* CResFileManager::create(const core::stringc& key, io::IReadFile* file, bool inPlace) {
  // If A names B and B names A, both keys are in the set when A is asked for again, and that third
  // call is refused.
  if (Loading.count(key)) {
    os::Printer::logf(ELOG_ERROR, "Scene file %s names itself as its external file", key.c_str());
    return nullptr;
  }
  Loading.insert(key);
  CResFile* loaded = new CResFile(key.c_str(), file, inPlace);
  Loading.erase(key);
  if (!loaded->isLoaded()) {
    os::Printer::logf(ELOG_ERROR, "Scene file %s could not be loaded", key.c_str());
    loaded->drop();
    return nullptr;
  }
  // The reference from construction passes to the map. The entry is made before post-processing,
  // so a lookup of the same key meanwhile finds this file rather than loading it again.
  Files[key] = loaded;
  if (loaded->getFile().getBaseOffset() == 0) {
    // Post-processing gets the zip entry where there is one, as the loader did; if none can be
    // had, it gets the file as passed.
    io::IReadFile* readFile = getReadFile(file);
    postLoadProcess(loaded, readFile ? readFile : file);
    if (readFile) readFile->drop();
  }
  return loaded;
}

// With load false this is a pure cache query that opens nothing.
CResFile* CResFileManager::get(const char* name, bool load) {
  io::IFileSystem* fs = getFileSystem();
  if (!fs || !name) return nullptr;
  SSuspendAutoUnload suspend(*this);
  const core::stringc key = fs->getAbsolutePath(name);
  if (CResFile* cached = find(key)) return cached;
  if (!load) return nullptr;
  io::IReadFile* file = fs->createAndOpenFile(name);
  if (!file) {
    os::Printer::print("- Error - File not found   -");
    os::Printer::print(name);
    os::Printer::print("----------------------------");
    return nullptr;
  }
  CResFile* loaded = create(key, file, false);
  // The file can go at once, because a load that is not in place keeps no hold on it.
  file->drop();
  return loaded;
}

// The caller keeps its own reference to the file. On a cache hit the passed file is not read and
// inPlace has no effect.
CResFile* CResFileManager::get(io::IReadFile* file, bool load, bool inPlace) {
  io::IFileSystem* fs = getFileSystem();
  if (!fs || !file) return nullptr;
  SSuspendAutoUnload suspend(*this);
  const core::stringc key = fs->getAbsolutePath(file->getFileName());
  if (CResFile* cached = find(key)) return cached;
  return load ? create(key, file, inPlace) : nullptr;
}

CResFile* CResFileManager::get(CResFile* from, const char* name, bool load) {
  io::IFileSystem* fs = getFileSystem();
  if (!fs || !from) return nullptr;
  // For a file in "tracks", the folder "tracks/" is added to the file system while the name is
  // looked up. It is removed again only if this call added it, so a folder that was there before
  // stays.
  core::stringc dir = fs->getFileDir(from->getName());
  bool added = false;
  if (!dir.empty()) {
    const char last = dir[dir.size() - 1];
    if (last != '/' && last != '\\') dir += "/";
    added = fs->addFolderFileArchive(dir.c_str(), true, true);
  }
  CResFile* found = get(name, load);
  if (added) fs->removeFileArchive(dir.c_str());
  return found;
}

CResFile* CResFileManager::load(const char* name, bool skip, LoadCallback) {
  return skip ? nullptr : get(name, true);
}

CResFile* CResFileManager::load(io::IReadFile* file, bool skip, LoadCallback, bool inPlace) {
  return skip ? nullptr : get(file, true, inPlace);
}

io::IReadFile* CResFileManager::getReadFile(io::IReadFile* file) {
  if (!file) return nullptr;
  // The probe may have moved the read position, hence the seek back to the start. An archive
  // without the expected entry gives null rather than the archive's raw bytes.
  if (ProbeZip && io::CZipReader::isValid(file)) {
    file->seek(0, false);
    io::CZipReader* zip = new io::CZipReader(file, true, true, 1);
    io::IReadFile* entry = zip->openFile(ZipEntryName);
    zip->drop();
    if (!entry)
      os::Printer::logf(ELOG_ERROR, "Scene file %s: the zip archive has no entry %s", file->getFileName().c_str(),
                        ZipEntryName);
    return entry;
  }
  // With ProbeOnce set, the first file that is not a zip turns probing off for all later files,
  // until setProbeZip(true).
  if (ProbeOnce && ProbeZip) ProbeZip = false;
  file->grab();
  return file;
}

int CResFileManager::unload(FileMap::iterator it, bool force) {
  if (it == Files.end()) return 3;
  CResFile* file = it->second;
  // The count is read before the drop, which may destroy the file. With a count of 2, force false
  // returns 2 and changes nothing; force true removes the entry and returns 1, and the file lives
  // on until its other holder lets go.
  const int count = file->getReferenceCount();
  if (count >= 2 && !force) return 2;
  Files.erase(it);
  file->drop();
  return count > 1 ? 1 : 0;
}

int CResFileManager::unload(const char* name, bool force) {
  io::IFileSystem* fs = getFileSystem();
  if (!fs || !name) return 3;
  // The name is made absolute just as in get(), or the key would not match. An unknown name gives
  // end(), hence 3.
  return unload(Files.find(fs->getAbsolutePath(name)), force);
}

// A linear search over all files, as the map is not keyed by root. A null root matches nothing and
// returns 3.
int CResFileManager::unload(const res::Record& root, bool force) {
  FileMap::iterator it = Files.begin();
  while (it != Files.end() && !(root && it->second->getRoot() == root)) ++it;
  return unload(it, force);
}

int CResFileManager::unloadAll() {
  int removed = 0;
  for (FileMap::iterator it = Files.begin(); it != Files.end();) {
    FileMap::iterator next = std::next(it);
    if (it->second->getReferenceCount() < 2) {
      unload(it, false);
      // If A holds the last other reference to B, B is skipped at a count of 2, then A goes, and
      // the new pass finds B at 1. The iterator taken earlier cannot be used after an unload,
      // since its entry may be gone too.
      ++removed;
      // Releasing a file may unload others (its external file): start over.
      next = Files.begin();
    }
    it = next;
  }
  return removed;
}

bool CResFileManager::checkVersion(io::IReadFile*) { return false; }

bool CResFileManager::checkVersion(const char* name) {
  io::IFileSystem* fs = getFileSystem();
  io::IReadFile* file = fs && name ? fs->createAndOpenFile(name) : nullptr;
  if (!file) return false;
  checkVersion(file);
  file->drop();
  return false;
}

}  // namespace collada
}  // namespace strova
