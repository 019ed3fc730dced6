// The per-draw-site record through which the driver attaches a temporary process buffer
// to a vertex stream set: the buffer, the vertex range and attributes it holds, its
// interleaved stride, and the baked batch data it came from. Made by the driver's
// createBinding; on destruction it hands its buffer back to the driver.
//
// The free functions below move a stream set onto such a buffer and back.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "video/CVertexStreams.h"
#include "video/IBuffer.h"

namespace strova {
namespace video {

class IVideoDriver;

class CDriverBinding : public IReferenceCounted {
 public:
  explicit CDriverBinding(IVideoDriver* driver);
  // With a buffer held, releases it through the driver (kind 1, empty streams, range 0
  // to 0, this binding) before dropping it.
  ~CDriverBinding() override;
  void onDelete() override {}

  boost::intrusive_ptr<IBuffer> ProcessBuffer;
  unsigned int FirstVertex = 0;
  unsigned int EndVertex = 0;  // one past the last
  unsigned int AttributeMask = 0;
  unsigned short Stride = 0;
  void* BakedData = nullptr;
  unsigned int BakedEntry = 0;
  IVideoDriver* Driver;
};

namespace detail {

// The interleaved vertex size of the attributes in mask, giving each of their streams the
// running total as offset. Every attribute of mask must be in the set.
unsigned short getStrides(unsigned int mask, CVertexStreams& streams);
// Every stream of mask takes buffer and stride and adds offsetDelta to its offset; the set
// marks itself not homogeneous.
void assignBuffer(const boost::intrusive_ptr<IBuffer>& buffer, unsigned short stride, int offsetDelta,
                  unsigned int mask, CVertexStreams& streams);
// Undoes assignBuffer: returns the buffer of mask's first stream and gives every stream of
// mask back its offset (first vertex x that stream's stride), no buffer and stride 0.
boost::intrusive_ptr<IBuffer> clearBuffer(unsigned int firstVertex, unsigned int mask, CVertexStreams& streams);

}  // namespace detail
}  // namespace video
}  // namespace strova
