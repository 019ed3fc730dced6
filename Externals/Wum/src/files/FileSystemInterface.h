// The audio engine's file system: one process-wide instance that opens files by name
// under a stack of directory prefixes, from the device or from one zip archive, through
// the I/O table a back end fills (FileSystemStdio: the platform's buffered stdio).
//
//   FileSystemInterface* fs = FileSystemInterface::GetInstance();
//   fs->PushDirectory("sfx/");                  // prefixes carry their own '/'
//   FileInterface* f = fs->OpenFile("a.wav", WUM_FILE_RB);
//   ... f->Read / Seek / Tell ...
//   fs->CloseFile(f);
//
// It does not write archives, list folders or cache handles: every open is a new handle.
#pragma once

#include "system/WumMemory.h"
#include "files/FileInterface.h"

namespace wum {

class CZipReader;

class FileSystemInterface : public WumObject {
 public:
  static FileSystemInterface* GetInstance();
  static void DestroyInstance();

  virtual ~FileSystemInterface();
  virtual FileInterface* OpenFile(const char* name, WumFileAccessMode mode);
  virtual int CloseFile(FileInterface* file);
  virtual int SetArchive(const char* path, bool ignoreCase, bool ignorePaths, bool archiveFirst);
  virtual int PushDirectory(const char* directory);
  virtual int PopDirectory();

  static int GetDirectory(char* destination, int capacity, const char* path);

 protected:
  FileSystemInterface() = default;

 private:
  FileInterface* openInArchive(const char* fullName, WumFileAccessMode mode);

  bool m_archiveFirst = false;
  CZipReader* m_archive = nullptr;
  WVector<WString> m_directories;
  static FileSystemInterface* m_instance;
};

FileSystemInterface* WumNewFileSystem();

}  // namespace wum
