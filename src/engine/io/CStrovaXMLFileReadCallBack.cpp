/*
 * Forwards the XML reader's requests to the engine file, answering 0 bytes or a size of -1 without
 * one.
 */
#include "io/CStrovaXMLFileReadCallBack.h"

#include "io/IReadFile.h"

namespace strova {
namespace io {

CStrovaXMLFileReadCallBack::CStrovaXMLFileReadCallBack(IReadFile* file) : ReadFile(file) {
  if (ReadFile) ReadFile->grab();
}

CStrovaXMLFileReadCallBack::~CStrovaXMLFileReadCallBack() {
  if (ReadFile) ReadFile->drop();
}

int CStrovaXMLFileReadCallBack::read(void* buffer, int sizeToRead) {
  // A negative size must stop here, as it would turn into a huge unsigned request.
  if (!ReadFile || sizeToRead <= 0) return 0;
  return int(ReadFile->read(buffer, sizeToRead));
}

long CStrovaXMLFileReadCallBack::getSize() {
  return ReadFile ? long(ReadFile->getSize()) : -1;
}

}  // namespace io
}  // namespace strova
