// A stream that reads its source through a 4096-byte buffer: one source read per 4096
// bytes however small the reads are; seeks inside the last fill cost nothing. The caller
// deletes the returned stream and still owns the source.
#pragma once

#include "base/bx_file.h"

namespace swfcore {

bx_file* get_buffered_file(bx_file* source);

}  // namespace swfcore
