// A read-only window onto part of another read file: archive entries stored without
// compression are read this way. Every read first moves the underlying file to the
// window's own position, so several windows may share one underlying file on one thread.
#pragma once

#include "io/IReadFile.h"

namespace strova {
namespace io {

class CLimitReadFile : public IReadFile {
 public:
  // Window of areaSize bytes from the underlying file's current position; reads through
  // a clone of it, full path = underlying full path + "/" + name.
  CLimitReadFile(IReadFile* alreadyOpenedFile, long areaSize, const char* name);
  // fullPath null builds it as above; without cloneFile the window reads through the
  // underlying file itself (holding a reference to it).
  CLimitReadFile(IReadFile* alreadyOpenedFile, long areaSize, const char* name, const char* fullPath,
                 bool cloneFile);
  ~CLimitReadFile() override;

  int read(void* buffer, unsigned sizeToRead) override;
  bool readAsync(void* buffer, unsigned sizeToRead, ReadAsyncCallback callback, void* userData) override;
  bool readAsync(void* buffer, unsigned sizeToRead, long offset, ReadAsyncCallback callback,
                 void* userData) override;
  bool seek(long finalPos, bool relativeMovement = false) override;
  IReadFile* clone(bool keepPosition) override;
  long getSize() const override { return m_areaEnd - m_areaStart; }
  long getPos() const override { return m_pos - m_areaStart; }
  const core::stringc& getFileName() const override { return m_fileName; }
  const core::stringc& getFullPath() const override { return m_fullPath; }

 protected:
  // A window that reads through the file without holding a reference to it: the file's
  // owner keeps it alive for the window's life (the zip handle pool).
  struct SBorrowed {};
  CLimitReadFile(IReadFile* borrowedFile, long areaSize, const char* name, const char* fullPath, SBorrowed);

 private:
  void init(IReadFile* file, long areaSize, const char* name, const char* fullPath, bool cloneFile);

  core::stringc m_fileName;
  core::stringc m_fullPath;
  long m_areaStart;
  long m_areaEnd;
  IReadFile* m_file;
  long m_pos;
  bool m_borrowed = false;
};

// A window of areaSize bytes from the file's current position (one reference), or null.
IReadFile* createLimitReadFile(const char* fileName, IReadFile* alreadyOpenedFile, long areaSize);

}  // namespace io
}  // namespace strova
