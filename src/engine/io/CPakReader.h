// Pak archives: a 12-byte header (identifier, directory offset, directory length) and a
// directory of 64-byte entries (56-byte name, data offset, data length), all numbers
// little-endian. Entries open as windows on the archive. No messages are logged.
//
//   CPakReader* pak = new CPakReader(file, ignoreCase, ignorePaths);
//   IReadFile* entry = pak->openFile("maps/level1/obj.bin");   // null when absent
//
// Opening moves the archive file's position, so opens of one reader must not overlap.
#pragma once

#include "core/SAllocator.h"
#include "io/IReadFile.h"

namespace strova {
namespace io {

struct SPakFileHeader {
  char tag[4];
  int offset;
  int length;
};

struct SPakFileEntry {
  core::stringc pakFileName;     // as stored (lowered when ignoring case)
  core::stringc simpleFileName;  // the lookup name
  core::stringc path;            // up to and including the last '/'
  int pos;
  int length;
};

enum { PAK_HEADER_SIZE = 12, PAK_ENTRY_SIZE = 64, PAK_NAME_SIZE = 56 };

class CPakReader : public IReferenceCounted {
 public:
  CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths);
  ~CPakReader() override;

  virtual IReadFile* openFile(const char* fileName);
  IReadFile* openFile(int index);
  int findFile(const char* fileName) const;
  int getFileCount() const { return static_cast<int>(m_fileList.size()); }
  const SPakFileEntry* getFileInfo(int index) const;
  IReadFile* getArchiveFile() const { return m_file; }

 private:
  void scanLocalHeader();
  void deriveNames(SPakFileEntry& entry) const;

  IReadFile* m_file;
  SPakFileHeader m_header;
  bool m_ignoreCase;
  bool m_ignorePaths;
  core::vector<SPakFileEntry> m_fileList;
};

}  // namespace io
}  // namespace strova
