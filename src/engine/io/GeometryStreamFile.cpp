/*
 * Saves and loads vertex and primitive streams as binary blocks, each field byte-swapped on
 * request. A vertex block holds a header count, the stream headers, scale and offset pairs, a
 * vertex count and interleaved vertices; a primitive block holds six fields and then the indices.
 * Both savers build the whole block in memory first, so a stream that fails a check leaves the
 * file untouched. The loaders check counts against the bytes left in the file before they create a
 * driver buffer. Every call works from the file's current position, so blocks must be loaded in
 * the order they were saved.
 */
#include "io/GeometryStreamFile.h"

#include <cstring>
#include <limits>

#include "core/SAllocator.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "os/Printer.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace io {

using video::CPrimitiveStream;
using video::CVertexStreams;
using video::SVertexStream;
using ValueSize = video::detail::SVertexAttributeTypeInspection;

namespace {

// One 32-bit offset and four 16-bit fields.
const unsigned int kStreamHeaderSize = 12;
// Six 32-bit fields; the index data that may follow is not counted.
const unsigned int kPrimitiveHeaderSize = 24;
// Stands in the index type field when there is no index buffer, and loadPS keeps it as the loaded
// stream's IndexType.
const unsigned int kNoIndices = 255;

void reverseBytes(unsigned char* p, unsigned int size) {
  // Swaps from both ends towards the middle, so 01 02 03 04 becomes 04 03 02 01, and a size of 1
  // changes nothing.
  for (unsigned int i = 0; i < size / 2; ++i) {
    const unsigned char t = p[i];
    p[i] = p[size - 1 - i];
    p[size - 1 - i] = t;
  }
}

// The constant false lets a check log its reason and leave in one statement.
bool fail(const char* what) {
  os::Printer::log("Geometry stream file rejected", what, ELOG_ERROR);
  return false;
}

// The size that a failed save returns.
unsigned int failSave(const char* what) {
  fail(what);
  return 0;
}

boost::intrusive_ptr<CVertexStreams> failLoad(const char* what) {
  fail(what);
  return nullptr;
}

bool isTexCoord(unsigned int attribute) { return attribute >= video::EVA_TEXCOORD0 && attribute <= video::EVA_TEXCOORD15; }

// Reads fixed-size fields in the file's byte order; the first short read sticks.
class CFieldReader {
 public:
  // Keeps only the plain pointer, so the file must outlive the reader.
  CFieldReader(IReadFile* file, bool swap) : m_file(file), m_swap(swap) {}

  bool bytes(void* out, unsigned int size) {
    if (!m_ok) return false;
    // A size of 0 succeeds without touching the file. After a short read, out may hold part of the
    // data.
    if (size && m_file->read(out, size) != static_cast<int>(size)) m_ok = false;
    return m_ok;
  }
  unsigned int u32() { return field<unsigned int>(); }
  unsigned short u16() { return field<unsigned short>(); }
  unsigned char u8() { return field<unsigned char>(); }
  float f32() { return field<float>(); }
  bool ok() const { return m_ok; }
  // Bytes between the read position and the end of the file.
  unsigned long long remaining() const {
    const long size = m_file->getSize();
    const long pos = m_file->getPos();
    // A position at or past the end gives 0 instead of a negative difference turned into a huge
    // unsigned one.
    return size > pos ? static_cast<unsigned long long>(size - pos) : 0;
  }
  bool skip(unsigned long long size) {
    if (!m_ok) return false;
    // The size is compared first, so it is no larger than a difference of two longs and the cast
    // cannot lose bits. The seek is relative to the current position.
    if (size > remaining() || !m_file->seek(static_cast<long>(size), true)) m_ok = false;
    return m_ok;
  }

 private:
  template <typename T>
  T field() {
    // After a failure this and every later field comes back as zero, so callers can read a run of
    // fields and test ok() once before using them.
    unsigned char raw[sizeof(T)] = {};
    if (bytes(raw, sizeof(T)) && m_swap) reverseBytes(raw, sizeof(T));
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return m_ok ? value : T();
  }

  IReadFile* m_file;
  bool m_swap;
  bool m_ok = true;
};

// Collects a block in memory and writes it at once.
class CFieldWriter {
 public:
  explicit CFieldWriter(bool swap) : m_swap(swap) {}
  void value(const void* p, unsigned int size) {
    // Limits value() to sizes of at most 8 bytes. The copy also keeps the swap away from the
    // caller's data.
    unsigned char raw[8];
    std::memcpy(raw, p, size);
    if (m_swap) reverseBytes(raw, size);
    m_bytes.insert(m_bytes.end(), raw, raw + size);
  }
  void u32(unsigned int v) { value(&v, 4); }
  void u16(unsigned short v) { value(&v, 2); }
  void f32(float v) { value(&v, 4); }
  void vector(const core::vector3d<float>& v) {
    f32(v.X);
    f32(v.Y);
    f32(v.Z);
  }
  void zerosTo(size_t size) {
    // Only ever grows the block; a block already that long is left alone.
    if (m_bytes.size() < size) m_bytes.resize(size, 0);
  }
  size_t size() const { return m_bytes.size(); }
  bool writeTo(IWriteFile* file) const {
    // An empty block counts as written, without a call to the file.
    if (m_bytes.empty()) return true;
    return file->write(m_bytes.data(), static_cast<unsigned int>(m_bytes.size())) ==
           static_cast<int>(m_bytes.size());
  }

 private:
  bool m_swap;
  core::vector<unsigned char> m_bytes;
};

// Members stand in file order but are read one at a time, so the compiler's padding does not
// matter.
struct SStreamHeader {
  unsigned int Offset;
  unsigned short Attribute;
  unsigned short ValueType;
  unsigned short ComponentCount;
  unsigned short Stride;
};

// The stream headers of a vertex stream block, with everything the readers rely on checked:
// a position stream first, attributes strictly ascending and below 32, known value types,
// 1 to 4 components, one common non-zero stride that holds every attribute.
bool readStreamHeaders(CFieldReader& in, core::vector<SStreamHeader>& headers, unsigned int& mask) {
  const unsigned int count = in.u32();
  if (!in.ok()) return fail("(short vertex stream block)");
  // Attributes are distinct and below 32, so more than 32 headers cannot be valid. The size test
  // comes before the resize: 3 headers need 36 bytes left in the file.
  if (count == 0 || count > 32 || count * static_cast<unsigned long long>(kStreamHeaderSize) > in.remaining())
    return fail("(stream header count)");
  headers.resize(count);
  mask = 0;
  for (unsigned int i = 0; i < count; ++i) {
    SStreamHeader& h = headers[i];
    h.Offset = in.u32();
    h.Attribute = in.u16();
    h.ValueType = in.u16();
    h.ComponentCount = in.u16();
    h.Stride = in.u16();
    if (!in.ok()) return fail("(short stream header)");
    if (h.Attribute >= 32) return fail("(attribute number)");
    // Strictly greater also refuses duplicates. The order matters because allocate is given only
    // the mask, while describeStreams pairs header i with stream i.
    if (i == 0 ? h.Attribute != video::EVA_POSITION : h.Attribute <= headers[i - 1].Attribute)
      return fail("(stream headers out of order)");
    const unsigned int size = ValueSize::ValueTypeSize(h.ValueType);
    if (size == 0) return fail("(value type)");
    if (h.ComponentCount < 1 || h.ComponentCount > 4) return fail("(component count)");
    if (h.Stride == 0 || h.Stride != headers[0].Stride) return fail("(stride)");
    // The sum is taken in 64 bits so that a huge offset cannot wrap. Offset 12 with two 4-byte
    // components ends at 20, which fits a stride of 20 but not one of 16.
    if (static_cast<unsigned long long>(h.Offset) + size * h.ComponentCount > h.Stride)
      return fail("(attribute outside the vertex)");
    // The shift is defined because attributes of 32 and above were refused earlier.
    mask |= 1u << h.Attribute;
  }
  return true;
}

// Steps 1 to 3 of reading a vertex block: the headers, a new set for them, its scale-and-offset pairs.
boost::intrusive_ptr<CVertexStreams> readVertexHeaderPart(CFieldReader& in, core::vector<SStreamHeader>& headers) {
  unsigned int mask = 0;
  if (!readStreamHeaders(in, headers, mask)) return nullptr;
  boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::allocate(mask);
  if (!streams) return nullptr;
  core::vector3d<float>* pairs = streams->getScaleOffsets();
  // The position and each texture coordinate set have two vectors, which is six floats: with two
  // sets, 18 floats fill pairs[0] to pairs[5].
  const unsigned int floats = (streams->getTexCoordSetCount() + 1u) * 6u;
  for (unsigned int i = 0; i < floats; ++i) {
    const float v = in.f32();
    // Float 10, for example, goes to pairs[3].Y. Past a short read the values are zeros, and the
    // test after the loop then drops the set.
    core::vector3d<float>& target = pairs[i / 3];
    (i % 3 == 0 ? target.X : i % 3 == 1 ? target.Y : target.Z) = v;
  }
  if (!in.ok()) return failLoad("(short scale and offset data)");
  return streams;
}

// Steps 7 and 8: stream i takes header i's layout and the buffer; quantization flags by type.
void describeStreams(CVertexStreams& streams, const core::vector<SStreamHeader>& headers,
                     const boost::intrusive_ptr<video::IBuffer>& buffer) {
  SVertexStream* s = streams.getStreams();
  unsigned int texCoordSet = 0;
  for (size_t i = 0; i < headers.size(); ++i) {
    // All streams share the one interleaved buffer. It may be null, which leaves a set that has a
    // layout but no data.
    s[i].Buffer = buffer;
    s[i].Offset = headers[i].Offset;
    s[i].ValueType = headers[i].ValueType;
    s[i].ComponentCount = headers[i].ComponentCount;
    s[i].Stride = headers[i].Stride;
    // Anything that is not plain float counts as quantized. The flags are set either way, so a
    // float stream clears its flag.
    const bool quantized = headers[i].ValueType != video::EVAVT_FLOAT;
    if (headers[i].Attribute == video::EVA_POSITION) {
      streams.setFlag(CVertexStreams::ESF_QUANTIZED_POSITION, quantized);
    } else if (isTexCoord(headers[i].Attribute)) {
      // Sets are numbered by the order of their headers, not by attribute: if only EVA_TEXCOORD0
      // and a later coordinate are present, they are sets 0 and 1.
      streams.setFlag(static_cast<unsigned short>(CVertexStreams::ESF_QUANTIZED_TEXCOORD0 << texCoordSet), quantized);
      ++texCoordSet;
    }
  }
  streams.updateHomogeneityInternal(false);
}

// V and the byte size of the vertex data, which must lie in the file.
bool readVertexCount(CFieldReader& in, unsigned int stride, unsigned int& vertexCount, unsigned int& dataSize) {
  vertexCount = in.u32();
  if (!in.ok()) return fail("(short vertex count)");
  // In 32 bits, 268435456 vertices of 32 bytes would wrap to 0 and pass the test; in 64 bits they
  // are refused. The caller can then allocate dataSize bytes knowing that the file holds that
  // many.
  const unsigned long long size = static_cast<unsigned long long>(vertexCount) * stride;
  if (size > std::numeric_limits<unsigned int>::max() || size > in.remaining()) return fail("(vertex count)");
  dataSize = static_cast<unsigned int>(size);
  return true;
}

bool readPrimitiveHeader(CFieldReader& in, SPrimitiveStreamDesc& d) {
  d.PrimitiveType = in.u32();
  d.IndexType = in.u32();
  d.IndexCount = in.u32();
  d.PrimitiveCount = in.u32();
  d.VertexStart = in.u32();
  d.VertexEnd = in.u32();
  if (!in.ok()) return fail("(short primitive stream header)");
  // The stream keeps the type in 16 bits, so a larger one would be cut.
  if (d.PrimitiveType > 0xffff) return fail("(primitive type)");
  if (d.IndexType != kNoIndices && d.IndexType >= video::EIT_COUNT) return fail("(index type)");
  // Without indices, loadPS takes VertexEnd - VertexStart as the count, which would wrap if the
  // range ran backwards.
  if (d.IndexType == kNoIndices && d.VertexEnd < d.VertexStart) return fail("(vertex range)");
  return true;
}

// Byte size of the index data after a checked header, which must lie in the file.
bool indexDataSize(CFieldReader& in, const SPrimitiveStreamDesc& d, unsigned int& size) {
  size = 0;
  // No index data follows in this case, whatever IndexCount says.
  if (d.IndexType == kNoIndices) return true;
  const unsigned long long bytes =
      static_cast<unsigned long long>(d.IndexCount) * video::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(d.IndexType));
  if (bytes > std::numeric_limits<unsigned int>::max() || bytes > in.remaining()) return fail("(index count)");
  size = static_cast<unsigned int>(bytes);
  return true;
}

// A block of size bytes for a buffer that takes ownership (delete[]).
unsigned char* newBlock(unsigned int size) { return new unsigned char[size ? size : 1]; }

unsigned int roundUp(unsigned int value, unsigned int multiple) {
  // 13 with multiple 4 gives 16, and 12 stays 12. A multiple of 0 returns the value as it is,
  // which packStreams needs when no stream has a buffer.
  return multiple ? (value + multiple - 1) / multiple * multiple : value;
}

// Offsets of the streams with a buffer by the packing rule; returns the stride.
unsigned int packStreams(const CVertexStreams& streams, core::vector<unsigned int>* offsets) {
  // Each stream starts at a multiple of its own value size, and the stride is rounded to the first
  // stream's value size. Three 4-byte components, then two 2-byte and three 1-byte ones, get
  // offsets 0, 12 and 16; the end at 19 rounds up to a stride of 20.
  unsigned int running = 0;
  unsigned int firstSize = 0;
  for (const SVertexStream* s = streams.getStreams(); s != streams.getStreamsEnd(); ++s) {
    if (!s->Buffer) continue;
    const unsigned int size = ValueSize::ValueTypeSize(s->ValueType);
    if (!firstSize) firstSize = size;
    running = roundUp(running, size);
    if (offsets) offsets->push_back(running);
    running += size * s->ComponentCount;
  }
  return roundUp(running, firstSize);
}

}  // namespace

// This is the stride save() would write, not the stride the streams have in memory; a null set
// gives 0.
unsigned int getVertexStreamsStride(const boost::intrusive_ptr<const CVertexStreams>& streams) {
  return streams ? packStreams(*streams, nullptr) : 0;
}

unsigned int save(const boost::intrusive_ptr<const CVertexStreams>& streams, IWriteFile* file, bool swap) {
  if (!streams || !file) return 0;
  core::vector<unsigned int> offsets;
  const unsigned int stride = packStreams(*streams, &offsets);
  // Each stream header holds the stride in 16 bits.
  if (stride > 0xffff) return failSave("(vertex too large to write)");
  const unsigned int vertexCount = streams->getVertexCount();

  // Every stream with a buffer must have a known type and client data covering the vertices.
  core::vector<const SVertexStream*> written;
  for (const SVertexStream* s = streams->getStreams(); s != streams->getStreamsEnd(); ++s) {
    // The same test as in packStreams, so written[i] and offsets[i] belong to the same stream.
    if (!s->Buffer) continue;
    const unsigned int size = ValueSize::ValueTypeSize(s->ValueType);
    if (!size || s->ComponentCount > 4 || s->Attribute >= 32) return failSave("(stream type)");
    // The last vertex needs only its own components, not a full stride: offset 12, stride 32, 10
    // vertices and 8 bytes of value end at 12 + 288 + 8 = 308. Zero vertices are handled apart
    // because vertexCount - 1 would wrap.
    const unsigned long long end = vertexCount == 0 ? 0
                                                    : s->Offset + static_cast<unsigned long long>(vertexCount - 1) * s->Stride +
                                                          size * s->ComponentCount;
    if (!s->Buffer->getData() || end > s->Buffer->getSize()) return failSave("(stream without client data)");
    written.push_back(s);
  }

  CFieldWriter out(swap);
  out.u32(static_cast<unsigned int>(written.size()));
  for (size_t i = 0; i < written.size(); ++i) {
    out.u32(offsets[i]);
    out.u16(written[i]->Attribute);
    out.u16(written[i]->ValueType);
    out.u16(written[i]->ComponentCount);
    out.u16(static_cast<unsigned short>(stride));
  }
  const core::vector3d<float>* pairs = streams->getScaleOffsets();
  out.vector(pairs[0]);
  out.vector(pairs[1]);
  // One pair per texture coordinate stream that is written, so that the reader, which
  // counts the texture coordinate headers, finds them.
  unsigned int texCoordSet = 0;
  for (const SVertexStream* s = streams->getStreams(); s != streams->getStreamsEnd(); ++s) {
    if (!isTexCoord(s->Attribute)) continue;
    if (s->Buffer) {
      // A set beyond the ones the streams keep pairs for still gets two vectors,
      // default-constructed, so the block keeps its shape.
      const bool known = texCoordSet < streams->getTexCoordSetCount();
      out.vector(known ? pairs[2 + 2 * texCoordSet] : core::vector3d<float>());
      out.vector(known ? pairs[3 + 2 * texCoordSet] : core::vector3d<float>());
    }
    // Streams without a buffer are counted too, which keeps the index into pairs in step although
    // nothing is written for them.
    ++texCoordSet;
  }
  out.u32(vertexCount);
  // Taken before any vertex is appended, because the return value covers only the part in front of
  // the vertex data.
  const unsigned int headerSize = static_cast<unsigned int>(out.size());

  core::vector<const unsigned char*> sources;
  // Every buffer is mapped before the results are looked at, so sources[i] always matches
  // written[i], null or not.
  for (const SVertexStream* s : written) sources.push_back(static_cast<const unsigned char*>(s->Buffer->map(video::EBRMA_READ_CLIENT)));
  bool mapped = true;
  for (const unsigned char* p : sources) mapped = mapped && p;
  for (unsigned int v = 0; mapped && v < vertexCount; ++v) {
    const size_t vertexStart = out.size();
    for (size_t i = 0; i < written.size(); ++i) {
      const SVertexStream& s = *written[i];
      const unsigned int size = ValueSize::ValueTypeSize(s.ValueType);
      // Fills the alignment gap in front of this stream with zeros, so equal vertices give equal
      // bytes.
      out.zerosTo(vertexStart + offsets[i]);
      // Reading follows the stream's own offset and stride, writing follows the packed ones; this
      // is how streams from separate buffers become interleaved.
      const unsigned char* value = sources[i] + s.Offset + static_cast<size_t>(v) * s.Stride;
      for (unsigned int c = 0; c < s.ComponentCount; ++c) out.value(value + c * size, size);
    }
    out.zerosTo(vertexStart + stride);
  }
  // Runs on the failure path as well, which is why mapped is tested only afterwards. Buffers that
  // gave no pointer are not unmapped.
  for (size_t i = 0; i < written.size(); ++i)
    if (sources[i]) written[i]->Buffer->unmap();
  if (!mapped) return failSave("(stream data not readable)");
  if (!out.writeTo(file)) return failSave("(write failed)");
  return headerSize;
}

unsigned int save(const CPrimitiveStream& primitives, IWriteFile* file, bool swap) {
  if (!file) return 0;
  const bool indexed = static_cast<bool>(primitives.IndexBuffer);
  // A size of 0 means two things: no index buffer, or a type without a known size, which the next
  // test refuses.
  const unsigned int indexSize =
      indexed ? video::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(primitives.IndexType)) : 0;
  if (indexed && !indexSize) return failSave("(index type)");
  CFieldWriter out(swap);
  out.u32(primitives.PrimitiveType);
  out.u32(indexed ? primitives.IndexType : kNoIndices);
  out.u32(primitives.IndexCount);
  out.u32(primitives.getPrimitiveCount());
  out.u32(primitives.VertexStart);
  out.u32(primitives.VertexEnd);
  if (indexed) {
    const unsigned long long bytes = static_cast<unsigned long long>(primitives.IndexCount) * indexSize;
    const video::IBuffer& buffer = *primitives.IndexBuffer;
    // Checked before the buffer is mapped, so this refusal has nothing to unmap. The sum is in 64
    // bits through bytes.
    if (primitives.Offset + bytes > buffer.getSize()) return failSave("(indices outside the index buffer)");
    const unsigned char* data = static_cast<const unsigned char*>(buffer.map(video::EBRMA_READ_CLIENT));
    if (!data) return failSave("(index data not readable)");
    const unsigned char* index = data + primitives.Offset;
    // Copied index by index because the swap works within one index, not across the block.
    for (unsigned int i = 0; i < primitives.IndexCount; ++i) out.value(index + i * indexSize, indexSize);
    buffer.unmap();
  }
  if (!out.writeTo(file)) return failSave("(write failed)");
  // The header size alone, also when indices were written behind it.
  return kPrimitiveHeaderSize;
}

boost::intrusive_ptr<CVertexStreams> loadVS(IReadFile* file, bool swap, video::IVideoDriver* driver) {
  if (!file || !driver) return nullptr;
  CFieldReader in(file, swap);
  core::vector<SStreamHeader> headers;
  boost::intrusive_ptr<CVertexStreams> streams = readVertexHeaderPart(in, headers);
  if (!streams) return nullptr;
  // There is at least one header, and all of them were checked to have this same stride.
  const unsigned int stride = headers[0].Stride;
  unsigned int vertexCount = 0;
  unsigned int dataSize = 0;
  if (!readVertexCount(in, stride, vertexCount, dataSize)) return nullptr;

  boost::intrusive_ptr<video::IBuffer> buffer =
      driver->createBuffer(video::EBT_VERTEX, video::EBU_PROCESS, dataSize, newBlock(dataSize), true);
  if (!buffer) return failLoad("(no vertex buffer)");
  unsigned char* data = static_cast<unsigned char*>(buffer->map(video::EBMA_WRITE));
  if (!data) return failLoad("(vertex buffer not writable)");
  // The vertices come in as one raw block; the field-wise swap is then done in place, since
  // CFieldReader swaps only single fields.
  const bool read = in.bytes(data, dataSize);
  if (read && swap) {
    for (unsigned int v = 0; v < vertexCount; ++v) {
      // Only the components named by headers are reversed; padding bytes between them stay as
      // read.
      for (const SStreamHeader& h : headers) {
        const unsigned int size = ValueSize::ValueTypeSize(h.ValueType);
        unsigned char* value = data + static_cast<size_t>(v) * stride + h.Offset;
        for (unsigned int c = 0; c < h.ComponentCount; ++c) reverseBytes(value + c * size, size);
      }
    }
  }
  // Unmapped before the result is tested, so a short read does not leave the buffer mapped.
  buffer->unmap();
  if (!read) return failLoad("(short vertex data)");

  describeStreams(*streams, headers, buffer);
  streams->setVertexCount(vertexCount);
  return streams;
}

bool loadPS(IReadFile* file, bool swap, video::IVideoDriver* driver, CPrimitiveStream& result) {
  if (!file || !driver) return false;
  CFieldReader in(file, swap);
  SPrimitiveStreamDesc d;
  unsigned int dataSize = 0;
  if (!readPrimitiveHeader(in, d) || !indexDataSize(in, d, dataSize)) return false;
  // Filled as a local and assigned to result only on success, so a failed load leaves the caller's
  // stream as it was.
  CPrimitiveStream stream;
  stream.PrimitiveType = static_cast<unsigned short>(d.PrimitiveType);
  stream.VertexStart = d.VertexStart;
  stream.VertexEnd = d.VertexEnd;
  if (d.IndexType == kNoIndices) {
    // VertexEnd is exclusive here: a range from 10 to 34 gives a count of 24.
    stream.IndexCount = d.VertexEnd - d.VertexStart;
    stream.IndexType = static_cast<unsigned short>(kNoIndices);
    result = stream;
    return true;
  }
  boost::intrusive_ptr<video::IBuffer> buffer =
      driver->createBuffer(video::EBT_INDEX, video::EBU_PROCESS, dataSize, newBlock(dataSize), true);
  if (!buffer) return fail("(no index buffer)");
  unsigned char* data = static_cast<unsigned char*>(buffer->map(video::EBMA_WRITE));
  if (!data) return fail("(index buffer not writable)");
  const bool read = in.bytes(data, dataSize);
  const unsigned int indexSize = video::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(d.IndexType));
  // One-byte indices have no byte order, so they are left alone.
  if (read && swap && indexSize > 1)
    for (unsigned int i = 0; i < d.IndexCount; ++i) reverseBytes(data + i * indexSize, indexSize);
  buffer->unmap();
  if (!read) return fail("(short index data)");
  stream.IndexBuffer = buffer;
  stream.IndexCount = d.IndexCount;
  stream.IndexType = static_cast<unsigned short>(d.IndexType);
  result = stream;
  return true;
}

CPrimitiveStream loadPS(IReadFile* file, bool swap, video::IVideoDriver* driver) {
  CPrimitiveStream result;
  if (!loadPS(file, swap, driver, result)) {
    // Failure shows only as a count of 0, which a valid empty stream has too. Callers that must
    // tell them apart use the overload that returns bool.
    result = CPrimitiveStream();
    result.IndexCount = 0;
  }
  return result;
}

boost::intrusive_ptr<CVertexStreams> loadHeadersAndSkipData(IReadFile* file, SPrimitiveStreamDesc& desc, bool swap) {
  if (!file) return nullptr;
  CFieldReader in(file, swap);
  // Only this function reads the flag byte; loadVS starts at the header count, so its callers must
  // already have passed the byte.
  in.u8();  // the mesh buffer's flag byte
  if (!in.ok()) return failLoad("(short record)");
  core::vector<SStreamHeader> headers;
  boost::intrusive_ptr<CVertexStreams> streams = readVertexHeaderPart(in, headers);
  if (!streams) return nullptr;
  // The layout and quantization flags are filled in without a buffer, and the vertex count is set
  // to 0 to match.
  describeStreams(*streams, headers, nullptr);
  streams->setVertexCount(0);
  unsigned int vertexCount = 0;
  unsigned int dataSize = 0;
  // Skipping exactly the vertex data puts the file at the primitive header, which is read next.
  if (!readVertexCount(in, headers[0].Stride, vertexCount, dataSize) || !in.skip(dataSize))
    return failLoad("(vertex data)");
  SPrimitiveStreamDesc d;
  // The byte size of the whole index block, not of one index.
  unsigned int indexSize = 0;
  if (!readPrimitiveHeader(in, d) || !indexDataSize(in, d, indexSize) || !in.skip(indexSize)) return nullptr;
  // Written only once the whole record has been passed, so desc is unchanged on failure. On
  // success the file stands right behind the record.
  desc = d;
  return streams;
}

}  // namespace io
}  // namespace strova
