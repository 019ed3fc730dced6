// The process-wide cache of loaded binary scene files.
//
//   CResFile* f = CResFileManager::Inst->get("tracks/track01.bdae", true);  // loaded once
//   CResFileManager::Inst->unload("tracks/track01.bdae", false);           // 0 1 2 3
//
// Files are keyed by absolute path; a file is opened through the device's file system (a
// zip archive is read from its entry "little_endian_not_quantized.bdae"), relocated,
// entered in the map and post-processed once: version check, textures through the texture
// factory, the cross references of materials, effects, morph controllers and emitters.
// Database handles (CColladaDatabase) hold files while they read them; with auto-unload on,
// the last handle's release unloads its file. A file that does not load is logged and
// never cached.
//
// Not here: the animation tracks of post-load (the animation subsystem's).
#pragma once

#include <map>
#include <set>

#include "IReferenceCounted.h"
#include "collada/file/CResFactory.h"
#include "collada/file/CResFile.h"
#include "core/SAllocator.h"
#include "io/IReadFile.h"

namespace strova {
class IDevice;
namespace io {
class IFileSystem;
}
namespace video {
class CTextureManager;
}
namespace collada {

class CResFileManager : public IReferenceCounted {
 public:
  typedef std::map<core::stringc, CResFile*, std::less<core::stringc>,
                   core::SAllocator<std::pair<const core::stringc, CResFile*>>>
      FileMap;
  // Not called: kept for the loaders' signature.
  typedef void (*LoadCallback)(const char* name, const res::Record& root);

  explicit CResFileManager(IDevice* device);
  ~CResFileManager() override;

  CResFile* get(const char* name, bool load);
  CResFile* get(io::IReadFile* file, bool load, bool inPlace);
  // The name looked up next to another file.
  CResFile* get(CResFile* from, const char* name, bool load);
  CResFile* load(const char* name, bool skip, LoadCallback callback);
  CResFile* load(io::IReadFile* file, bool skip, LoadCallback callback, bool inPlace);
  // The bytes to read for a file: a zip archive's entry, else the file (one reference).
  io::IReadFile* getReadFile(io::IReadFile* file);
  int postLoadProcess(CResFile* file, io::IReadFile* readFile);
  void updateExternalResources(CResFile* file, io::IReadFile* readFile);

  // 0 removed and released; 1 removed while others hold it (force); 2 held, kept; 3 none.
  int unload(FileMap::iterator it, bool force);
  int unload(const char* name, bool force);
  int unload(const res::Record& root, bool force);
  // Unloads every file nobody else holds; returns how many went.
  int unloadAll();
  bool checkVersion(io::IReadFile* file);
  bool checkVersion(const char* name);

  const FileMap& getFiles() const { return Files; }
  IDevice* getDevice() const { return Device; }
  io::IFileSystem* getFileSystem() const;
  video::CTextureManager* getTextureManager() const;
  CResFactory* getResFactory() const { return Factory; }
  void setResFactory(CResFactory* factory) { Factory = factory ? factory : &DefaultResFactory; }

  bool getAutoUnload() const { return AutoUnload; }
  void setAutoUnload(bool on) { AutoUnload = on; }
  bool getImageIdsAsTextureNames() const { return ImageIdsAsTextureNames; }
  void setImageIdsAsTextureNames(bool on) { ImageIdsAsTextureNames = on; }
  bool getProbeZip() const { return ProbeZip; }
  void setProbeZip(bool on) { ProbeZip = on; }
  bool getProbeOnce() const { return ProbeOnce; }
  void setProbeOnce(bool on) { ProbeOnce = on; }

  static CResFileManager* Inst;

 private:
  CResFile* find(const core::stringc& key);
  CResFile* create(const core::stringc& key, io::IReadFile* file, bool inPlace);
  void resolveReferences(CResFile* file);

  FileMap Files;
  IDevice* Device;
  CResFactory* Factory;
  bool AutoUnload;
  bool ImageIdsAsTextureNames;
  bool ProbeZip;
  bool ProbeOnce;
  // Keys being read, so that a file naming itself (or a loop of files) as its external
  // file is refused instead of read forever.
  std::set<core::stringc, std::less<core::stringc>, core::SAllocator<core::stringc>> Loading;
};

// The device's creator and release of the manager, and the installation of the hooks
// through which the device and the materials reach the scene files.
CResFileManager* createResFileManager(IDevice* device);
void dropResFileManager(CResFileManager* manager);
void installSceneFileHooks();

}  // namespace collada
}  // namespace strova
