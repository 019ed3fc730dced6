// Options of attribute serialisation, passed through to every object that writes or reads
// itself; the objects interpret the flag bits themselves.
#pragma once

namespace strova {
namespace io {

struct SAttributeReadWriteOptions {
  int Flags = 0;
};

}  // namespace io
}  // namespace strova
