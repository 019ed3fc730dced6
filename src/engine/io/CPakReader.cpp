/*
 * Loads a pak directory into a sorted list at construction and opens entries as length-limited
 * windows on the shared archive file. The constructor takes a reference on the file, scans the
 * header and directory, then sorts by lookup name; findFile depends on that order, so the list
 * must not change afterwards. Opening by name resolves to an index, and opening by index seeks the
 * archive and wraps it.
 */
#include "io/CPakReader.h"

#include <algorithm>
#include <cstring>

#include "io/CLimitReadFile.h"
#include "io/archiveNames.h"
#include "os/Printer.h"

namespace strova {
namespace io {

namespace {

// Building the number from shifted bytes makes it independent of the host's byte order: 78 56 34
// 12 gives 0x12345678.
int readLE32(const unsigned char* p) {
  return static_cast<int>(static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8) |
                          (static_cast<unsigned>(p[2]) << 16) | (static_cast<unsigned>(p[3]) << 24));
}

// Character by character as signed bytes, a prefix before the longer name.
bool signedNameLess(const core::stringc& a, const core::stringc& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes from 0x80 up are negative here and sort before ASCII: 0xE9 is -23 and precedes 'a'.
    signed char x = static_cast<signed char>(a[i]);
    signed char y = static_cast<signed char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool entryLess(const SPakFileEntry& a, const SPakFileEntry& b) {
  return signedNameLess(a.simpleFileName, b.simpleFileName);
}

}  // namespace

CPakReader::CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
    : IReferenceCounted(1), m_file(file), m_ignoreCase(ignoreCase), m_ignorePaths(ignorePaths) {
  std::memset(&m_header, 0, sizeof(m_header));
  if (!m_file) return;
  m_file->grab();
  scanLocalHeader();
  if (m_fileList.size() >= 2) {
    // Must use the same comparison as the search in findFile. Heap sorting is not stable, so
    // entries with equal names end up in no particular order.
    std::make_heap(m_fileList.begin(), m_fileList.end(), entryLess);
    std::sort_heap(m_fileList.begin(), m_fileList.end(), entryLess);
  }
}

CPakReader::~CPakReader() {
  if (m_file) m_file->drop();
}

void CPakReader::scanLocalHeader() {
  unsigned char raw[PAK_HEADER_SIZE];
  // Reads from where the file stands, so the archive must be handed over positioned at its start.
  if (m_file->read(raw, PAK_HEADER_SIZE) != PAK_HEADER_SIZE) return;
  std::memcpy(m_header.tag, raw, 4);
  m_header.offset = readLE32(raw + 4);
  m_header.length = readLE32(raw + 8);
  if (m_header.tag[0] != 'P' && m_header.tag[1] != 'A') return;
  if (m_header.length < PAK_ENTRY_SIZE) return;
  // The directory must lie inside the archive.
  long long end = static_cast<long long>(m_header.offset) + m_header.length;
  if (m_header.offset < 0 || end > m_file->getSize()) {
    os::Printer::log("Pak directory reaches past the end of the archive", m_file->getFileName().c_str(),
                     ELOG_ERROR);
    return;
  }
  if (!m_file->seek(m_header.offset, false)) return;
  // A trailing partial record is ignored: a length of 200 gives 3 entries.
  int count = m_header.length / PAK_ENTRY_SIZE;
  m_fileList.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    unsigned char record[PAK_ENTRY_SIZE];
    // A short read ends the scan but keeps the entries already listed.
    if (m_file->read(record, PAK_ENTRY_SIZE) != PAK_ENTRY_SIZE) return;
    char name[PAK_NAME_SIZE + 1];
    std::memcpy(name, record, PAK_NAME_SIZE);
    // A name may fill all 56 bytes without a terminator.
    name[PAK_NAME_SIZE] = 0;
    SPakFileEntry entry;
    entry.pakFileName = name;
    entry.pos = readLE32(record + 56);
    entry.length = readLE32(record + 60);
    deriveNames(entry);
    m_fileList.push_back(entry);
  }
}

void CPakReader::deriveNames(SPakFileEntry& entry) const {
  if (m_ignoreCase) lowerAscii(entry.pakFileName);
  size_t slash = entry.pakFileName.rfind('/');
  // A slash in first place counts as no directory, so "/a.txt" keeps its full name and an empty
  // path.
  if (slash == core::stringc::npos || slash == 0) {
    entry.path.clear();
    entry.simpleFileName = entry.pakFileName;
  } else {
    entry.path = entry.pakFileName.substr(0, slash + 1);
    entry.simpleFileName = entry.pakFileName.substr(slash + 1);
  }
  if (!m_ignorePaths) entry.simpleFileName = entry.pakFileName;
}

int CPakReader::findFile(const char* fileName) const {
  if (!fileName) return -1;
  return findSortedEntry(m_fileList, archiveLookupName(fileName, m_ignoreCase, m_ignorePaths), entryLess);
}

const SPakFileEntry* CPakReader::getFileInfo(int index) const {
  if (index < 0 || index >= getFileCount()) return nullptr;
  return &m_fileList[static_cast<size_t>(index)];
}

IReadFile* CPakReader::openFile(const char* fileName) {
  int index = findFile(fileName);
  return index < 0 ? nullptr : openFile(index);
}

IReadFile* CPakReader::openFile(int index) {
  const SPakFileEntry* entry = getFileInfo(index);
  if (!entry || !m_file) return nullptr;
  // A window opened where the seek did not land would serve other bytes.
  if (!m_file->seek(entry->pos, false)) return nullptr;
  return createLimitReadFile(entry->simpleFileName.c_str(), m_file, entry->length);
}

}  // namespace io
}  // namespace strova
