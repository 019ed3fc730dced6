// The XML reader's byte source over an engine read file; holds one reference to the file.
#pragma once

#include "io/IStrovaXMLReader.h"

namespace strova {
namespace io {

class CStrovaXMLFileReadCallBack : public IFileReadCallBack {
 public:
  explicit CStrovaXMLFileReadCallBack(IReadFile* file);
  ~CStrovaXMLFileReadCallBack() override;

  int read(void* buffer, int sizeToRead) override;
  long getSize() override;

 private:
  IReadFile* ReadFile;
};

}  // namespace io
}  // namespace strova
