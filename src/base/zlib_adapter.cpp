/*
 * Presents zlib-compressed data in a bx_file as a readable, seekable stream of inflated bytes. An
 * inflater_state is the handle behind every callback, and reads and seeks alike go through
 * inflate_into, which moves logical_position forward. Once error is set, reads deliver nothing and
 * seeks stay where they are. Closing repositions the source and frees the state.
 */
#include "base/zlib_adapter.h"

#include <zlib.h>

#include <cstring>

#include "base/bx_assert.h"

namespace swfcore {
namespace zlib_adapter {

namespace {

const int kChunk = 4096;

struct inflater_state {
  SWF_PLAYER_ALLOCATED
  bx_file* source;
  z_stream zstream;
  int initial_stream_position;  // where the compressed data starts in the source
  int logical_position;         // inflated bytes delivered or skipped
  bool at_eof;
  // zstream.next_in points into this buffer, so the state must stay at one address while it is in
  // use.
  unsigned char input[kChunk];
  bool error;
};

inflater_state* state_of(const void* handle) { return static_cast<inflater_state*>(const_cast<void*>(handle)); }

// Inflates up to bytes into destination; returns the bytes produced.
int inflate_into(inflater_state* s, unsigned char* destination, int bytes) {
  if (s->error || bytes < 1) return 0;
  s->zstream.next_out = destination;
  s->zstream.avail_out = static_cast<uInt>(bytes);
  for (;;) {
    // Refill only when the last chunk is used up, since a refill overwrites the buffer zlib is
    // still reading from.
    if (s->zstream.avail_in == 0) {
      int got = s->source->read_bytes(s->input, kChunk);
      // A source that runs dry before the end of the compressed data yields a short count and sets
      // neither at_eof nor error.
      if (got <= 0) break;
      if (got > kChunk) got = kChunk;
      s->zstream.next_in = s->input;
      s->zstream.avail_in = static_cast<uInt>(got);
    }
    int result = inflate(&s->zstream, Z_SYNC_FLUSH);
    if (result == Z_STREAM_END) {
      s->at_eof = true;
      break;
    }
    if (result != Z_OK) {
      s->error = true;
      break;
    }
    if (s->zstream.avail_out == 0) break;
  }
  // avail_out is the room left over: asked for 100 bytes with 30 still free, 70 were produced.
  // Bytes made before an error or the stream end count too.
  int produced = bytes - static_cast<int>(s->zstream.avail_out);
  s->logical_position += produced;
  return produced;
}

int inflater_read(void* destination, int bytes, void* handle) {
  return inflate_into(state_of(handle), static_cast<unsigned char*>(destination), bytes);
}

int inflate_write(const void*, int, void*) {
  BX_ASSERT(false);  // an inflater does not write
  return 0;
}

void restart(inflater_state* s) {
  s->at_eof = false;
  s->error = false;
  if (inflateReset(&s->zstream) != Z_OK) {
    s->error = true;
    return;
  }
  // The leftover input belongs to the old position. Dropping it forces the next read to fetch from
  // the start of the compressed data.
  s->zstream.next_in = nullptr;
  s->zstream.avail_in = 0;
  s->zstream.next_out = nullptr;
  s->zstream.avail_out = 0;
  s->source->set_position(s->initial_stream_position);
  s->logical_position = 0;
}

int inflater_seek(int position, void* handle) {
  inflater_state* s = state_of(handle);
  if (s->error) return s->logical_position;
  if (position < s->logical_position) {
    restart(s);
    if (s->error) return s->logical_position;
  }
  unsigned char scratch[kChunk];
  // Skips by inflating into scratch: going from 0 to 5000 takes one step of 4096 and one of 904. A
  // target past the end stops at the last byte, and the position reached is returned.
  while (s->logical_position < position) {
    int want = position - s->logical_position;
    if (want > kChunk) want = kChunk;
    if (inflate_into(s, scratch, want) == 0) break;
  }
  return s->logical_position;
}

int inflater_seek_to_end(void* handle) {
  inflater_state* s = state_of(handle);
  if (s->error) return s->logical_position;
  unsigned char scratch[kChunk];
  while (!s->at_eof && !s->error) {
    if (inflate_into(s, scratch, kChunk) == 0) break;
  }
  return s->logical_position;
}

int inflater_tell(const void* handle) { return state_of(handle)->logical_position; }

bool inflater_get_eof(void* handle) { return state_of(handle)->at_eof; }

int inflater_close(void* handle) {
  inflater_state* s = state_of(handle);
  // The source was read ahead in chunks. If data starts at 100 and a 4096-byte chunk was read, the
  // source stands at 4196; with 3096 bytes unused it goes back to 1100.
  if (s->zstream.avail_in > 0) {
    int back = s->source->get_position() - static_cast<int>(s->zstream.avail_in);
    BX_ASSERT(back >= s->initial_stream_position);
    s->source->set_position(back);
  }
  int result = inflateEnd(&s->zstream) != Z_OK ? bx_file::CLOSE_FAILED : 0;
  delete s;
  return result;
}

}  // namespace

bx_file* make_inflater(bx_file* source) {
  BX_ASSERT(source);
  if (!source) return nullptr;
  inflater_state* s = new (swf::MEMHINT_DEFAULT) inflater_state;
  if (!s) return nullptr;
  std::memset(&s->zstream, 0, sizeof s->zstream);
  s->source = source;
  s->initial_stream_position = source->get_position();
  s->logical_position = 0;
  s->at_eof = false;
  s->error = false;
  s->zstream.zalloc = Z_NULL;
  s->zstream.zfree = Z_NULL;
  s->zstream.opaque = Z_NULL;
  // The player asks for the zlib interface of version 1.2.3; later zlibs accept it.
  if (inflateInit_(&s->zstream, "1.2.3", static_cast<int>(sizeof(z_stream))) != Z_OK) s->error = true;
  // A failed initialisation still yields a stream; its error flag makes reads return 0.
  return new (swf::MEMHINT_DEFAULT) bx_file(s, inflater_read, inflate_write, inflater_seek, inflater_seek_to_end,
                                            inflater_tell, inflater_get_eof, inflater_close);
}

}  // namespace zlib_adapter
}  // namespace swfcore
