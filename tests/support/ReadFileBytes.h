// Reading an engine read file whole, as tests compare it with the bytes it should hold.
#pragma once

#include <vector>

namespace strova {
namespace io {
class IReadFile;
}
}  // namespace strova

namespace kestrtest {

// One read of getSize() bytes from the current position; the result holds what the read
// returned (empty when it returned 0 or less).
std::vector<unsigned char> readAll(strova::io::IReadFile* file);

}  // namespace kestrtest
