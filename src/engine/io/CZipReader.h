// Zip archives, read by walking the local headers from the start of the file (the
// central directory is never read). Stored entries open as windows on the archive,
// deflated ones are inflated whole into memory; other methods are refused.
//
//   CZipReader* zip = new CZipReader(file, ignoreCase, ignorePaths, poolSize);
//   int index = zip->findFile("textures/car.tga");   // -1 when absent
//   IReadFile* entry = zip->openFile(index);         // one reference, or null
//
// Names: with ignoreCase, ASCII capitals of the stored names and of requests are
// lowered; with ignorePaths, entries are looked up by the part after their last '/'.
// A pooled reader (poolSize above 0) gives every open stored entry a clone of the archive
// file of its own, so entries may be read on different threads at once; the archive
// file itself only serves the scan and the deflated entries. Lookups and
// opening take no lock: callers that share a reader between threads serialise openFile.
// Entry files may be destroyed on any thread: giving back a pool handle, and the entry's
// reference to the reader, go through the pool's own lock.
//
// A deflated entry's CRC-32 is checked after inflating; stored entries are windows read
// in place, unchecked, like files on disk.
//
// Not done: encryption, split archives, the 64-bit extension.
#pragma once

#include "core/SAllocator.h"
#include "io/IReadFile.h"
#include "thread/CMutex.h"

namespace strova {
namespace io {

// The 30-byte local file header, as read field by field (little-endian).
struct SZipFileHeader {
  unsigned Sig;
  unsigned short VersionToExtract;
  unsigned short GeneralBitFlag;
  unsigned short CompressionMethod;
  unsigned short LastModFileTime;
  unsigned short LastModFileDate;
  unsigned CRC32;
  unsigned CompressedSize;
  unsigned UncompressedSize;
  unsigned short FilenameLength;
  unsigned short ExtraFieldLength;
};

enum { ZIP_LOCAL_HEADER_SIGNATURE = 0x04034b50, ZIP_LOCAL_HEADER_SIZE = 30, ZIP_MAX_NAME_LENGTH = 1023 };

struct SZipFileEntry {
  core::stringc zipFileName;     // as stored (lowered when ignoring case)
  core::stringc simpleFileName;  // the lookup name
  core::stringc path;            // the part before the last '/'
  int fileDataPosition;          // absolute offset of the data in the archive
  SZipFileHeader header;
};

class CZipReader : public IReferenceCounted {
 public:
  CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths, unsigned poolSize);
  // Opens the archive from the data folder (disk only).
  CZipReader(const char* fileName, bool ignoreCase, bool ignorePaths, unsigned poolSize);
  ~CZipReader() override;

  virtual IReadFile* openFile(const char* fileName);
  IReadFile* openFile(int index);
  int findFile(const char* fileName) const;
  int getFileCount() const { return static_cast<int>(m_fileList.size()); }
  const SZipFileEntry* getFileInfo(int index) const;

  // Drops pooled handles that the open entries do not need; returns how many.
  int releaseUnusedPoolHandles();
  // Entries of a reader that belongs to the file system report their simple name as
  // their full path.
  void setBelongsToFileSystem(bool value) { m_belongsToFileSystem = value; }
  IReadFile* getArchiveFile() const { return m_file; }
  // True when the scan stopped on a damaged or unsupported header (a size past the end
  // of the archive, as a 64-bit extension's placeholder sizes are) rather than at the
  // end of the local headers.
  bool hadScanError() const { return m_scanError; }

  // True when the file starts with the local-header signature; the position is kept.
  static bool isValid(IReadFile* file);
  static bool isValid(const char* fileName);

  // Pool bookkeeping for the entry files that read through a pooled handle.
  IReadFile* getPoolHandle(int handle) const;
  // Gives the handle back and drops the entry's reference to the reader, under the pool
  // lock so that entries destroyed on different threads cannot race on either.
  void releasePoolHandle(int handle);
  // Drops one reference under the pool lock (for holders of a pooled reader that may
  // let go while entries are destroyed on other threads).
  void dropShared();
  int getOpenPoolFileCount() const { return m_openPoolFiles; }
  int getPoolHandleCount() const;

 protected:
  // A reader without an archive (the folder archive).
  CZipReader(bool ignoreCase, bool ignorePaths);

  bool m_ignoreCase;
  bool m_ignorePaths;

 private:
  struct SPoolHandle {
    IReadFile* file;
    bool inUse;
  };

  void init(IReadFile* file, unsigned poolSize);
  void scanLocalHeaders();
  bool scanLocalHeader(long archiveSize);
  bool findDataDescriptor(SZipFileEntry& entry, long archiveSize);
  void deriveNames(SZipFileEntry& entry) const;
  void sortEntries();
  IReadFile* openDeflated(const SZipFileEntry& entry);
  IReadFile* openStored(const SZipFileEntry& entry);
  int takePoolHandle();
  void freePoolHandle(int handle);
  core::stringc entryFullPath(const SZipFileEntry& entry) const;

  IReadFile* m_file;
  bool m_pooled;
  bool m_belongsToFileSystem;
  core::vector<SZipFileEntry> m_fileList;
  core::vector<SPoolHandle> m_pool;
  int m_openPoolFiles;
  bool m_scanError;
  thread::CMutex m_poolMutex;
};

}  // namespace io
}  // namespace strova
