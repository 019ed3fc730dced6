// The profile code's file layer: existence by path, and opening through the asset file
// layer, which opens the path's last component in the data folder.
//
//   IOManager* io = Game::GetIOManager();
//   if (io->fileExists(path)) { AFILE* f = io->open(path, "rb"); ...; io->close(f); }
//   io->createFile(path);   // an empty file
//   AFILE* f = io->openReplacement(path); ...; io->commitReplacement(f, size);
#pragma once

#include "kestrbase/file/AFile.h"
#include "platform/hub/Singleton.h"

class IOManager : public Singleton<IOManager> {
 public:
  // True when the system's file status query succeeds for the path.
  bool fileExists(const char* path);
  // "rb", "wb" or "w"; null when the file does not open.
  AFILE* open(const char* path, const char* mode);
  // Flushes and closes; null is ignored.
  void close(AFILE* file);
  // Opens with "w" and closes at once.
  void createFile(const char* path);
  // A whole-file replacement (kestrbase/file/AFile.h): writes go aside, the commit makes
  // them the file only when exactly size bytes reached storage. The handle is gone after
  // the commit either way.
  AFILE* openReplacement(const char* path) { return path ? FreplaceOpen(path) : nullptr; }
  // Starts the replacement's bytes towards storage (see FreplaceStart).
  void startReplacement(AFILE* file) { FreplaceStart(file); }
  // Puts a replacement's bytes on storage ahead of its commit (see FreplaceSync).
  bool syncReplacement(AFILE* file, long size) { return FreplaceSync(file, size); }
  // Drops a replacement's new bytes; the file keeps its old ones. Null is ignored.
  void abandonReplacement(AFILE* file) { FreplaceAbandon(file); }
  // syncFolder false: the caller syncs the folder itself once its files are replaced.
  bool commitReplacement(AFILE* file, long size, bool syncFolder = true) { return FreplaceCommit(file, size, syncFolder); }
  bool syncFolder(const char* path) { return FsyncFolderOf(path); }
  // Removes what a replacement interrupted by a kill left beside the file.
  void removeStaleReplacement(const char* path) { FremoveStaleReplace(path); }
  // Gives a data-folder file another name there; false when it keeps its own.
  bool rename(const char* from, const char* to) { return Frename(from, to); }
};
