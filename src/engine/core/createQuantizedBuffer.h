// A compact copy of a mesh buffer for storing batch meshes: texture coordinates become
// signed 16-bit values, normals 16- or 8-bit, positions optionally 16-bit, each quantised
// attribute with its scale-and-offset record and its flag in the new stream set.
#pragma once

#include <boost/intrusive_ptr.hpp>

namespace strova {
namespace video {
class IVideoDriver;
}  // namespace video

namespace scene {
class CMeshBuffer;
}  // namespace scene

namespace core {

// One new vertex buffer per distinct source buffer, with offsets aligned to each new value
// type and a stride aligned to the largest type it holds; the index buffer is shared.
// An axis without extent stores 0 with scale 0; an attribute already of its target type
// is copied and keeps its record and flag. Null (logged) for a source whose streams do not
// lie inside their buffers.
boost::intrusive_ptr<scene::CMeshBuffer> createQuantizedBuffer(const scene::CMeshBuffer& buffer, bool shortNormals,
                                                               bool quantizePositions, video::IVideoDriver* driver);

}  // namespace core
}  // namespace strova
