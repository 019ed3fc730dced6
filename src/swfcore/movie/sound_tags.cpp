/*
 * Turns sound tags into sounds held by the registered handler and into timeline tags that start or
 * stop them. define_sound_loader unpacks ADPCM to 16-bit samples or copies other formats as they
 * are, hands the data to the handler and keeps the id it gets back in a sound_sample.
 * start_sound_loader looks that sample up, so a sound must be defined before a tag can start it.
 * Without a registered handler no sound is defined and executing a tag does nothing.
 */
#include <cstring>

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/sound_handler.h"
#include "swfcore/movie/sound_sample.h"
#include "swfcore/movie/start_sound_tag.h"
#include "swfcore/stream.h"

namespace swfcore {

namespace {

sound_handler* s_sound_handler = nullptr;

const int s_step_sizes[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// One table per code width, picked by bits - 2 and indexed by the code without its sign bit, so
// each has 2^(bits - 1) entries. Small magnitudes narrow the next step, large ones widen it.
const int s_index_2[] = {-1, 2};
const int s_index_3[] = {-1, -1, 2, 4};
const int s_index_4[] = {-1, -1, -1, -1, 2, 4, 6, 8};
const int s_index_5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
const int* const s_index_tables[] = {s_index_2, s_index_3, s_index_4, s_index_5};

struct adpcm_channel {
  int sample;
  int index;
};

// Moves the channel's last sample by step * (2 * magnitude + 1) / 2^(bits - 1), then adjusts the
// step index. With 4 bits, sample 0 and index 0 (step 7), code 7 gives (7 + 98) >> 3 = 13 and
// index 8, so the next step is 16; code 15 gives -13 and the same index.
int16_t decode_code(adpcm_channel* ch, uint32_t code, int bits) {
  const int step = s_step_sizes[ch->index];
  const uint32_t sign = 1u << (bits - 1);
  const int magnitude = static_cast<int>(code & (sign - 1));
  const int delta = (step + 2 * magnitude * step) >> (bits - 1);
  ch->sample = (code & sign) ? ch->sample - delta : ch->sample + delta;
  // The clamped value is kept in the channel, because the next code builds on it.
  if (ch->sample > 32767) ch->sample = 32767;
  if (ch->sample < -32768) ch->sample = -32768;
  ch->index += s_index_tables[bits - 2][magnitude];
  if (ch->index < 0) ch->index = 0;
  if (ch->index > 88) ch->index = 88;
  return static_cast<int16_t>(ch->sample);
}

}  // namespace

void set_sound_handler(sound_handler* handler) { s_sound_handler = handler; }

sound_handler* get_sound_handler() {
  return s_sound_handler && s_sound_handler->is_usable() ? s_sound_handler : nullptr;
}

// Loading, playing and deleting use this one, so sounds are still defined and released while the
// handler reports itself unusable.
sound_handler* get_registered_sound_handler() { return s_sound_handler; }

int get_sample_rate(int index) {
  static const int s_rates[4] = {5512, 11025, 22050, 44100};
  BX_ASSERT(index >= 0 && index < 4);
  if (index < 0 || index > 3) return s_rates[0];
  return s_rates[index];
}

// The caller provides room for sample_count values per channel; stereo output alternates between
// the two channels.
void adpcm_expand(int16_t* out, stream* in, int sample_count, bool stereo) {
  if (!out || !in) return;
  const int bits = static_cast<int>(in->read_uint(2)) + 2;
  const int channels = stereo ? 2 : 1;
  int remaining = sample_count;
  while (remaining > 0) {
    // Every packet starts with a fresh header per channel, so no decoder state crosses the
    // boundary: 5000 samples are read as packets of 4096 and 904.
    const int packet = remaining < 4096 ? remaining : 4096;
    adpcm_channel ch[2];
    for (int c = 0; c < channels; ++c) {
      ch[c].sample = in->read_sint(16);
      ch[c].index = static_cast<int>(in->read_uint(6));
      if (ch[c].index > 88) ch[c].index = 88;
    }
    // The header's raw sample is itself the first output, which is why the codes below count from
    // 1.
    for (int c = 0; c < channels; ++c) *out++ = static_cast<int16_t>(ch[c].sample);
    for (int i = 1; i < packet; ++i) {
      for (int c = 0; c < channels; ++c) *out++ = decode_code(&ch[c], in->read_uint(bits), bits);
    }
    remaining -= packet;
  }
}

void define_sound_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(tag_type == 14);
  if (!in || !m) return;
  int id = in->read_u16();
  int format = static_cast<int>(in->read_uint(4));
  int rate = static_cast<int>(in->read_uint(2));
  bool sample_16bit = in->read_uint(1) != 0;
  bool stereo = in->read_uint(1) != 0;
  uint32_t sample_count = in->read_u32();
  sound_handler* handler = get_registered_sound_handler();
  if (!handler) return;

  const int available = in->get_tag_end_position() - in->get_position();
  void* data = nullptr;
  int data_bytes = 0;
  int code = format;
  if (format == 1) {
    // Refused before allocating: more samples than the tag's bits can code (at least the
    // 2-bit size field, 22 header bits per channel and packet, 2 bits per further code).
    const uint64_t channels = stereo ? 2 : 1;
    const uint64_t packets = (static_cast<uint64_t>(sample_count) + 4095) / 4096;
    // For 5000 mono samples: 2 packets, 2 + 44 + 4998 * 2 = 10042 bits, so fewer than 1256 bytes
    // left in the tag is refused.
    const uint64_t min_bits =
        2 + packets * 22 * channels + (static_cast<uint64_t>(sample_count) - packets) * 2 * channels;
    const uint64_t bytes = static_cast<uint64_t>(sample_count) * 2 * channels;
    // The byte limit also keeps the later casts of the size and the sample count within int.
    if (available < 0 || min_bits > static_cast<uint64_t>(available) * 8 || bytes > 0x7FFFFFFF) {
      log_error("define_sound_loader: %u ADPCM samples do not fit sound %d; skipped\n", sample_count, id);
      return;
    }
    data_bytes = static_cast<int>(bytes);
    data = malloc_internal(static_cast<size_t>(data_bytes), swf::MEMHINT_DEFAULT);
    if (!data) return;
    adpcm_expand(static_cast<int16_t*>(data), in, static_cast<int>(sample_count), stereo);
    code = sound_handler::FORMAT_NATIVE16;
  } else {
    data_bytes = available > 0 ? available : 0;
    // An empty sound still asks for one byte, so a null result means that the allocation failed.
    data = malloc_internal(static_cast<size_t>(data_bytes > 0 ? data_bytes : 1), swf::MEMHINT_DEFAULT);
    if (!data) return;
    unsigned char* bytes = static_cast<unsigned char*>(data);
    for (int i = 0; i < data_bytes; ++i) bytes[i] = in->read_u8();
    if (format == 3 && sample_16bit) code = sound_handler::FORMAT_NATIVE16;
  }
  int sound_id = handler->make_sound(data, data_bytes, static_cast<int>(sample_count), code, get_sample_rate(rate),
                                     stereo);
  sound_sample* sample = new (swf::MEMHINT_DEFAULT) sound_sample(m->get_player(), sound_id);
  // Holds the sample through the call below: a definition that does not keep it, such as a
  // sprite's, lets it die here, and its destructor deletes the sound again.
  smart_ptr<sound_sample> hold(sample);
  m->add_sound_sample(id, sample);
  // The buffer stays the loader's, so the handler may not rely on it after make_sound returns.
  free_internal(data, 0);
}

void start_sound_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(tag_type == 15);
  if (!in || !m) return;
  int id = in->read_u16();
  sound_sample* sample = m->get_sound_sample(id);
  if (!sample) {
    // With no handler the define tags were skipped too, so a missing sound is expected and not
    // logged.
    if (get_registered_sound_handler()) log_error("start_sound_loader: sound_id %d is not defined\n", id);
    return;
  }
  start_sound_tag* tag = new (swf::MEMHINT_DEFAULT) start_sound_tag;
  tag->read(in, sample->m_sound_handler_id);
  m->add_execute_tag(tag);
}

void start_sound_tag::read(stream* in, int sound_handler_id) {
  m_handler_id = static_cast<uint16_t>(sound_handler_id);
  in->read_uint(2);
  m_stop_playback = in->read_uint(1) != 0;
  in->read_uint(1);
  bool has_envelope = in->read_uint(1) != 0;
  bool has_loops = in->read_uint(1) != 0;
  bool has_out_point = in->read_uint(1) != 0;
  bool has_in_point = in->read_uint(1) != 0;
  // The in and out points are read just to move past them; otherwise the loop count would come
  // from the wrong bytes.
  if (has_in_point) in->read_u32();
  if (has_out_point) in->read_u32();
  if (has_loops) m_loop_count = in->read_u16();
  if (has_envelope) {
    int count = in->read_u8();
    m_envelopes.resize(count);
    for (int i = 0; i < count; ++i) {
      m_envelopes[i].m_mark44 = in->read_u32();
      m_envelopes[i].m_level0 = in->read_u16();
      m_envelopes[i].m_level1 = in->read_u16();
    }
  }
}

void start_sound_tag::execute(character*) {
  sound_handler* handler = get_registered_sound_handler();
  if (!handler) return;
  if (m_stop_playback) {
    handler->stop_sound(m_handler_id);
  } else {
    handler->play_sound(m_handler_id, m_loop_count);
  }
}

}  // namespace swfcore
