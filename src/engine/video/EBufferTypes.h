// Buffer kinds, usages and mapping accesses, with the display names of the first two.
#pragma once

namespace strova {
namespace video {

enum E_BUFFER_TYPE {
  EBT_VERTEX = 0,
  EBT_INDEX,
  EBT_PIXEL_PACK,
  EBT_PIXEL_UNPACK,
  EBT_TEXTURE_REFERENCE,
  EBT_COUNT
};

enum E_BUFFER_USAGE {
  EBU_STATIC = 0,
  EBU_DYNAMIC,
  EBU_STREAM,
  EBU_SYSTEM,
  // No display name: the driver's own scratch buffers, never marked dirty.
  EBU_PROCESS
};

// Write mappings. The two device accesses go to the device copy whenever one exists; the
// two client accesses prefer the client copy (the dynamic batcher appends with EBMA_WRITE).
enum E_BUFFER_MAP_ACCESS {
  EBMA_DEVICE_WRITE = 2,
  EBMA_DEVICE_READ_WRITE = 3,
  EBMA_WRITE = 4,
  EBMA_READ_WRITE = 5
};

// Read mappings: EBRMA_READ reads whichever copy is current; EBRMA_READ_CLIENT first
// fetches a newer device copy back into the client copy and maps that.
enum E_BUFFER_READ_MAP_ACCESS {
  EBRMA_READ = 0,
  EBRMA_READ_CLIENT = 1
};

const char* const* getStringsInternal(E_BUFFER_TYPE*);
const char* const* getStringsInternal(E_BUFFER_USAGE*);

}  // namespace video
}  // namespace strova
