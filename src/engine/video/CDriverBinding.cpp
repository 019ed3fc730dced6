/*
 * Ties a temporary process buffer to its driver and rewrites vertex streams to read from it.
 * getStrides lays the chosen attributes out one after another, assignBuffer points their streams
 * at the buffer, and clearBuffer detaches them and hands the buffer back. The attribute mask
 * selects the streams throughout, so assigning and clearing must use the same mask.
 */
#include "video/CDriverBinding.h"

#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

namespace {
// The range test comes first because shifting a 32-bit value by 32 or more is undefined.
bool inMask(unsigned int mask, unsigned int attribute) { return attribute < 32 && (mask & (1u << attribute)); }
}  // namespace

CDriverBinding::CDriverBinding(IVideoDriver* driver) : IReferenceCounted(0), Driver(driver) {}

CDriverBinding::~CDriverBinding() {
  // The driver is called while ProcessBuffer is still set, so it can reach the buffer through this
  // binding.
  if (ProcessBuffer && Driver) Driver->releaseProcessBuffer(EPBT_BINDING, nullptr, 0, 0, this);
  ProcessBuffer.reset();
}

namespace detail {

unsigned short getStrides(unsigned int mask, CVertexStreams& streams) {
  unsigned int total = 0;
  unsigned int met = 0;
  // Offsets follow stream order, not bit order. Three 4-byte components followed by four 1-byte
  // ones get offsets 0 and 12 and a stride of 16. The loop ends early once every attribute of the
  // mask is met.
  for (SVertexStream* s = streams.getStreams(); s != streams.getStreamsEnd() && met != mask; ++s) {
    if (!inMask(mask, s->Attribute)) continue;
    s->Offset = total;
    total += s->ComponentCount * SVertexAttributeTypeInspection::ValueTypeSize(s->ValueType);
    met |= 1u << s->Attribute;
  }
  return static_cast<unsigned short>(total);
}

void assignBuffer(const boost::intrusive_ptr<IBuffer>& buffer, unsigned short stride, int offsetDelta,
                  unsigned int mask, CVertexStreams& streams) {
  for (SVertexStream* s = streams.getStreams(); s != streams.getStreamsEnd(); ++s) {
    if (!inMask(mask, s->Attribute)) continue;
    s->Buffer = buffer;  // the new reference is taken before the old one goes
    streams.updateHomogeneityInternal(true);
    s->Stride = stride;
    // A negative delta wraps around in unsigned arithmetic, and adding the same amount later
    // restores the value: 12 - 160 + 160 is 12 again.
    s->Offset += static_cast<unsigned int>(offsetDelta);
  }
}

boost::intrusive_ptr<IBuffer> clearBuffer(unsigned int firstVertex, unsigned int mask, CVertexStreams& streams) {
  boost::intrusive_ptr<IBuffer> buffer;
  unsigned int shift = 0;
  bool first = true;
  for (SVertexStream* s = streams.getStreams(); s != streams.getStreamsEnd(); ++s) {
    if (!inMask(mask, s->Attribute)) continue;
    if (first) {
      buffer = s->Buffer;
      // Must be read before the loop sets Stride to 0. First vertex 10 with stride 16 gives a
      // shift of 160 bytes for all streams of the mask.
      shift = firstVertex * s->Stride;  // the common stride of the process buffer
      first = false;
    }
    s->Buffer.reset();
    streams.updateHomogeneityInternal(true);
    s->Offset += shift;
    s->Stride = 0;
  }
  return buffer;
}

}  // namespace detail
}  // namespace video
}  // namespace strova
