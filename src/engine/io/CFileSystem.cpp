/*
 * Opens files by name from mounted archives first, then as plain files, and last from zips nested
 * inside other files. Zip archives are searched before pak archives and these before folders, each
 * kind in the order added. The recorded working directory and the name map are static, so all
 * instances share them, and creating a file system blanks the recorded directory for the others
 * too. The mutex guards archive searches and the readers kept for nested zips; the helpers that
 * touch those readers expect the caller to hold it.
 */
#include "io/CFileSystem.h"

#include <unistd.h>

#include <cstring>
#include <mutex>

#include "io/CAttributes.h"
#include "io/CFileList.h"
#include "io/CMemoryReadFile.h"
#include "io/CPakReader.h"
#include "io/CReadFile.h"
#include "io/CUnZipReader.h"
#include "io/CWriteFile.h"
#include "io/CXMLWriter.h"
#include "io/CZipReader.h"
#include "io/SObfuscationScheme.h"

namespace strova {
namespace io {

// An empty text means that no directory is recorded, and relative names are then opened as given.
char CFileSystem::WorkingDirectory[CFileSystem::WORKING_DIRECTORY_SIZE];
// Maps a requested name to the stored one, prefix included. Lookups turn backslashes into slashes
// first, so a key holding a backslash would never match.
CFileSystem::ObfuscationMapType CFileSystem::ObfuscationMap;

namespace {

bool endsInSeparator(const char* text) {
  size_t n = std::strlen(text);
  return n > 0 && (text[n - 1] == '/' || text[n - 1] == '\\');
}

}  // namespace

IFileSystem* createFileSystem() { return new CFileSystem(); }

CFileSystem::CFileSystem() { std::memset(WorkingDirectory, 0, sizeof(WorkingDirectory)); }

CFileSystem::~CFileSystem() { clear(); }

void CFileSystem::resetProcessState() {
  // Blanks only the record; the process stays in the directory that chdir last moved it to.
  std::memset(WorkingDirectory, 0, sizeof(WorkingDirectory));
  ObfuscationMap.clear();
}

// Resolves a name in two steps: through the name map, then by putting the recorded directory
// before a relative result. With "/data" recorded and "a/b.png" mapped to "x1", the name
// "/data/a/b.png" is cut to "a/b.png", mapped to "x1" and opened as "/data/x1". A null name or a
// failed open gives null.
CFilePtr CFileSystem::open(const char* fileName, const char* mode) {
  if (!fileName) return nullptr;
  core::stringc name(fileName);
  bool mapped = false;
  size_t wdLength = std::strlen(WorkingDirectory);
  if (!ObfuscationMap.empty()) {
    core::stringc key = name;
    if (key.size() >= 2 && key[0] == '.' && (key[1] == '/' || key[1] == '\\')) key.erase(0, 2);
    if (wdLength && key.compare(0, wdLength, WorkingDirectory) == 0) {
      // Both "/data" and "/data/" drop six characters here, so the key starts after the slash
      // either way.
      size_t drop = wdLength + (endsInSeparator(WorkingDirectory) ? 0 : 1);
      key.erase(0, drop < key.size() ? drop : key.size());
    }
    for (char& c : key) {
      if (c == '\\') c = '/';
    }
    ObfuscationMapType::const_iterator found = ObfuscationMap.find(key);
    if (found != ObfuscationMap.end()) {
      name = found->second;
      mapped = true;
    }
  }
  // Absolute names and names holding a colon are opened as they are. A mapped name passes through
  // here too, so a relative stored name also lies under the working directory.
  if (name.find(':') == core::stringc::npos && (name.empty() || name[0] != '/') && wdLength) {
    core::stringc full(WorkingDirectory);
    if (!endsInSeparator(WorkingDirectory)) full += '/';
    full += name;
    name = full;
  }
  AFILE* handle = Fopen(name.c_str(), mode);
  if (!handle) return nullptr;
  return CFilePtr(new CFile(handle, name.c_str(), mapped));
}

IReadFile* CFileSystem::createAndOpenFileFromArchives(const char* fileName) {
  std::lock_guard<thread::CMutex> lock(m_mutex);
  // The mount matters only to openNested, so it is discarded here.
  const void* mount = nullptr;
  return openFromArchives(fileName, &mount);
}

// The caller holds the mutex. On success the mount is set to the zip or pak archive that held the
// entry, which lets openNested tie kept readers to it; a hit in a folder leaves it null.
IReadFile* CFileSystem::openFromArchives(const char* fileName, const void** mount) {
  *mount = nullptr;
  for (CZipReader* zip : m_zipFileSystems) {
    if (IReadFile* file = zip->openFile(fileName)) {
      *mount = zip;
      return file;
    }
  }
  for (CPakReader* pak : m_pakFileSystems) {
    if (IReadFile* file = pak->openFile(fileName)) {
      *mount = pak;
      return file;
    }
  }
  // A folder's files can change under it: what is read from one is not kept.
  for (CUnZipReader* folder : m_unzipFileSystems) {
    if (IReadFile* file = folder->openFile(fileName)) return file;
  }
  return nullptr;
}

// Finds or builds the shared reader for the zip at this path. The map owns the reader until
// forgetNestedReaders drops it, so callers must not drop the result. The file is looked at only
// when the path is not kept yet, and one that is no zip gives null. The mount is stored beside the
// reader so that removing that archive also discards what came out of it.
CZipReader* CFileSystem::nestedReader(const core::stringc& path, const void* mount, IReadFile* file) {
  auto found = m_nestedReaders.find(path);
  if (found != m_nestedReaders.end()) return found->second.Reader;
  if (!file || !CZipReader::isValid(file)) return nullptr;
  CZipReader* reader = new CZipReader(file, true, true, 0);
  m_nestedReaders.emplace(path, SNestedReader{mount, reader});
  return reader;
}

// A null mount drops every kept reader; otherwise only those that came out of that archive go.
void CFileSystem::forgetNestedReaders(const void* mount) {
  for (auto it = m_nestedReaders.begin(); it != m_nestedReaders.end();) {
    if (!mount || it->second.Mount == mount) {
      it->second.Reader->drop();
      // Erasing yields the next entry, so the iterator is advanced by hand only in the other
      // branch.
      it = m_nestedReaders.erase(it);
    } else {
      ++it;
    }
  }
}

// Nested paths come last, so an archive entry or plain file with the same full name wins. The
// caller owns the result and must drop it.
IReadFile* CFileSystem::createAndOpenFile(const char* fileName) {
  if (!fileName || !fileName[0]) return nullptr;
  if (IReadFile* file = createAndOpenFileFromArchives(fileName)) return file;
  if (IReadFile* file = createReadFile(fileName)) return file;
  return openNested(fileName);
}

// outer.zip/inner.zip/texture.tga: the longest prefix that opens must be a zip; each
// further component is an entry of the zip before it. Where the outermost zip is an entry
// of a mounted zip or pak archive, the readers of it and of the zips inside it are kept
// (nestedReader); otherwise each open reads them through a reader of its own.
IReadFile* CFileSystem::openNested(const core::stringc& fileName) {
  std::unique_lock<thread::CMutex> lock(m_mutex);
  core::stringc prefix = fileName;
  IReadFile* current = nullptr;
  const void* mount = nullptr;
  CZipReader* kept = nullptr;
  size_t cut;
  // Cuts one component at a time from the right: for "a.zip/b.zip/c.tga" it tries "a.zip/b.zip",
  // then "a.zip". A prefix whose reader is already kept ends the search without opening anything.
  while ((cut = prefix.rfind('/')) != core::stringc::npos) {
    prefix.erase(cut);
    auto found = m_nestedReaders.find(prefix);
    if (found != m_nestedReaders.end()) {
      kept = found->second.Reader;
      mount = found->second.Mount;
      break;
    }
    current = openFromArchives(prefix.c_str(), &mount);
    if (!current) current = createReadFile(prefix.c_str());
    if (current) break;
  }
  if (!current && !kept) return nullptr;
  // A mount means the prefix was opened from a mounted zip or pak, so its reader is kept. The
  // reference to the opened file is given up here whether or not it proves to be a zip.
  if (!kept && mount) {
    kept = nestedReader(prefix, mount, current);
    current->drop();
    current = nullptr;
    if (!kept) return nullptr;
  }
  // Kept readers are shared: they are read under the mutex. A reader of one's own is not.
  if (!kept) lock.unlock();
  if (!kept && !CZipReader::isValid(current)) {
    current->drop();
    return nullptr;
  }
  // Skips the slash at the cut: prefix "a.zip" of "a.zip/b.zip/c.tga" leaves "b.zip/c.tga".
  core::stringc rest = fileName.substr(prefix.size() + 1);
  core::stringc path = prefix;
  size_t start = 0;
  for (;;) {
    size_t end = rest.find('/', start);
    core::stringc component = rest.substr(start, end == core::stringc::npos ? core::stringc::npos : end - start);
    IReadFile* entry;
    if (kept) {
      entry = kept->openFile(component.c_str());
    } else {
      // A private reader serves a single component. It and the file under it are dropped at once,
      // so the entry just opened must not depend on these two references.
      CZipReader* reader = new CZipReader(current, true, true, 0);
      entry = reader->openFile(component.c_str());
      reader->drop();
      current->drop();
    }
    current = nullptr;
    // The last component is the result itself, and a missing entry ends the walk with null.
    if (end == core::stringc::npos || !entry) return entry;
    start = end + 1;
    // The path grows from "a.zip" to "a.zip/b.zip", the key under which a later open finds the
    // inner reader.
    path += '/';
    path += component;
    if (kept) {
      // A zip inside a kept one is kept as well, under its own path.
      kept = nestedReader(path, mount, entry);
      // The reader was either built from this entry or already kept, so the reference held here is
      // surplus in both cases.
      entry->drop();
      if (!kept) return nullptr;
    } else {
      current = entry;
    }
  }
}

IReadFile* CFileSystem::createMemoryReadFile(const void* memory, int size, const char* fileName,
                                             bool deleteMemoryWhenDropped) {
  if (!memory) return nullptr;
  return new CMemoryReadFile(memory, size, fileName, deleteMemoryWhenDropped);
}

IWriteFile* CFileSystem::createAndWriteFile(const char* fileName, bool append) {
  return createWriteFile(fileName, append);
}

bool CFileSystem::addZipFileArchive(const char* fileName, bool ignoreCase, bool ignorePaths, unsigned poolSize) {
  // Done before the lock below, because opening takes the mutex itself. The archive may lie inside
  // a mounted archive or a nested zip.
  IReadFile* file = createAndOpenFile(fileName);
  if (!file) return false;
  CZipReader* zip = new CZipReader(file, ignoreCase, ignorePaths, poolSize);
  file->drop();
  // A scan that failed before listing anything (a 64-bit extension's sizes, a damaged
  // first header) is no archive to add.
  if (zip->getFileCount() == 0 && zip->hadScanError()) {
    zip->drop();
    return false;
  }
  zip->setBelongsToFileSystem(true);
  std::lock_guard<thread::CMutex> lock(m_mutex);
  // The new zip is searched before every pak archive: a nested archive kept from one of
  // them may now be found in it first.
  forgetNestedReaders(nullptr);
  m_zipFileSystems.push_back(zip);
  return true;
}

// A new pak is searched after every zip and every earlier pak, so the nested readers already kept
// still come from the archive that is found first.
bool CFileSystem::addPakFileArchive(const char* fileName, bool ignoreCase, bool ignorePaths) {
  IReadFile* file = createAndOpenFile(fileName);
  if (!file) return false;
  m_pakFileSystems.push_back(new CPakReader(file, ignoreCase, ignorePaths));
  file->drop();
  return true;
}

bool CFileSystem::addFolderFileArchive(const char* folderPath, bool ignoreCase, bool ignorePaths) {
  if (!folderPath) return false;
  std::lock_guard<thread::CMutex> lock(m_mutex);
  // The test comes before the decrement, so the unsigned index ends after 0 without wrapping into
  // the loop.
  for (size_t i = m_unzipFileSystems.size(); i-- > 0;) {
    if (m_unzipFileSystems[i]->getPath() == folderPath) return false;
  }
  m_unzipFileSystems.push_back(new CUnZipReader(this, folderPath, ignoreCase, ignorePaths));
  return true;
}

// Removes at most one archive for each call: the first whose name matches exactly, zips before
// paks before folders. A zip or pak mounted twice under one name needs two calls.
bool CFileSystem::removeFileArchive(const char* fileName) {
  if (!fileName) return false;
  std::lock_guard<thread::CMutex> lock(m_mutex);
  for (size_t i = 0; i < m_zipFileSystems.size(); ++i) {
    IReadFile* archive = m_zipFileSystems[i]->getArchiveFile();
    if (archive && archive->getFileName() == fileName) {
      // Comes before the drop because kept readers are matched by the archive's address, which a
      // later archive could reuse once this one is freed.
      forgetNestedReaders(m_zipFileSystems[i]);
      m_zipFileSystems[i]->dropShared();
      m_zipFileSystems.erase(m_zipFileSystems.begin() + static_cast<long>(i));
      return true;
    }
  }
  for (size_t i = 0; i < m_pakFileSystems.size(); ++i) {
    IReadFile* archive = m_pakFileSystems[i]->getArchiveFile();
    if (archive && archive->getFileName() == fileName) {
      forgetNestedReaders(m_pakFileSystems[i]);
      m_pakFileSystems[i]->drop();
      m_pakFileSystems.erase(m_pakFileSystems.begin() + static_cast<long>(i));
      return true;
    }
  }
  for (size_t i = 0; i < m_unzipFileSystems.size(); ++i) {
    if (m_unzipFileSystems[i]->getPath() == fileName) {
      m_unzipFileSystems[i]->drop();
      m_unzipFileSystems.erase(m_unzipFileSystems.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

// Reads a scrambled text of "stored:requested" lines into the shared name map. With prefix "p/",
// the line "x1:a/b.png" makes a request for "a/b.png" open "p/x1". A zero key, a file that does
// not open or a text without the marker at its end gives false and leaves the map untouched.
bool CFileSystem::addObfuscationFileMap(const char* fileName, unsigned char key, const core::stringc& prefix) {
  if (key == 0) return false;
  IReadFile* file = createAndOpenFile(fileName);
  if (!file) return false;
  long size = file->getSize();
  if (size < 0) size = 0;
  // One byte more than the file, so that the text can be terminated even when the file fills the
  // rest.
  core::vector<char> buffer(static_cast<size_t>(size) + 1, 0);
  file->seek(0, false);
  int got = file->read(buffer.data(), static_cast<unsigned>(size));
  file->drop();
  // After a short read only the bytes that arrived count, and a failed read counts as empty.
  size = got > 0 ? got : 0;
  buffer[static_cast<size_t>(size)] = 0;

  SObfuscationRunningKey running(key);
  for (long i = 0; i < size; ++i) {
    buffer[static_cast<size_t>(i)] = static_cast<char>(running.unscramble(static_cast<unsigned char>(buffer[i])));
  }
  const int markerLength = SObfuscationScheme::MarkerLength;
  // The comparison runs one byte past the marker, onto the zero written after the data, which the
  // unscrambling loop does not touch.
  if (size < markerLength || std::memcmp(buffer.data() + size - markerLength, SObfuscationScheme::Marker,
                                         markerLength + 1) != 0) {
    return false;
  }
  // The text is a zero-terminated string before the marker.
  const char* text = buffer.data();
  size_t end = std::strlen(text);
  // With no zero before the marker, strlen runs on through it, so the end is cut back to keep the
  // marker out of the last entry.
  if (end > static_cast<size_t>(size - markerLength)) end = static_cast<size_t>(size - markerLength);
  size_t pos = 0;
  while (pos < end) {
    const void* colon = std::memchr(text + pos, ':', end - pos);
    if (!colon) break;
    size_t colonPos = static_cast<size_t>(static_cast<const char*>(colon) - text);
    const void* lineEnd = std::memchr(text + colonPos + 1, '\n', end - colonPos - 1);
    // The last line needs no line feed. Everything after the first colon belongs to the requested
    // name, further colons included.
    size_t requestedEnd = lineEnd ? static_cast<size_t>(static_cast<const char*>(lineEnd) - text) : end;
    core::stringc stored(text + pos, colonPos - pos);
    core::stringc requested(text + colonPos + 1, requestedEnd - colonPos - 1);
    // A later line for the same requested name replaces the earlier one, also when it comes from
    // another map file.
    ObfuscationMap[requested] = prefix + stored;
    pos = requestedEnd + 1;
  }
  return true;
}

// Moves the process first and records the place afterwards, so a directory that cannot be entered
// leaves the record as it was. Going to "sub" from "/data" records "/data/sub".
bool CFileSystem::changeWorkingDirectoryTo(const char* newDirectory) {
  if (!newDirectory) return false;
  size_t length = std::strlen(newDirectory);
  // A length equal to the buffer size is refused as well, since the terminating zero needs a
  // place.
  if (length >= WORKING_DIRECTORY_SIZE) return false;
  if (chdir(newDirectory) != 0) return false;
  // A relative change is recorded as where it led: relative names are later put after the
  // recorded directory, which must not repeat the step.
  if (newDirectory[0] != '/' && getcwd(WorkingDirectory, WORKING_DIRECTORY_SIZE)) return true;
  std::memcpy(WorkingDirectory, newDirectory, length + 1);
  return true;
}

// Joins texts without looking at the disk, so ".." stays in and the file need not exist. With
// "/data" recorded, "a.txt" gives "/data/a.txt"; with nothing recorded it comes back unchanged.
core::stringc CFileSystem::getAbsolutePath(const core::stringc& fileName) const {
  if (!fileName.empty() && fileName[0] == '/') return fileName;
  if (!WorkingDirectory[0]) return fileName;
  core::stringc full(WorkingDirectory);
  if (full.back() != '/') full += '/';
  full += fileName;
  return full;
}

// The separator is not part of the result: "a/b.txt" gives "a", and a bare "b.txt" gives ".".
core::stringc CFileSystem::getFileDir(const core::stringc& fileName) const {
  size_t sep = fileName.find_last_of("/\\");
  if (sep == core::stringc::npos) return core::stringc(".");
  return fileName.substr(0, sep);
}

core::stringc CFileSystem::getFileBasename(const core::stringc& path, bool keepExtension) const {
  size_t sep = path.find_last_of("/\\");
  size_t start = sep == core::stringc::npos ? 0 : sep + 1;
  size_t end = path.size();
  if (!keepExtension) {
    size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a directory: "v1.2/readme" gives "readme", while
    // "a.tar.gz" loses only ".gz".
    if (dot != core::stringc::npos && dot >= start) end = dot;
  }
  return path.substr(start, end - start);
}

IXMLReader* CFileSystem::createXMLReader(const char* fileName) {
  IReadFile* file = createAndOpenFile(fileName);
  if (!file) return nullptr;
  IXMLReader* reader = createIXMLReader(file);
  // Gives up this function's reference, so the reader has to hold its own for as long as it reads.
  file->drop();
  return reader;
}

IXMLReader* CFileSystem::createXMLReader(IReadFile* file) { return file ? createIXMLReader(file) : nullptr; }

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(const char* fileName) {
  IReadFile* file = createAndOpenFile(fileName);
  if (!file) return nullptr;
  IXMLReaderUTF8* reader = createIXMLReaderUTF8(file);
  file->drop();
  return reader;
}

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(IReadFile* file) {
  return file ? createIXMLReaderUTF8(file) : nullptr;
}

IXMLWriter* CFileSystem::createXMLWriter(const char* fileName) {
  IWriteFile* file = createAndWriteFile(fileName, false);
  if (!file) return nullptr;
  IXMLWriter* writer = new CXMLWriter(file);
  file->drop();
  return writer;
}

IXMLWriter* CFileSystem::createXMLWriter(IWriteFile* file) { return new CXMLWriter(file); }

IAttributes* CFileSystem::createEmptyAttributes(video::IVideoDriver* driver) { return new CAttributes(driver); }

IFileList* CFileSystem::createFileList() {
  // The process's working directory, which changeWorkingDirectoryTo moves.
  char path[WORKING_DIRECTORY_SIZE];
  // Fails also when the directory's path does not fit the buffer; the list is then empty.
  if (!getcwd(path, sizeof(path))) return new CFileList();
  return new CFileList(path);
}

// Archives are asked for the entry without opening it; after them a plain file is tried by opening
// it, and the temporary pointer closes it again. Paths into nested zips are not followed, so
// createAndOpenFile may still open a name that gets false here.
bool CFileSystem::existFile(const char* fileName) {
  if (!fileName) return false;
  for (CZipReader* zip : m_zipFileSystems) {
    if (zip->findFile(fileName) >= 0) return true;
  }
  for (CPakReader* pak : m_pakFileSystems) {
    if (pak->findFile(fileName) >= 0) return true;
  }
  for (CUnZipReader* folder : m_unzipFileSystems) {
    if (folder->findFile(fileName) >= 0) return true;
  }
  return open(fileName, "rb") != nullptr;
}

// Unmounts every archive but leaves the recorded directory and the name map, which other instances
// share. Kept readers go first, while the mounts they are tied to still exist.
void CFileSystem::clear() {
  {
    std::lock_guard<thread::CMutex> lock(m_mutex);
    forgetNestedReaders(nullptr);
  }
  for (CZipReader* zip : m_zipFileSystems) zip->dropShared();
  for (CPakReader* pak : m_pakFileSystems) pak->drop();
  for (CUnZipReader* folder : m_unzipFileSystems) folder->drop();
  m_zipFileSystems.clear();
  m_pakFileSystems.clear();
  m_unzipFileSystems.clear();
}

int CFileSystem::releaseUnusedPoolHandles() {
  int released = 0;
  for (CZipReader* zip : m_zipFileSystems) released += zip->releaseUnusedPoolHandles();
  return released;
}

// Stops at the first zip mounted under this exact name. A result of 0 means either that there is
// no such zip or that it had nothing to release.
int CFileSystem::releaseUnusedPoolHandles(const char* archiveName) {
  if (!archiveName) return 0;
  for (CZipReader* zip : m_zipFileSystems) {
    IReadFile* archive = zip->getArchiveFile();
    if (archive && archive->getFileName() == archiveName) return zip->releaseUnusedPoolHandles();
  }
  return 0;
}

}  // namespace io
}  // namespace strova
