// A stream delivering the zlib-inflated bytes of its source from the source's current
// position on. Forward seeks inflate and discard; a backward seek inflates again from the
// start of the compressed data. Closing hands the unread input back: the source is left
// right after the compressed data that was consumed. The caller deletes the returned
// stream and still owns the source.
#pragma once

#include "base/bx_file.h"

namespace swfcore {
namespace zlib_adapter {

bx_file* make_inflater(bx_file* source);

}  // namespace zlib_adapter
}  // namespace swfcore
