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

char CFileSystem::WorkingDirectory[CFileSystem::WORKING_DIRECTORY_SIZE];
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
  std::memset(WorkingDirectory, 0, sizeof(WorkingDirectory));
  ObfuscationMap.clear();
}

CFilePtr CFileSystem::open(const char* fileName, const char* mode) {
  if (!fileName) return nullptr;
  core::stringc name(fileName);
  bool mapped = false;
  size_t wdLength = std::strlen(WorkingDirectory);
  if (!ObfuscationMap.empty()) {
    core::stringc key = name;
    if (key.size() >= 2 && key[0] == '.' && (key[1] == '/' || key[1] == '\\')) key.erase(0, 2);
    if (wdLength && key.compare(0, wdLength, WorkingDirectory) == 0) {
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
  for (CZipReader* zip : m_zipFileSystems) {
    if (IReadFile* file = zip->openFile(fileName)) return file;
  }
  for (CPakReader* pak : m_pakFileSystems) {
    if (IReadFile* file = pak->openFile(fileName)) return file;
  }
  for (CUnZipReader* folder : m_unzipFileSystems) {
    if (IReadFile* file = folder->openFile(fileName)) return file;
  }
  return nullptr;
}

IReadFile* CFileSystem::createAndOpenFile(const char* fileName) {
  if (!fileName || !fileName[0]) return nullptr;
  if (IReadFile* file = createAndOpenFileFromArchives(fileName)) return file;
  if (IReadFile* file = createReadFile(fileName)) return file;
  return openNested(fileName);
}

// outer.zip/inner.zip/texture.tga: the longest prefix that opens must be a zip; each
// further component is an entry of the zip before it.
IReadFile* CFileSystem::openNested(const core::stringc& fileName) {
  core::stringc prefix = fileName;
  IReadFile* current = nullptr;
  size_t cut;
  while ((cut = prefix.rfind('/')) != core::stringc::npos) {
    prefix.erase(cut);
    current = createAndOpenFileFromArchives(prefix.c_str());
    if (!current) current = createReadFile(prefix.c_str());
    if (current) break;
  }
  if (!current) return nullptr;
  if (!CZipReader::isValid(current)) {
    current->drop();
    return nullptr;
  }
  core::stringc rest = fileName.substr(prefix.size() + 1);
  size_t start = 0;
  while (current) {
    size_t end = rest.find('/', start);
    core::stringc component = rest.substr(start, end == core::stringc::npos ? core::stringc::npos : end - start);
    CZipReader* reader = new CZipReader(current, true, true, 0);
    IReadFile* entry = reader->openFile(component.c_str());
    reader->drop();
    current->drop();
    current = entry;
    if (end == core::stringc::npos) break;
    start = end + 1;
  }
  return current;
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
  m_zipFileSystems.push_back(zip);
  return true;
}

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
  for (size_t i = m_unzipFileSystems.size(); i-- > 0;) {
    if (m_unzipFileSystems[i]->getPath() == folderPath) return false;
  }
  m_unzipFileSystems.push_back(new CUnZipReader(this, folderPath, ignoreCase, ignorePaths));
  return true;
}

bool CFileSystem::removeFileArchive(const char* fileName) {
  if (!fileName) return false;
  std::lock_guard<thread::CMutex> lock(m_mutex);
  for (size_t i = 0; i < m_zipFileSystems.size(); ++i) {
    IReadFile* archive = m_zipFileSystems[i]->getArchiveFile();
    if (archive && archive->getFileName() == fileName) {
      m_zipFileSystems[i]->dropShared();
      m_zipFileSystems.erase(m_zipFileSystems.begin() + static_cast<long>(i));
      return true;
    }
  }
  for (size_t i = 0; i < m_pakFileSystems.size(); ++i) {
    IReadFile* archive = m_pakFileSystems[i]->getArchiveFile();
    if (archive && archive->getFileName() == fileName) {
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

bool CFileSystem::addObfuscationFileMap(const char* fileName, unsigned char key, const core::stringc& prefix) {
  if (key == 0) return false;
  IReadFile* file = createAndOpenFile(fileName);
  if (!file) return false;
  long size = file->getSize();
  if (size < 0) size = 0;
  core::vector<char> buffer(static_cast<size_t>(size) + 1, 0);
  file->seek(0, false);
  int got = file->read(buffer.data(), static_cast<unsigned>(size));
  file->drop();
  size = got > 0 ? got : 0;
  buffer[static_cast<size_t>(size)] = 0;

  SObfuscationRunningKey running(key);
  for (long i = 0; i < size; ++i) {
    buffer[static_cast<size_t>(i)] = static_cast<char>(running.unscramble(static_cast<unsigned char>(buffer[i])));
  }
  const int markerLength = SObfuscationScheme::MarkerLength;
  if (size < markerLength || std::memcmp(buffer.data() + size - markerLength, SObfuscationScheme::Marker,
                                         markerLength + 1) != 0) {
    return false;
  }
  // The text is a zero-terminated string before the marker.
  const char* text = buffer.data();
  size_t end = std::strlen(text);
  if (end > static_cast<size_t>(size - markerLength)) end = static_cast<size_t>(size - markerLength);
  size_t pos = 0;
  while (pos < end) {
    const void* colon = std::memchr(text + pos, ':', end - pos);
    if (!colon) break;
    size_t colonPos = static_cast<size_t>(static_cast<const char*>(colon) - text);
    const void* lineEnd = std::memchr(text + colonPos + 1, '\n', end - colonPos - 1);
    size_t requestedEnd = lineEnd ? static_cast<size_t>(static_cast<const char*>(lineEnd) - text) : end;
    core::stringc stored(text + pos, colonPos - pos);
    core::stringc requested(text + colonPos + 1, requestedEnd - colonPos - 1);
    ObfuscationMap[requested] = prefix + stored;
    pos = requestedEnd + 1;
  }
  return true;
}

bool CFileSystem::changeWorkingDirectoryTo(const char* newDirectory) {
  if (!newDirectory) return false;
  size_t length = std::strlen(newDirectory);
  if (length >= WORKING_DIRECTORY_SIZE) return false;
  if (chdir(newDirectory) != 0) return false;
  std::memcpy(WorkingDirectory, newDirectory, length + 1);
  return true;
}

core::stringc CFileSystem::getAbsolutePath(const core::stringc& fileName) const {
  if (!fileName.empty() && fileName[0] == '/') return fileName;
  if (!WorkingDirectory[0]) return fileName;
  core::stringc full(WorkingDirectory);
  if (full.back() != '/') full += '/';
  full += fileName;
  return full;
}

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
    if (dot != core::stringc::npos && dot >= start) end = dot;
  }
  return path.substr(start, end - start);
}

IXMLReader* CFileSystem::createXMLReader(const char* fileName) {
  IReadFile* file = createAndOpenFile(fileName);
  if (!file) return nullptr;
  IXMLReader* reader = createIXMLReader(file);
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

IFileList* CFileSystem::createFileList() { return new CFileList(); }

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

void CFileSystem::clear() {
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
