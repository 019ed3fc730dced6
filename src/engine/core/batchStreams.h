// Writing one draw into a batch: its primitives as 16-bit triangles re-based onto the
// batch's vertices, and its vertices with the world transform applied. Batch bakers call
// these for the driver's dynamic batching and for static batch compilation.
#pragma once

#include <cstdint>

#include "core/CMatrix4.h"

namespace strova {
namespace video {
class CMaterial;
class CPrimitiveStream;
class CVertexStreams;
class IVideoDriver;
}  // namespace video

namespace core {

// Writes the triangles of source primitives [firstPrimitive, endPrimitive) into the target
// index buffer from triangle targetTriangleOffset on, each index raised by vertexDelta.
// Lists, fans and strips (by parity) are written, indexed (read by their index type) or
// not; other types write nothing. False (logged) when the source indices lie outside their
// buffer or a re-based index leaves 0 to 65535: the triangles are then written degenerate
// (all 0), so that the counts the caller keeps stay drawable.
bool overridePrimitiveStream(const video::CPrimitiveStream& source, unsigned int firstPrimitive,
                             unsigned int endPrimitive, video::CPrimitiveStream& target,
                             unsigned int targetTriangleOffset, int64_t vertexDelta);

// Copies source vertices [firstVertex, endVertex) into the target streams from
// targetVertexOffset on, for the attributes of the material's shader that the shader's
// mask, the target set's mask and attributeMask all have: positions transformed by the
// driver's world transform (quantised ones decoded, the decoding folded into the matrix),
// texture coordinates 0 to 7 as floats, normals, tangents and binormals through the 3x3
// part, "Color0" copied. Attributes the source lacks get (0, 1, 0), the material's diffuse
// colour (white without one) or (0, 0). Streams that do not hold the range are skipped.
void overrideVertexStreams(const unsigned char* sourceMap, const video::CVertexStreams& source,
                           unsigned int firstVertex, unsigned int endVertex, const unsigned char* targetMap,
                           video::CVertexStreams& target, const video::CMaterial& material, uint8_t technique,
                           video::IVideoDriver& driver, unsigned int targetVertexOffset, unsigned int attributeMask);

// Writes count directions M x (x, y, z) as three floats, targetStride bytes apart, from a
// "Short" (scaled by 1/32767), "Byte" (1/127) or "Float" source; no translation, no
// renormalisation. Returns the target after the last vector written (the target itself
// for other source types, which write nothing).
unsigned char* copyComponentBSF(unsigned char* target, unsigned int targetStride, const unsigned char* source,
                                unsigned int sourceStride, unsigned int sourceType, unsigned int count,
                                CMatrix4<float> transform);

}  // namespace core
}  // namespace strova
