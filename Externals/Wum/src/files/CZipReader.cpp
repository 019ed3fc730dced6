/*
 * Builds the name index once, in the constructor, and answers later lookups from memory without
 * touching the archive file. Scanning depends on the file position: each scanLocalHeader that
 * succeeds leaves the file at the start of the next header, so the constructor just repeats it
 * until it fails. The ignore-case and ignore-paths settings shape both the stored keys and the
 * names looked up, so a change to one side needs the matching change on the other.
 */
#include "files/CZipReader.h"

#include <cstring>

#include "system/Console.h"
#include "files/FileSystemInterface.h"

namespace wum {

namespace {

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Bytes are widened before shifting, because a top byte of 0x80 or more shifted by 24 would not
// fit a signed int. The bytes 50 4B 03 04 give 0x04034B50.
uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

// Equal names yield false both ways round, as the map's ordering requires.
bool StringComp::operator()(const WString& a, const WString& b) const {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  int c = std::memcmp(a.data(), b.data(), common);
  if (c != 0) return c < 0;
  return a.size() < b.size();
}

CZipReader::CZipReader(const char* path, bool ignoreCase, bool ignorePaths)
    : m_ignoreCase(ignoreCase), m_ignorePaths(ignorePaths) {
  FileSystemInterface* fs = FileSystemInterface::GetInstance();
  if (!fs || !path) return;
  m_file = fs->OpenFile(path, WUM_FILE_RB);
  if (!m_file) return;
  m_fileSystem = fs;
  m_path = path;
  // The archive's size bounds every entry: a header that points past it ends the scan.
  if (m_file->Seek(0, WUM_SEEK_END) == 0) m_archiveSize = m_file->Tell();
  m_file->Seek(0, WUM_SEEK_SET);
  // Entries indexed before the scan stops stay available, and the reader still counts as open.
  while (scanLocalHeader()) {
  }
}

CZipReader::~CZipReader() {
  if (m_file && m_fileSystem) m_fileSystem->CloseFile(m_file);
  m_file = nullptr;
  m_index.clear();
}

bool CZipReader::scanLocalHeader() {
  unsigned char raw[30];
  // The fixed part is decoded byte by byte, since the struct's padding differs from the file:
  // crc32 sits at byte 14 here but usually at 16 in SZipLocalHeader.
  if (m_file->Read(raw, 1, 30) != 30) return false;
  SZipFileEntry entry;
  SZipLocalHeader& h = entry.header;
  h.signature = le32(raw);
  if (h.signature != kSignature && h.signature != kAltSignature) return false;
  h.versionNeeded = le16(raw + 4);
  h.flags = le16(raw + 6);
  h.compressionMethod = le16(raw + 8);
  h.modificationTime = le16(raw + 10);
  h.modificationDate = le16(raw + 12);
  h.crc32 = le32(raw + 14);
  h.compressedSize = le32(raw + 18);
  h.uncompressedSize = le32(raw + 22);
  h.nameLength = le16(raw + 26);
  h.extraLength = le16(raw + 28);

  // A name of more than 1023 bytes keeps its first 1023; the rest is skipped.
  char name[kMaxNameLength + 1];
  int kept = h.nameLength < kMaxNameLength ? h.nameLength : kMaxNameLength;
  if (kept > 0 && m_file->Read(name, 1, kept) != kept) return false;
  entry.zipFileName.assign(name, static_cast<size_t>(kept));
  // A 1500-byte name with 20 extra bytes keeps 1023 and skips 477 + 20 = 497.
  int skip = (h.nameLength - kept) + h.extraLength;
  if (skip > 0 && m_file->Seek(skip, WUM_SEEK_CUR) != 0) return false;
  // Has to run before the entry is indexed, because it fills in the key.
  extractFilename(&entry);

  if (h.flags & 0x0008) {
    unsigned char descriptor[12];
    if (m_file->Read(descriptor, 1, 12) != 12) return false;
    h.crc32 = le32(descriptor);
    h.compressedSize = le32(descriptor + 4);
    h.uncompressedSize = le32(descriptor + 8);
  }

  int dataPosition = m_file->Tell();
  if (dataPosition < 0) return false;
  // Summed in 64 bits so a huge compressedSize cannot wrap round and pass the check. Passing it
  // also means the end fits the int that Seek takes, as the archive size itself came from an int.
  int64_t dataEnd = static_cast<int64_t>(dataPosition) + h.compressedSize;
  if (dataEnd > m_archiveSize) return false;  // data past the archive: the scan ends here
  entry.fileDataPosition = dataPosition;
  if (h.compressedSize > 0 && m_file->Seek(static_cast<int>(dataEnd), WUM_SEEK_SET) != 0) return false;

  // A later entry of the same name wins.
  SZipFileEntry& indexed = m_index[entry.simpleFileName];
  indexed = entry;
  return true;
}

// Only ASCII letters change, whatever the locale, so the bytes of multi-byte UTF-8 characters are
// left intact.
void CZipReader::foldCase(WString& text) const {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

// With both settings on, "Sfx/Hit.wav" gets the key "hit.wav" and the path "sfx/". With paths
// kept, the key is the full name.
void CZipReader::extractFilename(SZipFileEntry* entry) {
  if (entry->zipFileName.empty()) return;
  if (m_ignoreCase) foldCase(entry->zipFileName);
  size_t slash = entry->zipFileName.rfind('/');
  if (slash == WString::npos) {
    entry->simpleFileName = entry->zipFileName;
    entry->path.clear();
  } else {
    entry->simpleFileName = entry->zipFileName.substr(slash + 1);
    entry->path = entry->zipFileName.substr(0, slash + 1);
  }
  if (!m_ignorePaths) entry->simpleFileName = entry->zipFileName;
}

void CZipReader::deletePathFromFilename(WString& name) {
  size_t separator = name.find_last_of("/\\");
  if (separator == WString::npos || separator == 0) return;
  name.erase(0, separator + 1);
}

bool CZipReader::getFileInfo(const char* name, int& offset, int& size) {
  if (!name) return false;
  WString key(name);
  if (m_ignorePaths) deletePathFromFilename(key);
  if (m_ignoreCase) foldCase(key);
  auto found = m_index.find(key);
  // Method 0 means stored, the one case where the archive's bytes are the file's own bytes and can
  // be read through a window. On failure offset and size are left untouched.
  if (found == m_index.end() || found->second.header.compressionMethod != 0) return false;
  offset = found->second.fileDataPosition;
  size = static_cast<int>(found->second.header.uncompressedSize);
  Console* console = Console::GetInstance();
  if (console) console->Print(5, "Found file %s\n", name);
  return true;
}

}  // namespace wum
