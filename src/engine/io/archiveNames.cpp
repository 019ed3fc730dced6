/*
 * Brings a requested name to its lookup form on a copy, case first and then path.
 */
#include "io/archiveNames.h"

namespace strova {
namespace io {

void lowerAscii(core::stringc& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

core::stringc archiveLookupName(const char* fileName, bool ignoreCase, bool ignorePaths) {
  core::stringc request(fileName);
  if (ignoreCase) lowerAscii(request);
  if (ignorePaths) {
    size_t sep = request.find_last_of("/\\");
    // With sep at 8, "textures/car.tga" loses 9 characters and becomes "car.tga"; "/car.tga" stays
    // whole.
    if (sep != core::stringc::npos && sep != 0) request.erase(0, sep + 1);
  }
  return request;
}

}  // namespace io
}  // namespace strova
