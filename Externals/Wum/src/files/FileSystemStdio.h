// The file system back end over the platform's buffered standard I/O.
#pragma once

#include "files/FileSystemInterface.h"

namespace wum {

class FileSystemStdio : public FileSystemInterface {
 public:
  FileSystemStdio();
};

}  // namespace wum
