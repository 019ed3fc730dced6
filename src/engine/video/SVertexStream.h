// One vertex attribute's data: where in which buffer, of which type and layout.
#pragma once

#include <cstddef>

#include <boost/intrusive_ptr.hpp>

#include "video/IBuffer.h"

namespace strova {
namespace video {

struct SVertexStream {
  boost::intrusive_ptr<IBuffer> Buffer;  // null when the attribute has no data
  unsigned int Offset = 0;               // bytes to the first vertex's value
  unsigned short Attribute = 255;        // E_VERTEX_ATTRIBUTE
  unsigned short ValueType = 255;        // E_VERTEX_ATTRIBUTE_VALUE_TYPE, 255 when unset
  unsigned short ComponentCount = 0;     // 1 to 4
  unsigned short Stride = 0;             // bytes from one vertex's value to the next

  // Copies the values of source vertices [first, last) to this stream's vertices from
  // destinationFirst on, each value as this stream's component count x value size bytes.
  void copyStream(const SVertexStream& source, unsigned int first, unsigned int last, int destinationFirst);
  void append(const SVertexStream& source, unsigned int first, unsigned int last, int destinationFirst) {
    copyStream(source, first, last, destinationFirst);
  }
  // Back to "no data": null buffer, offset 0, value type 255, no components, stride 0.
  void clear();
  // The offset as a signed byte distance from the buffer's data. A stream over a buffer that
  // holds only later vertices (a process buffer from vertex `first` on) counts its first
  // vertex back, -first x stride, which the stored 32 bits hold as a wrapped number.
  long long byteOffset() const { return static_cast<int>(Offset); }

  // A stream's values mapped as T for the lifetime of the object: element i is vertex i.
  // A stream without a buffer, or a failed map, gives an invalid map (isValid false).
  template <typename T>
  class SMapBuffer {
   public:
    SMapBuffer(SVertexStream& stream, E_BUFFER_MAP_ACCESS access) : m_buffer(stream.Buffer), m_stride(stream.Stride) {
      void* base = m_buffer ? m_buffer->map(access) : nullptr;
      if (!base) {
        m_buffer = nullptr;
        return;
      }
      m_data = static_cast<unsigned char*>(base) + stream.byteOffset();
      if (m_stride == 0) m_stride = sizeof(T);
    }
    ~SMapBuffer() {
      if (m_buffer) m_buffer->unmap();
    }
    SMapBuffer(const SMapBuffer&) = delete;
    SMapBuffer& operator=(const SMapBuffer&) = delete;
    bool isValid() const { return m_data != nullptr; }
    T& operator[](unsigned int i) { return *reinterpret_cast<T*>(m_data + static_cast<size_t>(i) * m_stride); }

   private:
    boost::intrusive_ptr<IBuffer> m_buffer;
    unsigned char* m_data = nullptr;
    unsigned int m_stride;
  };
};

// A stream description without the attribute, for setting streams.
struct SVertexStreamData {
  boost::intrusive_ptr<IBuffer> Buffer;
  unsigned int Offset = 0;
  unsigned short ValueType = 255;
  unsigned short ComponentCount = 0;
  unsigned short Stride = 0;
};

}  // namespace video
}  // namespace strova
