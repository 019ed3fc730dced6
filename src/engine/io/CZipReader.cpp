/*
 * Lists the entries of a zip archive by walking its local headers, and opens stored or deflated
 * entries as read files. Construction scans and sorts once; lookups then turn a name into an index
 * of the sorted list, and openFile picks the way to read by compression method. A deflated entry
 * is unpacked whole into memory and checked, while a stored one becomes a window on the archive.
 * With pooling, such a window reads through its own clone of the archive file and holds a
 * reference on the reader; m_poolMutex guards handing out and giving back these handles together
 * with the references they hold.
 */
#include "io/CZipReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "io/CLimitReadFile.h"
#include "io/CMemoryReadFile.h"
#include "io/CReadFile.h"
#include "io/CZipPoolReadFile.h"
#include "io/archiveNames.h"
#include "os/Printer.h"

namespace strova {
namespace io {

namespace {

const unsigned kDataDescriptorSignature = 0x08074b50;
// Deflate cannot expand one input byte into more than 1032 output bytes (a length-258
// match in two bits), so a larger uncompressed size cannot belong to the data.
const unsigned long long kMaxDeflateRatio = 1032;

// Joining the bytes by hand makes the result independent of host byte order and alignment: 50 4B
// 03 04 read by readLE32 gives 0x04034B50.
unsigned readLE16(const unsigned char* p) { return p[0] | (p[1] << 8); }
unsigned readLE32(const unsigned char* p) {
  return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8) | (static_cast<unsigned>(p[2]) << 16) |
         (static_cast<unsigned>(p[3]) << 24);
}

void logError(const char* text, const char* hint) { os::Printer::log(text, hint, ELOG_ERROR); }

// The sort and the search in findFile must use this same order, or entries that are present would
// not be found.
bool simpleNameLess(const SZipFileEntry& a, const SZipFileEntry& b) { return a.simpleFileName < b.simpleFileName; }

// Fields are picked by their offset in the packed header, since the struct in memory may have
// padding. raw must hold at least 30 bytes.
SZipFileHeader parseHeader(const unsigned char* raw) {
  SZipFileHeader h;
  h.Sig = readLE32(raw);
  h.VersionToExtract = static_cast<unsigned short>(readLE16(raw + 4));
  h.GeneralBitFlag = static_cast<unsigned short>(readLE16(raw + 6));
  h.CompressionMethod = static_cast<unsigned short>(readLE16(raw + 8));
  h.LastModFileTime = static_cast<unsigned short>(readLE16(raw + 10));
  h.LastModFileDate = static_cast<unsigned short>(readLE16(raw + 12));
  h.CRC32 = readLE32(raw + 14);
  h.CompressedSize = readLE32(raw + 18);
  h.UncompressedSize = readLE32(raw + 22);
  h.FilenameLength = static_cast<unsigned short>(readLE16(raw + 26));
  h.ExtraFieldLength = static_cast<unsigned short>(readLE16(raw + 28));
  return h;
}

}  // namespace

// The caller keeps its own reference to the file; the one grabbed here belongs to the reader and
// is dropped in the destructor.
CZipReader::CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths, unsigned poolSize)
    : IReferenceCounted(1), m_ignoreCase(ignoreCase), m_ignorePaths(ignorePaths) {
  if (file) file->grab();
  init(file, poolSize);
}

// createReadFile already returns a reference for us, so there is no grab as in the constructor
// above.
CZipReader::CZipReader(const char* fileName, bool ignoreCase, bool ignorePaths, unsigned poolSize)
    : IReferenceCounted(1), m_ignoreCase(ignoreCase), m_ignorePaths(ignorePaths) {
  init(createReadFile(fileName), poolSize);
}

// A reader without an archive: its list stays empty and every openFile gives null.
CZipReader::CZipReader(bool ignoreCase, bool ignorePaths)
    : IReferenceCounted(1), m_ignoreCase(ignoreCase), m_ignorePaths(ignorePaths) {
  init(nullptr, 0);
}

// Takes over one reference to file, which may be null. Any poolSize but 0 turns pooling on; the
// number is only a reservation, as takePoolHandle adds clones beyond it when needed.
void CZipReader::init(IReadFile* file, unsigned poolSize) {
  m_file = file;
  m_pooled = poolSize != 0;
  m_belongsToFileSystem = false;
  m_openPoolFiles = 0;
  m_scanError = false;
  if (!m_file) return;
  scanLocalHeaders();
  sortEntries();
  if (poolSize >= 2) m_pool.reserve(poolSize);
}

// An open pooled entry holds a reference on the reader, so no handle is still lent out when this
// runs.
CZipReader::~CZipReader() {
  for (SPoolHandle& handle : m_pool) {
    if (handle.file) handle.file->drop();
  }
  if (m_file) m_file->drop();
}

// The local headers follow each other from the archive's start, wherever the file was
// left by whoever read it before.
void CZipReader::scanLocalHeaders() {
  long archiveSize = m_file->getSize();
  if (!m_file->seek(0, false)) {
    m_scanError = true;
    return;
  }
  while (scanLocalHeader(archiveSize)) {
  }
}

// Reads one local header and its name, checks that the entry lies inside the archive,
// and moves to the next header. False ends the scan: the entries before stay.
bool CZipReader::scanLocalHeader(long archiveSize) {
  unsigned char raw[ZIP_LOCAL_HEADER_SIZE];
  long headerPos = m_file->getPos();
  // A short read is the plain end of the archive and does not set m_scanError.
  if (m_file->read(raw, ZIP_LOCAL_HEADER_SIZE) != ZIP_LOCAL_HEADER_SIZE) return false;
  SZipFileEntry entry;
  entry.header = parseHeader(raw);
  // Another signature, such as that of the central directory after the last entry, also ends the
  // scan without an error.
  if (entry.header.Sig != ZIP_LOCAL_HEADER_SIGNATURE) return false;

  const SZipFileHeader& h = entry.header;
  long long namePos = headerPos + ZIP_LOCAL_HEADER_SIZE;
  long long dataPos = namePos + h.FilenameLength + h.ExtraFieldLength;
  // The sum is made in 64 bits and checked against the int range because fileDataPosition is an
  // int.
  if (dataPos > archiveSize || dataPos > 0x7FFFFFFF) {
    logError("Zip entry header reaches past the end of the archive", m_file->getFileName().c_str());
    m_scanError = true;
    return false;
  }
  bool nameFits = h.FilenameLength <= ZIP_MAX_NAME_LENGTH;
  if (nameFits) {
    char name[ZIP_MAX_NAME_LENGTH + 1];
    if (m_file->read(name, h.FilenameLength) != h.FilenameLength) {
      m_scanError = true;
      return false;
    }
    name[h.FilenameLength] = 0;
    entry.zipFileName.assign(name, h.FilenameLength);
  }
  entry.fileDataPosition = static_cast<int>(dataPos);
  long long next;
  // Bit 3 of the flags: the sizes in the local header cannot be relied on, so next must come from
  // the measured data.
  if (h.GeneralBitFlag & 0x8) {
    // Sizes follow the data in a descriptor; measure the data to find them.
    if (!findDataDescriptor(entry, archiveSize)) {
      logError("Zip entry with a data descriptor could not be measured", m_file->getFileName().c_str());
      m_scanError = true;
      return false;
    }
    // findDataDescriptor has left the file just after the descriptor, which is where the next
    // header starts.
    next = m_file->getPos();
  } else {
    next = dataPos + h.CompressedSize;
    if (next > archiveSize) {
      logError("Zip entry data reaches past the end of the archive", entry.zipFileName.c_str());
      m_scanError = true;
      return false;
    }
  }
  const SZipFileHeader& sized = entry.header;
  // Stored data is its own size; deflated data has a bounded ratio. Other methods are
  // never unpacked here, so their sizes do not matter.
  bool sizesPossible = true;
  // openStored makes its window UncompressedSize bytes long, so this check also keeps the window
  // inside the entry's data.
  if (sized.CompressionMethod == 0) sizesPossible = sized.UncompressedSize <= sized.CompressedSize;
  // One extra ratio is allowed as slack: 10 compressed bytes may announce up to 10 * 1032 + 1032 =
  // 11352 bytes. This bounds what openDeflated allocates.
  if (sized.CompressionMethod == 8)
    sizesPossible = sized.UncompressedSize <= sized.CompressedSize * kMaxDeflateRatio + kMaxDeflateRatio;
  if (!sizesPossible) {
    logError("Zip entry sizes do not fit its data", entry.zipFileName.c_str());
    m_scanError = true;
    return false;
  }
  // The file may still stand right after the name, so extra field and data are skipped here. This
  // comes before the name check so that a skipped entry does not stop the scan.
  if (!m_file->seek(static_cast<long>(next), false)) {
    m_scanError = true;
    return false;
  }
  if (!nameFits) {
    logError("Zip entry name of 1024 bytes or more skipped", m_file->getFileName().c_str());
    return true;
  }
  deriveNames(entry);
  m_fileList.push_back(entry);
  return true;
}

// For an entry with flag bit 3: finds where its data ends, fills in the sizes and CRC
// from the descriptor, and leaves the archive positioned after the descriptor.
bool CZipReader::findDataDescriptor(SZipFileEntry& entry, long archiveSize) {
  SZipFileHeader& h = entry.header;
  long dataPos = entry.fileDataPosition;
  long long compressed = -1;
  long long uncompressed = -1;
  unsigned char block[16384];
  if (h.CompressionMethod == 8) {
    // The deflate stream tells where it ends.
    unsigned char out[16384];
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    // Negative window bits ask zlib for raw deflate data, as zip entries carry no zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    if (!m_file->seek(dataPos, false)) {
      inflateEnd(&stream);
      return false;
    }
    int result = Z_OK;
    while (result == Z_OK) {
      if (stream.avail_in == 0) {
        int got = m_file->read(block, sizeof(block));
        if (got <= 0) break;
        stream.next_in = block;
        stream.avail_in = static_cast<unsigned>(got);
      }
      // The output is thrown away by reusing the same buffer; only the stream's totals are wanted.
      stream.next_out = out;
      stream.avail_out = sizeof(out);
      result = inflate(&stream, Z_NO_FLUSH);
      if (stream.total_out > 0xFFFFFFFFul) break;
    }
    if (result == Z_STREAM_END) {
      // total_in counts just the bytes the stream used, not the rest of the block that was read
      // past its end.
      compressed = static_cast<long long>(stream.total_in);
      uncompressed = static_cast<long long>(stream.total_out);
    }
    inflateEnd(&stream);
    if (compressed < 0) return false;
  } else if (h.CompressionMethod == 0) {
    // Stored data has no end of its own: find a signed descriptor whose sizes both
    // equal its distance from the start of the data.
    long pos = dataPos;
    // A descriptor of 16 bytes can straddle two blocks. A full block tests starts 0 to 16368, and
    // the next block begins at 16384 - 15 = 16369, so no start is left out or tested twice.
    const long overlap = 15;
    while (compressed < 0 && pos < archiveSize) {
      if (!m_file->seek(pos, false)) return false;
      int got = m_file->read(block, sizeof(block));
      if (got < 16) return false;
      for (int i = 0; i + 16 <= got; ++i) {
        if (readLE32(block + i) != kDataDescriptorSignature) continue;
        long distance = pos + i - dataPos;
        // With data at 100 and a signature at 130 the distance is 30, and both size fields, 8 and
        // 12 bytes after the signature, must read 30. This passes over signature bytes that merely
        // occur in the data.
        if (readLE32(block + i + 8) == static_cast<unsigned>(distance) &&
            readLE32(block + i + 12) == static_cast<unsigned>(distance)) {
          compressed = uncompressed = distance;
          break;
        }
      }
      pos += got - overlap;
    }
    if (compressed < 0) return false;
  } else {
    return false;
  }

  long long descriptorPos = dataPos + compressed;
  // Twelve bytes, the CRC and two sizes, are the shortest descriptor; the signature before them is
  // optional.
  if (descriptorPos + 12 > archiveSize || !m_file->seek(static_cast<long>(descriptorPos), false)) return false;
  int got = m_file->read(block, 16);
  if (got < 12) return false;
  int skip = 0;
  if (got >= 16 && readLE32(block) == kDataDescriptorSignature) skip = 4;
  else if (readLE32(block) == kDataDescriptorSignature && got < 16) return false;
  unsigned crc = readLE32(block + skip);
  // The measured sizes are 64-bit and the fields 32-bit, so data too long for the fields fails
  // here instead of being cut down.
  if (readLE32(block + skip + 4) != compressed || readLE32(block + skip + 8) != uncompressed) return false;
  h.CRC32 = crc;
  h.CompressedSize = static_cast<unsigned>(compressed);
  h.UncompressedSize = static_cast<unsigned>(uncompressed);
  // Moves past 12 bytes, or 16 when the descriptor had a signature.
  return m_file->seek(static_cast<long>(descriptorPos + 12 + skip), false);
}

// "data/tex/a.png" gets the path "data/tex" and the simple name "a.png". A name without a slash,
// or with its only slash in front, has an empty path and stays whole. Lower-casing comes first so
// that both parts inherit it.
void CZipReader::deriveNames(SZipFileEntry& entry) const {
  if (m_ignoreCase) lowerAscii(entry.zipFileName);
  size_t slash = entry.zipFileName.rfind('/');
  if (slash == core::stringc::npos || slash == 0) {
    entry.path.clear();
    entry.simpleFileName = entry.zipFileName;
  } else {
    entry.path = entry.zipFileName.substr(0, slash);
    entry.simpleFileName = entry.zipFileName.substr(slash + 1);
  }
  // When paths count, the lookup key is the whole name; path is still filled in.
  if (!m_ignorePaths) entry.simpleFileName = entry.zipFileName;
}

// Heap sort is not stable, so entries with equal names end up in no promised order. Indexes are
// valid only after this.
void CZipReader::sortEntries() {
  std::make_heap(m_fileList.begin(), m_fileList.end(), simpleNameLess);
  std::sort_heap(m_fileList.begin(), m_fileList.end(), simpleNameLess);
}

int CZipReader::findFile(const char* fileName) const {
  if (!fileName) return -1;
  // The wanted name is prepared under the same two flags that shaped the keys in deriveNames; the
  // forms have to agree for a match.
  return findSortedEntry(m_fileList, archiveLookupName(fileName, m_ignoreCase, m_ignorePaths), simpleNameLess);
}

const SZipFileEntry* CZipReader::getFileInfo(int index) const {
  if (index < 0 || index >= getFileCount()) return nullptr;
  return &m_fileList[static_cast<size_t>(index)];
}

// A name that is not found becomes index -1, which getFileInfo turns into null and so into a null
// file.
IReadFile* CZipReader::openFile(const char* fileName) { return openFile(findFile(fileName)); }

IReadFile* CZipReader::openFile(int index) {
  const SZipFileEntry* entry = getFileInfo(index);
  if (!entry || !m_file) return nullptr;
  switch (entry->header.CompressionMethod) {
    case 0:
      return openStored(*entry);
    case 8:
      return openDeflated(*entry);
    default:
      logError("file has unsupported compression method.", entry->simpleFileName.c_str());
      return nullptr;
  }
}

IReadFile* CZipReader::openDeflated(const SZipFileEntry& entry) {
  unsigned long uncompressedSize = entry.header.UncompressedSize;
  unsigned long compressedSize = entry.header.CompressedSize;
  // An empty entry still gets one byte, so its buffers are real allocations like any others.
  unsigned char* output = new (std::nothrow) unsigned char[uncompressedSize ? uncompressedSize : 1];
  unsigned char* input = new (std::nothrow) unsigned char[compressedSize ? compressedSize : 1];
  if (!output || !input) {
    logError("Not enough memory for decompressing", entry.simpleFileName.c_str());
    delete[] output;
    delete[] input;
    return nullptr;
  }
  // A failed seek or short read is remembered in ok, and the shared error path below then frees
  // both buffers.
  bool ok = m_file->seek(entry.fileDataPosition, false) &&
            m_file->read(input, static_cast<unsigned>(compressedSize)) == static_cast<int>(compressedSize);
  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  stream.next_in = input;
  stream.avail_in = static_cast<unsigned>(compressedSize);
  stream.next_out = output;
  stream.avail_out = static_cast<unsigned>(uncompressedSize);
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
    logError("Error decompressing", entry.simpleFileName.c_str());
    delete[] output;
    delete[] input;
    return nullptr;
  }
  // A stream that ends early, is damaged, or does not give exactly the announced size
  // is no valid entry.
  int result = inflate(&stream, Z_FINISH);
  // total_out is read before inflateEnd, while the stream's state is still there.
  ok = ok && result == Z_STREAM_END && stream.total_out == uncompressedSize;
  inflateEnd(&stream);
  // A damaged stream can still inflate to the full length: only the CRC tells.
  ok = ok && crc32(0L, output, static_cast<uInt>(uncompressedSize)) == entry.header.CRC32;
  delete[] input;
  if (!ok) {
    logError("Error decompressing", entry.simpleFileName.c_str());
    delete[] output;
    return nullptr;
  }
  // On success output is not freed here but passes to the memory file.
  return new CMemoryReadFile(output, static_cast<long>(uncompressedSize), entry.zipFileName.c_str(), true);
}

// Inside "pack.zip" the entry "a.txt" becomes the archive's full path, then "/a.txt". A reader
// that belongs to the file system gives the entry name alone.
core::stringc CZipReader::entryFullPath(const SZipFileEntry& entry) const {
  if (m_belongsToFileSystem) return entry.simpleFileName;
  core::stringc full = m_file->getFullPath();
  full += "/";
  full += entry.simpleFileName;
  return full;
}

IReadFile* CZipReader::openStored(const SZipFileEntry& entry) {
  core::stringc fullPath = entryFullPath(entry);
  if (!m_pooled) {
    // The window is told its size but not its start, so the file must be moved to the data before
    // it is made.
    if (!m_file->seek(entry.fileDataPosition, false)) return nullptr;
    return new CLimitReadFile(m_file, static_cast<long>(entry.header.UncompressedSize),
                              entry.simpleFileName.c_str(), fullPath.c_str(), true);
  }
  int handle;
  IReadFile* file;
  {
    std::lock_guard<thread::CMutex> lock(m_poolMutex);
    handle = takePoolHandle();
    file = getPoolHandle(handle);
    if (!file || !file->seek(entry.fileDataPosition, false)) {
      // Undoes takePoolHandle, also when cloning gave null. releasePoolHandle would be wrong here:
      // it drops a reference that has not been grabbed yet.
      freePoolHandle(handle);
      return nullptr;
    }
    // Taken under the lock because releasePoolHandle and dropShared compare the count under it.
    grab();  // the entry's reference, given back by releasePoolHandle
  }
  return new CZipPoolReadFile(this, handle, static_cast<long>(entry.header.UncompressedSize),
                              entry.simpleFileName.c_str(), fullPath.c_str());
}

// Handles 1.. are clones of the archive file. The archive file itself is never lent:
// deflated entries and the scan seek and read it, and a stored entry reading through it
// at the same time would see their position instead of its own.
int CZipReader::takePoolHandle() {
  ++m_openPoolFiles;
  // An idle clone is used first, then an empty slot, then a new one. With slots busy, empty, idle
  // the result is handle 3; without the idle one, slot 2 gets a fresh clone.
  for (size_t i = 0; i < m_pool.size(); ++i) {
    if (m_pool[i].file && !m_pool[i].inUse) {
      m_pool[i].inUse = true;
      return static_cast<int>(i + 1);
    }
  }
  SPoolHandle fresh = {m_file->clone(false), true};
  for (size_t i = 0; i < m_pool.size(); ++i) {
    if (!m_pool[i].file) {
      m_pool[i] = fresh;
      return static_cast<int>(i + 1);
    }
  }
  // A handle is its slot number plus one, so slots are never erased or moved while handles are
  // out, and 0 is no handle.
  m_pool.push_back(fresh);
  return static_cast<int>(m_pool.size());
}

IReadFile* CZipReader::getPoolHandle(int handle) const {
  if (handle <= 0 || static_cast<size_t>(handle) > m_pool.size()) return nullptr;
  return m_pool[static_cast<size_t>(handle - 1)].file;
}

// Called from the destructor of CZipPoolReadFile, once for each handle lent.
void CZipReader::releasePoolHandle(int handle) {
  m_poolMutex.lock();
  freePoolHandle(handle);
  // The last reference is only ever ours here: nobody can grab it once we let go.
  bool last = getReferenceCount() == 1;
  if (!last) drop();
  // The mutex is a member, so it must be unlocked before a final drop destroys the reader. After a
  // drop that was not the last, the reader is still held by someone else who has to take this lock
  // to let go.
  m_poolMutex.unlock();
  if (last) drop();
}

// Lets go of a reference while pooled entries may be giving back theirs: both sides change the
// count under the same mutex, with the final drop outside it as in releasePoolHandle.
void CZipReader::dropShared() {
  m_poolMutex.lock();
  bool last = getReferenceCount() == 1;
  if (!last) drop();
  m_poolMutex.unlock();
  if (last) drop();
}

// Call with the lock held. The clone stays open in its slot for the next entry.
void CZipReader::freePoolHandle(int handle) {
  if (handle <= 0 || static_cast<size_t>(handle) > m_pool.size()) return;
  m_pool[static_cast<size_t>(handle - 1)].inUse = false;
  if (m_openPoolFiles > 0) --m_openPoolFiles;
}

// Slots emptied by releaseUnusedPoolHandles, or whose clone failed, are not counted.
int CZipReader::getPoolHandleCount() const {
  int count = 0;
  for (const SPoolHandle& handle : m_pool) count += handle.file ? 1 : 0;
  return count;
}

// Closes idle clones from the back until as many remain as entries are open: with 5 clones and 2
// open entries, 3 go. With fewer than two open entries nothing is closed. Returns the number
// closed.
int CZipReader::releaseUnusedPoolHandles() {
  std::lock_guard<thread::CMutex> lock(m_poolMutex);
  if (m_openPoolFiles < 2) return 0;
  int keep = m_openPoolFiles;  // every open entry reads through a clone of its own
  int clones = getPoolHandleCount();
  int released = 0;
  for (size_t i = m_pool.size(); i-- > 0 && clones > keep;) {
    if (m_pool[i].file && !m_pool[i].inUse) {
      m_pool[i].file->drop();
      // The slot is emptied but kept, so the handles of later slots still fit; takePoolHandle
      // fills it again.
      m_pool[i].file = nullptr;
      --clones;
      ++released;
    }
  }
  return released;
}

// Looks only at the first four bytes and puts the file's position back, so the caller can go on
// reading where it was.
bool CZipReader::isValid(IReadFile* file) {
  if (!file) return false;
  long saved = file->getPos();
  unsigned char sig[4];
  bool valid = file->seek(0, false) && file->read(sig, 4) == 4 && readLE32(sig) == ZIP_LOCAL_HEADER_SIGNATURE;
  file->seek(saved, false);
  return valid;
}

// A file that cannot be opened is null, which the check above reports as not valid.
bool CZipReader::isValid(const char* fileName) {
  IReadFile* file = createReadFile(fileName);
  bool valid = isValid(file);
  if (file) file->drop();
  return valid;
}

}  // namespace io
}  // namespace strova
