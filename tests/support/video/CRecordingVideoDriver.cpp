#include "CRecordingVideoDriver.h"

#include <cstring>

namespace kestrtest {

using namespace strova::video;

boost::intrusive_ptr<IBuffer> makeClientBuffer(unsigned int size, const void* bytes, E_BUFFER_TYPE type) {
  unsigned char* block = new unsigned char[size ? size : 1];
  if (bytes) std::memcpy(block, bytes, size);
  return new CClientBuffer(type, EBU_STATIC, size, block, true);
}

boost::intrusive_ptr<IBuffer> CRecordingVideoDriver::createBuffer(E_BUFFER_TYPE type, E_BUFFER_USAGE usage,
                                                                  unsigned int size, void* data, bool ownData) {
  createdBufferSizes.push_back(size);
  return new CClientBuffer(type, usage, size, data, ownData);
}

void CRecordingVideoDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type,
                                                 const boost::intrusive_ptr<CVertexStreams>& streams,
                                                 unsigned int first, unsigned int last, CDriverBinding* binding) {
  releases.push_back(SRelease{type, !streams, first, last, binding});
}

}  // namespace kestrtest
