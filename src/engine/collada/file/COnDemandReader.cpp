/*
 * Each read seeks first, so it does not depend on where the last one stopped, and the overload
 * with a completion calls it before returning, on the same thread.
 */
#include "collada/file/COnDemandReader.h"

namespace strova {
namespace collada {

int COnDemandReader::read(int size, int offset, void* buffer) {
  if (!File || size < 0 || offset < 0) return 0;
  if (!File->seek(offset, false)) return 0;
  const int got = File->read(buffer, static_cast<unsigned>(size));
  return got < 0 ? 0 : got;
}

int COnDemandReader::read(int size, int offset, void* buffer, Completion completion, void* userData) {
  const int got = read(size, offset, buffer);
  if (completion) completion(got, userData);
  return got;
}

}  // namespace collada
}  // namespace strova
