// A stream over a file of the audio file system; every cursor opens the file anew.
#pragma once

#include "files/FileInterface.h"
#include "files/StreamInterface.h"

namespace wum {

class FileSystemInterface;

class StreamCFile : public StreamInterface {
 public:
  explicit StreamCFile(const char* name);
  void Init() override;
  StreamCursorInterface* CreateNewCursor() override;
  int GetType() override { return 1; }

  const char* GetName() const { return m_name.c_str(); }
  FileSystemInterface* GetFileSystem() const { return m_fileSystem; }

 private:
  WString m_name;
  FileSystemInterface* m_fileSystem = nullptr;
};

class StreamCFileCursor : public StreamCursorInterface {
 public:
  explicit StreamCFileCursor(StreamCFile* stream);
  ~StreamCFileCursor() override;
  void Shutdown() override;
  int Seek(int offset, int origin) override;
  bool IsSeekable() override { return true; }
  int Tell() override;
  int Read(unsigned char* buffer, int bytes) override;
  // The last byte counts as the end: true from position size - 1 on.
  bool EndOfStream() override;

 private:
  int knownPosition();

  StreamCFile* m_file_stream;
  FileInterface* m_file = nullptr;
  int m_position = -1;
};

StreamInterface* StreamCFileFactory(void* name);

}  // namespace wum
