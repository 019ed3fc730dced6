// SWF bytes from outside: the header, then the body through the buffered reader and
// through the inflater, read by the stream tag by tag with every read and record kind.
#include <cstddef>
#include <cstdint>

#include "base/buffered_file.h"
#include "base/bx_file.h"
#include "base/zlib_adapter.h"
#include "swfcore/cxform.h"
#include "swfcore/matrix.h"
#include "swfcore/rect.h"
#include "swfcore/rgba.h"
#include "swfcore/stream.h"

using namespace swfcore;

namespace {

// Reads the tag body with the reads its first byte selects, until the tag's end.
void readBody(stream& in, int type, int depth) {
  // The limit is taken once, before any step, so the close and reopen in case 14 does not move it.
  const int end = in.get_tag_end_position();
  bx_string text;
  for (int guard = 0; guard < 64 && in.get_position() < end; ++guard) {
    const int before = in.get_position();
    // The low four bits pick the read: 0x1C is 28, and 28 % 16 = 12 opens a nested tag, while 15
    // falls to the default.
    switch (in.read_u8() % 16) {
      case 0: { rect r; r.read(&in); break; }
      case 1: { matrix m; m.read(&in); matrix inv; inv.set_inverse(m); m.concatenate(inv); break; }
      case 2: { cxform c; c.read_rgb(&in); c.concatenate(cxform::identity); c.transform(rgba()); break; }
      case 3: { cxform c; c.read_rgba(&in); c.clamp(); break; }
      case 4: { rgba c; c.read(&in, type); break; }
      case 5: in.read_string(&text); break;
      case 6: in.read_string_with_length(&text); break;
      // A length above 0x7FFFFFFF turns negative in the cast, so negative lengths are passed as
      // well.
      case 7: in.read_string_with_length(static_cast<int>(in.read_vu32()), &text); break;
      case 8: in.read_float16(); in.read_fixed(); in.read_float(); break;
      case 9: in.read_double(); in.read_s32(); in.read_s16(); break;
      case 10: in.read_sint(static_cast<int>(in.read_uint(6))); in.read_bool(); break;
      case 11: in.read_uint(static_cast<int>(in.read_u8())); break;
      case 12:
        // Bodies nest at depths 0 to 3; at depth 3 this case consumes just its selector byte,
        // which bounds the recursion.
        if (depth < 3) {
          int inner = in.open_tag();
          readBody(in, inner, depth + 1);
          in.close_tag();
        }
        break;
      case 13: in.set_position(in.get_position() + (in.read_u8() & 7)); break;
      // One close and one open keep the tag count level, so the caller's close_tag still has its
      // match.
      case 14: in.close_tag(); in.get_tag_end_position(); in.open_tag(); break;
      default: in.read_vu32(); in.align(); break;
    }
    if (in.get_position() <= before) break;
  }
}

void walk(bx_file* body, bool compressed) {
  stream in(body, compressed);
  rect frame;
  frame.read(&in);
  in.read_u16();
  in.read_u16();
  for (int tags = 0; tags < 4096; ++tags) {
    const int start = in.get_position();
    int type = in.open_tag();
    readBody(in, type, 0);
    in.close_tag();
    // Tested after the body is read, so a tag of type 0 has its body read too before it ends the
    // walk. The position test stops a walk that no longer moves forward.
    if (type == 0 || in.get_position() <= start) break;
  }
  // Back to the start: the inflater inflates again.
  in.set_position(0);
  in.read_u32();
  body->go_to_end();
  body->get_eof();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  bx_file source(bx_file::memory_buffer, static_cast<int>(size), data);
  unsigned char header[8] = {};
  source.read_bytes(header, 8);

  // Both wrappers read from source, so this one is finished and deleted before source is moved
  // back to byte 8 for the inflater. The signature is not looked at: every input takes both paths.
  bx_file* buffered = get_buffered_file(&source);
  buffered->set_position(8);
  walk(buffered, false);
  delete buffered;

  source.set_position(8);
  bx_file* inflater = zlib_adapter::make_inflater(&source);
  walk(inflater, true);
  inflater->close();
  delete inflater;
  return 0;
}
