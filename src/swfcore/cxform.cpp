/*
 * Reads colour transforms from a movie's bit stream, composes them and applies them to colours.
 * Both readers share one record parser and differ only in the channel count. Reading, composing
 * and clamping pass their results through the finite guard, so an overflow does not spread into
 * later products.
 */
#include "swfcore/cxform.h"

#include "base/bx_log.h"
#include "swfcore/finite_guard.h"
#include "swfcore/stream.h"

namespace swfcore {

cxform cxform::identity;

namespace {

void read_record(cxform* c, stream* in, int channels) {
  in->align();
  const bool has_add = in->read_uint(1) != 0;
  const bool has_multiply = in->read_uint(1) != 0;
  const int bits = static_cast<int>(in->read_uint(4));
  // Reset before reading, because either half of the record may be absent and a three-channel read
  // never reaches alpha.
  for (auto& channel : c->m_) {
    channel[0] = 1;
    channel[1] = 0;
  }
  // Multipliers are fixed point with 8 fraction bits, so a raw 128 becomes 0.5. They precede the
  // offsets in the data although their flag comes second.
  if (has_multiply)
    for (int i = 0; i < channels; ++i)
      c->m_[i][0] = infinite_to_fzero(static_cast<float>(in->read_sint(bits)) / 256.0f);
  if (has_add)
    for (int i = 0; i < channels; ++i) c->m_[i][1] = infinite_to_fzero(static_cast<float>(in->read_sint(bits)));
}

float clamp_to(float x, float low, float high) { return x < low ? low : (x > high ? high : x); }

uint8_t transform_channel(uint8_t value, const float pair[2]) {
  float v = clamp_to(value * pair[0] + pair[1], 0.0f, 255.0f);
  // A NaN fails both comparisons in the clamp and comes out unchanged; converting it to an integer
  // would be undefined.
  if (!(v >= 0.0f)) v = 0.0f;  // NaN
  return static_cast<uint8_t>(v);
}

}  // namespace

void cxform::read_rgb(stream* in) { read_record(this, in, 3); }

void cxform::read_rgba(stream* in) { read_record(this, in, 4); }

void cxform::concatenate(const cxform& c) {
  for (int i = 0; i < 4; ++i) {
    // The offset goes first because it needs the old multiplier: (0.5, 10) with c = (2, 20) gives
    // offset 10 + 0.5·20 = 20, then multiplier 1.
    m_[i][1] = infinite_to_fzero(m_[i][1] + m_[i][0] * c.m_[i][1]);
    m_[i][0] = infinite_to_fzero(m_[i][0] * c.m_[i][0]);
  }
}

rgba cxform::transform(const rgba& in) const {
  return rgba(transform_channel(in.m_r, m_[0]), transform_channel(in.m_g, m_[1]), transform_channel(in.m_b, m_[2]),
              transform_channel(in.m_a, m_[3]));
}

void cxform::clamp() {
  for (auto& channel : m_) {
    channel[0] = infinite_to_fzero(clamp_to(channel[0], 0.0f, 1.0f));
    channel[1] = infinite_to_fzero(clamp_to(channel[1], -255.0f, 255.0f));
  }
}

void cxform::print() const {
  log_msg("    *         +\n");
  for (const auto& channel : m_) log_msg("| %4.4f %4.4f|\n", channel[0], channel[1]);
}

}  // namespace swfcore
