/*
 * Wraps a source stream in a bx_file whose callbacks share one buffered_state. The reader stands
 * at buffer_position + offset, and the last fill ends unread bytes further on. Reads refill only
 * once unread is zero; seeks move inside the fill or drop it. The source itself stands at the end
 * of the fill, ahead of the reader, so moving it from elsewhere shifts what the next fill brings.
 */
#include "base/buffered_file.h"

#include <cstring>

#include "base/bx_assert.h"

namespace swfcore {

namespace {

struct buffered_state {
  SWF_PLAYER_ALLOCATED
  bx_file* source;
  unsigned char buffer[4096];
  int buffer_position;  // the source position of the last fill
  int unread;           // buffered bytes not yet consumed
  int offset;           // buffered bytes already consumed
};

buffered_state* state_of(const void* handle) { return static_cast<buffered_state*>(const_cast<void*>(handle)); }

int buffered_read(void* destination, int bytes, void* handle) {
  buffered_state* s = state_of(handle);
  if (bytes < 1) return 0;
  unsigned char* out = static_cast<unsigned char*>(destination);
  int copied = 0;
  while (copied < bytes) {
    if (s->unread == 0) {
      // Taken before the read, because the read moves the source on.
      s->buffer_position = s->source->get_position();
      int got = s->source->read_bytes(s->buffer, static_cast<int>(sizeof s->buffer));
      if (got < 0) got = 0;
      if (got > static_cast<int>(sizeof s->buffer)) got = static_cast<int>(sizeof s->buffer);
      s->offset = 0;
      s->unread = got;
      // The source has no more: the caller gets the bytes copied so far, possibly 0.
      if (got == 0) break;
    }
    // A read of 5000 bytes from an empty buffer copies 4096, refills, then copies the remaining
    // 904 if the source has them.
    int n = bytes - copied < s->unread ? bytes - copied : s->unread;
    std::memcpy(out + copied, s->buffer + s->offset, static_cast<size_t>(n));
    copied += n;
    s->offset += n;
    s->unread -= n;
  }
  return copied;
}

int buffered_write(const void*, int, void*) {
  BX_ASSERT(false);  // a buffered reader does not write
  return 0;
}

int buffered_tell(const void* handle) {
  const buffered_state* s = state_of(handle);
  return s->buffer_position + s->offset;
}

int buffered_seek(int position, void* handle) {
  buffered_state* s = state_of(handle);
  const long long filled_end = static_cast<long long>(s->buffer_position) + s->offset + s->unread;
  if (s->unread == 0 && s->offset == 0) {
    s->source->set_position(position);
    // Read back rather than assumed, since a source may stop elsewhere; a memory stream, for one,
    // clamps to its ends.
    s->buffer_position = s->source->get_position();
  } else if (position >= s->buffer_position && position <= filled_end) {
    // With a full fill at 4096, filled_end is 8192; a seek to 5000 sets offset 904 and unread
    // 3192. A seek to 8192 itself leaves unread 0, and the next read refills from where the source
    // already stands.
    int consumed = position - s->buffer_position;
    s->unread = static_cast<int>(filled_end - position);
    s->offset = consumed;
  } else {
    s->source->set_position(position);
    s->buffer_position = s->source->get_position();
    s->offset = 0;
    s->unread = 0;
  }
  return s->buffer_position + s->offset;
}

int buffered_seek_to_end(void* handle) {
  buffered_state* s = state_of(handle);
  s->source->go_to_end();
  s->buffer_position = s->source->get_position();
  s->offset = 0;
  s->unread = 0;
  return 0;
}

bool buffered_get_eof(void* handle) {
  buffered_state* s = state_of(handle);
  // The source reaches its end as soon as the last fill is taken, so bytes still waiting in the
  // buffer must be ruled out too.
  return s->source->get_eof() && s->unread == 0;
}

int buffered_close(void* handle) {
  delete state_of(handle);
  return 0;
}

}  // namespace

bx_file* get_buffered_file(bx_file* source) {
  BX_ASSERT(source);
  if (!source) return nullptr;
  buffered_state* s = new (swf::MEMHINT_DEFAULT) buffered_state;
  if (!s) return nullptr;
  s->source = source;
  s->buffer_position = 0;
  s->unread = 0;
  s->offset = 0;
  return new (swf::MEMHINT_DEFAULT) bx_file(s, buffered_read, buffered_write, buffered_seek, buffered_seek_to_end,
                                            buffered_tell, buffered_get_eof, buffered_close);
}

}  // namespace swfcore
