// Serves stored entries of one zip archive to the audio file system. The constructor
// walks the local file headers from the start (signature 0x04034B50 or 0x05044C51) and
// indexes every entry by name; getFileInfo answers where a stored entry's bytes lie, so
// the file system opens a window on the archive. Compressed entries are indexed but
// never served. The central directory is never read.
#pragma once

#include <cstdint>

#include "system/WumMemory.h"
#include "files/FileInterface.h"

namespace wum {

class FileSystemInterface;

// Byte-wise order, the shorter first on a common prefix.
struct StringComp {
  bool operator()(const WString& a, const WString& b) const;
};

struct SZipLocalHeader {
  uint32_t signature;
  uint16_t versionNeeded;
  uint16_t flags;
  uint16_t compressionMethod;
  uint16_t modificationTime;
  uint16_t modificationDate;
  uint32_t crc32;
  uint32_t compressedSize;
  uint32_t uncompressedSize;
  uint16_t nameLength;
  uint16_t extraLength;
};

struct SZipFileEntry {
  WString zipFileName;     // the full name as stored (case-folded with ignore case)
  WString simpleFileName;  // the index key
  WString path;            // up to and including the last '/'
  int fileDataPosition = 0;
  SZipLocalHeader header{};
};

class CZipReader : public WumObject {
 public:
  static const uint32_t kSignature = 0x04034B50u;
  static const uint32_t kAltSignature = 0x05044C51u;
  static const int kMaxNameLength = 1023;

  CZipReader(const char* path, bool ignoreCase, bool ignorePaths);
  virtual ~CZipReader();
  virtual bool getFileInfo(const char* name, int& offset, int& size);

  int getFileCount() const { return static_cast<int>(m_index.size()); }
  bool IsOpen() const { return m_file != nullptr; }
  const char* GetArchivePath() const { return m_path.c_str(); }

  static void deletePathFromFilename(WString& name);

 private:
  bool scanLocalHeader();
  void extractFilename(SZipFileEntry* entry);
  void foldCase(WString& text) const;

  FileInterface* m_file = nullptr;
  FileSystemInterface* m_fileSystem = nullptr;  // the one that opened the archive closes it
  WString m_path;
  bool m_ignoreCase;
  bool m_ignorePaths;
  int64_t m_archiveSize = 0;
  WMap<WString, SZipFileEntry, StringComp> m_index;
};

}  // namespace wum
