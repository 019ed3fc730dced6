#include "io/CXMLReaderImpl.h"

#include "io/CStrovaXMLFileReadCallBack.h"

namespace strova {
namespace io {

template class CXMLReaderImpl<char, IReferenceCounted>;
template class CXMLReaderImpl<wchar_t, IReferenceCounted>;

IXMLReader* createIXMLReader(IReadFile* file) {
  if (!file) return nullptr;
  // The reader copies the whole file at construction, so the source goes at once.
  CStrovaXMLFileReadCallBack source(file);
  return new CXMLReaderImpl<wchar_t, IReferenceCounted>(&source);
}

IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file) {
  if (!file) return nullptr;
  CStrovaXMLFileReadCallBack source(file);
  return new CXMLReaderImpl<char, IReferenceCounted>(&source);
}

}  // namespace io
}  // namespace strova
