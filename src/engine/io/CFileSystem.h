// The file system: archive lists under one mutex, the process-wide working directory
// and asset-name map, and the disk name rules (see IFileSystem.h).
#pragma once

#include <map>

#include "io/CFile.h"
#include "io/IFileSystem.h"
#include "thread/CMutex.h"

namespace strova {
namespace io {

class CZipReader;
class CPakReader;
class CUnZipReader;

class CFileSystem : public IFileSystem {
 public:
  typedef std::map<core::stringc, core::stringc, std::less<core::stringc>,
                   core::SAllocator<std::pair<const core::stringc, core::stringc>>>
      ObfuscationMapType;
  enum { WORKING_DIRECTORY_SIZE = 1024 };

  CFileSystem();
  ~CFileSystem() override;

  IReadFile* createAndOpenFile(const char* fileName) override;
  IReadFile* createMemoryReadFile(const void* memory, int size, const char* fileName,
                                  bool deleteMemoryWhenDropped) override;
  IWriteFile* createAndWriteFile(const char* fileName, bool append) override;
  bool addZipFileArchive(const char* fileName, bool ignoreCase, bool ignorePaths, unsigned poolSize) override;
  bool addFolderFileArchive(const char* folderPath, bool ignoreCase, bool ignorePaths) override;
  bool addPakFileArchive(const char* fileName, bool ignoreCase, bool ignorePaths) override;
  bool addObfuscationFileMap(const char* fileName, unsigned char key, const core::stringc& prefix) override;
  bool removeFileArchive(const char* fileName) override;
  const char* getWorkingDirectory() override { return WorkingDirectory; }
  bool changeWorkingDirectoryTo(const char* newDirectory) override;
  core::stringc getAbsolutePath(const core::stringc& fileName) const override;
  core::stringc getFileDir(const core::stringc& fileName) const override;
  core::stringc getFileBasename(const core::stringc& path, bool keepExtension) const override;
  IFileList* createFileList() override;
  bool existFile(const char* fileName) override;
  bool existFile(const core::stringc& fileName) override { return existFile(fileName.c_str()); }
  IXMLReader* createXMLReader(const char* fileName) override;
  IXMLReader* createXMLReader(IReadFile* file) override;
  IXMLReaderUTF8* createXMLReaderUTF8(const char* fileName) override;
  IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) override;
  IXMLWriter* createXMLWriter(const char* fileName) override;
  IXMLWriter* createXMLWriter(IWriteFile* file) override;
  IAttributes* createEmptyAttributes(video::IVideoDriver* driver) override;
  void clear() override;
  int releaseUnusedPoolHandles() override;
  int releaseUnusedPoolHandles(const char* archiveName) override;

  // Opens a data-folder file after the asset-name map and working-directory rules;
  // null when it cannot be opened.
  static CFilePtr open(const char* fileName, const char* mode);
  // The archive part of the search, under the mutex.
  IReadFile* createAndOpenFileFromArchives(const char* fileName);

  static const ObfuscationMapType& getObfuscationMap() { return ObfuscationMap; }
  // Tests: empties the working directory and the asset-name map.
  static void resetProcessState();

 private:
  IReadFile* openNested(const core::stringc& fileName);
  // The archive search with the mutex held; mount receives the zip or pak archive that
  // held the file (null for a folder archive or none).
  IReadFile* openFromArchives(const char* fileName, const void** mount);
  // The reader of the nested archive at path (an entry of a mounted zip or pak archive, or
  // an entry of such a nested archive), kept while that mount stays; built from file (which
  // it grabs) on first use. Null when file is no zip. The mutex is held.
  CZipReader* nestedReader(const core::stringc& path, const void* mount, IReadFile* file);
  // Drops the kept nested readers of one mount (null: of every mount). The mutex is held.
  void forgetNestedReaders(const void* mount);

  static char WorkingDirectory[WORKING_DIRECTORY_SIZE];
  static ObfuscationMapType ObfuscationMap;

  core::vector<CZipReader*> m_zipFileSystems;
  core::vector<CPakReader*> m_pakFileSystems;
  core::vector<CUnZipReader*> m_unzipFileSystems;
  // Readers of nested archives by path ("inner.zip", "inner.zip/deeper.zip"): opening a file
  // inside one reads its directory once, not on every open. Each belongs to the mounted
  // archive its outermost file came from and goes when that one is removed.
  struct SNestedReader {
    const void* Mount;
    CZipReader* Reader;
  };
  std::map<core::stringc, SNestedReader> m_nestedReaders;
  thread::CMutex m_mutex;
};

}  // namespace io
}  // namespace strova
