// The vertices of a mesh: one stream per vertex attribute that the mesh has, each pointing
// into a buffer with its own offset, type, component count and stride. Several attributes
// may share one interleaved buffer or each have their own.
//
// A set is one heap block: the header below, then the streams sorted by ascending
// attribute (one per bit of the attribute mask; position is always there), then
// (texture coordinate set count + 1) scale-and-offset pairs for quantized data: the first
// pair for positions, then one per texture coordinate set. Sets are shared through
// intrusive pointers and created only by the allocate factories.
//
// Searches that find nothing return the end-of-streams pointer; copies skip attributes
// whose layouts differ and say so in the returned mask.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/aabbox3d.h"
#include "core/vector3d.h"
#include "video/EVertexAttributes.h"
#include "video/SVertexStream.h"

namespace strova {
namespace video {

class CVertexStreams {
 public:
  enum E_STATE_FLAGS : unsigned short {
    ESF_HOMOGENEOUS = 0x01,         // the streams share one buffer
    ESF_CLIENT_DATA = 0x02,         // every stream that has a buffer has client data
    ESF_QUANTIZED_POSITION = 0x04,  // positions are scaled and offset
    ESF_QUANTIZED_TEXCOORD0 = 0x08  // shifted left by i: texture coordinate set i is
  };

  static boost::intrusive_ptr<CVertexStreams> allocate(unsigned int vertexCount, unsigned int mask,
                                                       unsigned char texCoordSetCount, unsigned char streamCount,
                                                       const SVertexStream* streams,
                                                       const core::vector3d<float>* scaleOffsets);
  static boost::intrusive_ptr<CVertexStreams> allocate(unsigned int mask);
  static boost::intrusive_ptr<CVertexStreams> allocate(unsigned char texCoordCount, unsigned int mask);
  boost::intrusive_ptr<CVertexStreams> clone() const;

  SVertexStream* getStreams() { return reinterpret_cast<SVertexStream*>(this + 1); }
  const SVertexStream* getStreams() const { return reinterpret_cast<const SVertexStream*>(this + 1); }
  SVertexStream* getStreamsEnd() { return m_streamsEnd; }
  const SVertexStream* getStreamsEnd() const { return m_streamsEnd; }

  // The stream of attribute in [from, to), or the end-of-streams pointer.
  SVertexStream* getStream(E_VERTEX_ATTRIBUTE attribute, SVertexStream* from, SVertexStream* to);
  const SVertexStream* getStream(E_VERTEX_ATTRIBUTE attribute, const SVertexStream* from,
                                 const SVertexStream* to) const;
  SVertexStream* getStream(E_VERTEX_ATTRIBUTE attribute) { return getStream(attribute, getStreams(), m_streamsEnd); }
  const SVertexStream* getStream(E_VERTEX_ATTRIBUTE attribute) const {
    return getStream(attribute, getStreams(), m_streamsEnd);
  }

  unsigned int getAttributeMask() const { return m_attributeMask; }
  unsigned int getActiveAttributeMask() const;
  unsigned int getVertexCount() const { return m_vertexCount; }
  void setVertexCount(unsigned int count) { m_vertexCount = count; }
  unsigned char getTexCoordSetCount() const { return m_texCoordSetCount; }
  unsigned char getStreamCount() const { return m_streamCount; }
  unsigned short getFlags() const { return m_flags; }
  void setFlag(unsigned short flag, bool on) {
    m_flags = static_cast<unsigned short>(on ? (m_flags | flag) : (m_flags & ~flag));
  }

  // Pair p is scale at 2p, offset at 2p + 1; p = 0 for positions, 1 + i for set i.
  core::vector3d<float>* getScaleOffsets() { return reinterpret_cast<core::vector3d<float>*>(m_streamsEnd); }
  const core::vector3d<float>* getScaleOffsets() const {
    return reinterpret_cast<const core::vector3d<float>*>(m_streamsEnd);
  }

  bool isHomogeneous(unsigned int mask) const;
  void addOffset(int delta);
  void updateStates(bool notHomogeneous);
  void updateHomogeneityInternal(bool notHomogeneous);
  void computeBoundingBox(unsigned int first, unsigned int last, core::aabbox3d<float>& box) const;
  unsigned int copyStreams(const boost::intrusive_ptr<const CVertexStreams>& source, unsigned int first,
                           unsigned int last, int destinationFirst, unsigned int mask);
  unsigned int setStreams(const boost::intrusive_ptr<CVertexStreams>& source, unsigned int mask, int offsetDelta,
                          bool notHomogeneous);
  unsigned short setupStreams(const boost::intrusive_ptr<IBuffer>& buffer, unsigned int mask);
  unsigned int setupStreams(const SVertexStreamData* data, unsigned int mask, bool notHomogeneous);

  // Default value type and component count of an attribute in an interleaved layout.
  static void getAttributeDefaults(unsigned int attribute, unsigned short& valueType, unsigned short& components);

  void grab() const { ++m_referenceCount; }
  // Inline: a draw passes its set as a reference to a const set, a grab and a drop a draw.
  void drop() const {
    if (--m_referenceCount == 0) destroy();
  }
  int getReferenceCount() const { return m_referenceCount; }

 private:
  CVertexStreams() = default;
  ~CVertexStreams();
  CVertexStreams(const CVertexStreams&) = delete;
  CVertexStreams& operator=(const CVertexStreams&) = delete;

  static CVertexStreams* create(unsigned char texCoordSetCount, unsigned char streamCount);
  // Destroys and frees the set, its last reference gone.
  void destroy() const;

  mutable int m_referenceCount = 0;
  unsigned int m_attributeMask = 0;
  unsigned int m_vertexCount = 0;
  unsigned char m_texCoordSetCount = 0;
  unsigned char m_streamCount = 0;
  unsigned short m_flags = 0;
  SVertexStream* m_streamsEnd = nullptr;
};

inline void intrusive_ptr_add_ref(const CVertexStreams* s) { s->grab(); }
inline void intrusive_ptr_release(const CVertexStreams* s) { s->drop(); }

}  // namespace video
}  // namespace strova
