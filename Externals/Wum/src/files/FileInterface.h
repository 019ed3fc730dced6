// The audio engine's files: an open handle of the file system's I/O table, or a window
// of the zip archive (FileLimited).
#pragma once

#include "system/WumMemory.h"

namespace wum {

enum WumFileAccessMode : int {
  WUM_FILE_R = 0, WUM_FILE_W, WUM_FILE_A, WUM_FILE_RP, WUM_FILE_WP, WUM_FILE_AP,
  WUM_FILE_RB, WUM_FILE_WB, WUM_FILE_AB, WUM_FILE_RPB, WUM_FILE_WPB, WUM_FILE_APB
};

enum WumFileSeekOrigin : int { WUM_SEEK_SET = 0, WUM_SEEK_CUR = 1, WUM_SEEK_END = 2 };

// The I/O function table that a file system back end fills.
struct WumIOFunctions {
  int (*read)(void* buffer, int itemSize, int itemCount, void* handle);
  int (*write)(const void* data, int itemSize, int itemCount, void* handle);
  int (*seek)(void* handle, int offset, int origin);
  int (*tell)(void* handle);
  void* (*open)(const char* path, int mode);
  int (*close)(void* handle);
};

extern WumIOFunctions m_IOFunc;

class FileInterface : public WumObject {
 public:
  explicit FileInterface(void* handle) : m_handle(handle) {}
  virtual ~FileInterface() {}
  virtual int Read(void* buffer, int itemSize, int itemCount);
  virtual int Seek(int offset, WumFileSeekOrigin origin);
  virtual int Tell();
  virtual int Write(const void* data, int itemSize, int itemCount);
  virtual void* GetFilePtr() { return m_handle; }

  bool IsLimited() const { return m_limited; }

 protected:
  void* m_handle;
  bool m_limited = false;
};

// A window [offset, offset + size) of an archive file.
class FileLimited : public FileInterface {
 public:
  FileLimited(void* handle, int offset, int size);
  int Read(void* buffer, int itemSize, int itemCount) override;
  int Seek(int offset, WumFileSeekOrigin origin) override;
  int Tell() override { return m_position; }
  int Write(const void*, int, int) override { return 0; }

 private:
  int m_offset;
  int m_size;
  int m_position = 0;
};

}  // namespace wum
