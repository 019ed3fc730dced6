/*
 * Feeds decoders from a named file: the stream measures the size once, and its cursors read
 * through handles of their own. Init has to run before CreateNewCursor, because a size of 0 yields
 * no cursor. A cursor caches its position and asks the file again when the cache holds -1. The
 * stream must outlive its cursors, which use its name, size and file system.
 */
#include "files/StreamCFile.h"

#include <cstdint>

#include "system/Console.h"
#include "files/FileSystemInterface.h"

namespace wum {

StreamCFile::StreamCFile(const char* name) : m_name(name ? name : "") {}

void StreamCFile::Init() {
  m_fileSystem = FileSystemInterface::GetInstance();
  FileInterface* file = m_fileSystem ? m_fileSystem->OpenFile(m_name.c_str(), WUM_FILE_RB) : nullptr;
  if (!file) {
    Console* console = Console::GetInstance();
    if (console) console->Print(1, "%s could not access %s\n", "Init", m_name.c_str());
    return;
  }
  file->Seek(0, WUM_SEEK_END);
  int size = file->Tell();
  m_size = size > 0 ? size : 0;
  m_fileSystem->CloseFile(file);
}

StreamCursorInterface* StreamCFile::CreateNewCursor() {
  if (m_size <= 0) return nullptr;
  return new StreamCFileCursor(this);
}

StreamCFileCursor::StreamCFileCursor(StreamCFile* stream) : StreamCursorInterface(stream), m_file_stream(stream) {
  FileSystemInterface* fs = stream->GetFileSystem() ? stream->GetFileSystem() : FileSystemInterface::GetInstance();
  m_file = fs ? fs->OpenFile(stream->GetName(), WUM_FILE_RB) : nullptr;
  if (!m_file) {
    Console* console = Console::GetInstance();
    if (console) console->Print(2, "Could not load file %s\n\n", stream->GetName());
  }
}

StreamCFileCursor::~StreamCFileCursor() { Shutdown(); }

void StreamCFileCursor::Shutdown() {
  if (!m_file) return;
  FileSystemInterface* fs = m_file_stream && m_file_stream->GetFileSystem() ? m_file_stream->GetFileSystem()
                                                                            : FileSystemInterface::GetInstance();
  if (fs) fs->CloseFile(m_file);
  m_file = nullptr;
}

int StreamCFileCursor::knownPosition() {
  // -1 means unknown, as at the start or after a failed seek.
  if (m_position < 0) m_position = m_file->Tell();
  return m_position;
}

int StreamCFileCursor::Tell() {
  if (!m_file) return -1;
  return knownPosition();
}

int StreamCFileCursor::Read(unsigned char* buffer, int bytes) {
  if (!m_file || bytes <= 0 || !buffer) return 0;
  // Fetches an unknown position before the read moves the file; otherwise the bytes read could not
  // be added to it.
  knownPosition();
  int n = m_file->Read(buffer, 1, bytes);
  if (n < 0) n = 0;
  if (m_position >= 0) m_position += n;
  return n;
}

int StreamCFileCursor::Seek(int offset, int origin) {
  if (!m_file) return -1;
  int size = m_file_stream->Size();
  int64_t target;
  switch (origin) {
    case 1: target = static_cast<int64_t>(offset) + knownPosition(); break;
    // Counts back from the last byte: with size 100, offset 0 gives 99 and offset 10 gives 89.
    case 2: target = static_cast<int64_t>(size) - 1 - offset; break;
    case 0: target = offset; break;
    default: target = knownPosition(); break;
  }
  if (target < 0 || target > size) {
    // The file has not moved; dropping the cached position makes the next call ask for it.
    m_position = -1;
    return -1;
  }
  int result = m_file->Seek(static_cast<int>(target), WUM_SEEK_SET);
  m_position = result == 0 ? static_cast<int>(target) : -1;
  return result;
}

bool StreamCFileCursor::EndOfStream() {
  if (!m_file) return true;
  return knownPosition() >= m_file_stream->Size() - 1;
}

StreamInterface* StreamCFileFactory(void* name) { return new StreamCFile(static_cast<const char*>(name)); }

}  // namespace wum
