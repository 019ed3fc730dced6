// The engine's one door to files.
//
// Loaders ask the file system for a read file by name and get an IReadFile whether the
// bytes live in a registered zip, pak or folder archive, in a zip nested in another zip
// (outer.zip/inner.zip/texture.tga), or in a plain file of the data folder. The search
// order is fixed: zip archives in the order added, then pak archives, then folder
// archives, then the disk, then nested zips.
//
//   boost::intrusive_ptr<IFileSystem> fs = createFileSystem();   // count starts at 0
//   fs->changeWorkingDirectoryTo(dataFolder);
//   fs->addObfuscationFileMap("file000000.dat", key, "");       // asset-name map
//   fs->addZipFileArchive("textures.zip", true, true, 1);
//   IReadFile* file = fs->createAndOpenFile("textures/car.tga"); // null when absent
//   ...
//   file->drop();
//
// Disk names: a name found in the asset-name map is replaced by its stored name, a
// relative name gets the working directory in front, and the asset file layer then opens
// the last component of the result in the data folder. Every object created here comes
// with one reference for the caller. Nothing is logged by the file system itself.
//
// Not done: writing into archives.
#pragma once

#include "IReferenceCounted.h"
#include "core/SAllocator.h"
#include "io/IAttributes.h"
#include "io/IFileList.h"
#include "io/IReadFile.h"
#include "io/IStrovaXMLReader.h"
#include "io/IWriteFile.h"
#include "io/IXMLWriter.h"

namespace strova {
namespace video {
class IVideoDriver;
}

namespace io {

class IFileSystem : public IReferenceCounted {
 public:
  IFileSystem() : IReferenceCounted(0) {}

  virtual IReadFile* createAndOpenFile(const char* fileName) = 0;
  // Null when memory is null; with the flag set the file owns the block (new[] of bytes).
  virtual IReadFile* createMemoryReadFile(const void* memory, int size, const char* fileName,
                                          bool deleteMemoryWhenDropped) = 0;
  virtual IWriteFile* createAndWriteFile(const char* fileName, bool append) = 0;
  virtual bool addZipFileArchive(const char* fileName, bool ignoreCase, bool ignorePaths, unsigned poolSize) = 0;
  virtual bool addFolderFileArchive(const char* folderPath, bool ignoreCase, bool ignorePaths) = 0;
  virtual bool addPakFileArchive(const char* fileName, bool ignoreCase, bool ignorePaths) = 0;
  // Registers the scrambled asset-name map; the key must not be 0.
  virtual bool addObfuscationFileMap(const char* fileName, unsigned char key, const core::stringc& prefix) = 0;
  virtual bool removeFileArchive(const char* fileName) = 0;
  virtual const char* getWorkingDirectory() = 0;
  virtual bool changeWorkingDirectoryTo(const char* newDirectory) = 0;
  virtual core::stringc getAbsolutePath(const core::stringc& fileName) const = 0;
  virtual core::stringc getFileDir(const core::stringc& fileName) const = 0;
  virtual core::stringc getFileBasename(const core::stringc& path, bool keepExtension) const = 0;
  // A listing of the process working directory, with one reference for the caller.
  virtual IFileList* createFileList() = 0;
  virtual bool existFile(const char* fileName) = 0;
  virtual bool existFile(const core::stringc& fileName) = 0;
  // XML readers over a file found by the search (null when it is missing) or over a read
  // file (null for a null file); the reader keeps what it needs.
  virtual IXMLReader* createXMLReader(const char* fileName) = 0;
  virtual IXMLReader* createXMLReader(IReadFile* file) = 0;
  virtual IXMLReaderUTF8* createXMLReaderUTF8(const char* fileName) = 0;
  virtual IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) = 0;
  // An XML writer over a new (truncated) write file, or null; or over the given file.
  virtual IXMLWriter* createXMLWriter(const char* fileName) = 0;
  virtual IXMLWriter* createXMLWriter(IWriteFile* file) = 0;
  // A new empty attribute set bound to the driver (which may be null).
  virtual IAttributes* createEmptyAttributes(video::IVideoDriver* driver) = 0;
  virtual void clear() = 0;
  // Pooled zip handles released over all zip archives, or by the one with that name.
  virtual int releaseUnusedPoolHandles() = 0;
  virtual int releaseUnusedPoolHandles(const char* archiveName) = 0;
};

// A new file system with its count at 0: the caller's intrusive pointer takes the first
// reference.
IFileSystem* createFileSystem();

}  // namespace io
}  // namespace strova
