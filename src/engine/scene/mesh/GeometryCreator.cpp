/*
 * Builds simple shapes as triangle meshes with 16-bit indices. A creator works out its vertex and
 * index counts, opens a CGeometryWriter of exactly that size, fills it and hands it to meshOf,
 * which unmaps the buffers and wraps them in a CMesh. The writer does not check vertex or index
 * numbers, so the counts given to it must match what the loops write. Writes to an attribute the
 * mask leaves out are ignored, which lets the creators set them without asking. Some creators
 * refuse sizes they cannot build and return null, so callers have to test the result.
 */
#include "scene/mesh/GeometryCreator.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/vector3d.h"
#include "os/Printer.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/IBuffer.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace scene {

namespace {

const float kPi = 3.1415927f;
const float kTwoPi = 6.2831855f;
// Procedural meshes live in the driver's process buffers (usage 4).
const video::E_BUFFER_USAGE kUsage = video::EBU_PROCESS;

// One mesh buffer of V vertices and I 16-bit indices, mapped for writing while it lives:
// positions always, the other three attributes where the mask has them.
class CGeometryWriter {
 public:
  CGeometryWriter(unsigned int mask, video::IVideoDriver* driver, unsigned int vertexCount, unsigned int indexCount) {
    video::CPrimitiveStream primitives;
    // The trailing () zeroes the array, here and for the vertices below, so an attribute that a
    // creator does not write starts out as 0.
    primitives.IndexBuffer = driver->createBuffer(video::EBT_INDEX, kUsage, 2 * indexCount,
                                                  new unsigned char[2 * indexCount](), true);
    primitives.IndexCount = indexCount;
    primitives.Offset = 0;
    primitives.IndexType = video::EIT_16BIT;
    primitives.PrimitiveType = video::EPT_TRIANGLES;
    primitives.VertexStart = 0;
    primitives.VertexEnd = vertexCount;
    Buffer = new CMeshBuffer(mask, primitives, 0);
    video::CVertexStreams& streams = *Buffer->getVertexStreams();
    // Created empty because the vertex size is known only once setupStreams has laid out the
    // attributes of the mask; reset then gives the buffer its real size.
    boost::intrusive_ptr<video::IBuffer> vertices = driver->createBuffer(video::EBT_VERTEX, kUsage, 0, nullptr, true);
    const unsigned short stride = streams.setupStreams(vertices, streams.getAttributeMask());
    streams.setVertexCount(vertexCount);
    vertices->reset(vertexCount * stride, new unsigned char[static_cast<size_t>(vertexCount) * stride](), true);
    // The attributes lie in one vertex buffer, which is therefore mapped once for each attribute
    // present; finish makes the same number of unmap calls.
    Position = mapStream(video::EVA_POSITION);
    TexCoord = mapStream(video::EVA_TEXCOORD0);
    Normal = mapStream(video::EVA_NORMAL);
    Color = mapStream(video::EVA_COLOR0);
    Indices = static_cast<uint16_t*>(primitives.IndexBuffer->map(video::EBMA_WRITE));
  }
  // Covers a writer that goes out of scope without meshOf, so its buffers do not stay mapped.
  ~CGeometryWriter() { finish(); }
  CGeometryWriter(const CGeometryWriter&) = delete;
  CGeometryWriter& operator=(const CGeometryWriter&) = delete;

  // Unmaps everything; the buffer is then ready for a mesh.
  void finish() {
    // Each pointer is cleared after its unmap, which makes a second call do nothing. That matters
    // because meshOf calls finish and the destructor calls it again.
    for (SMapped* m : {&Position, &TexCoord, &Normal, &Color})
      if (m->Data) {
        m->Stream->Buffer->unmap();
        m->Data = nullptr;
      }
    if (Indices) {
      Buffer->getPrimitiveStream().IndexBuffer->unmap();
      Indices = nullptr;
    }
  }

  // Lets a creator skip work whose only result would be normals nobody stores.
  bool hasNormals() const { return Normal.Data != nullptr; }
  void position(unsigned int v, float x, float y, float z) { write3(Position, v, x, y, z); }
  void position(unsigned int v, const core::vector3df& p) { write3(Position, v, p.X, p.Y, p.Z); }
  core::vector3df getPosition(unsigned int v) const { return read3(Position, v); }
  void normal(unsigned int v, float x, float y, float z) { write3(Normal, v, x, y, z); }
  void normal(unsigned int v, const core::vector3df& n) { write3(Normal, v, n.X, n.Y, n.Z); }
  core::vector3df getNormal(unsigned int v) const { return read3(Normal, v); }
  void texCoord(unsigned int v, float u, float t) {
    if (!TexCoord.Data) return;
    float* p = reinterpret_cast<float*>(TexCoord.Data + v * TexCoord.Stream->Stride);
    p[0] = u;
    p[1] = t;
  }
  float getU(unsigned int v) const {
    // Gives 0 without texture coordinates; the sphere can still pass that value on, as texCoord
    // then ignores it.
    return TexCoord.Data ? reinterpret_cast<const float*>(TexCoord.Data + v * TexCoord.Stream->Stride)[0] : 0.0f;
  }
  void color(unsigned int v, video::SColor c) {
    if (Color.Data) std::memcpy(Color.Data + v * Color.Stream->Stride, &c.color, 4);
  }
  // Every attribute of vertex from copied onto vertex to.
  void copyVertex(unsigned int to, unsigned int from) {
    // Position.Data points at the position inside vertex 0, so taking off the stream's offset
    // gives the start of the whole vertex. Copying a full stride carries the other attributes
    // along, which holds only while they are interleaved in the same buffer.
    const unsigned int stride = Position.Stream->Stride;
    unsigned char* base = Position.Data - Position.Stream->Offset;
    std::memcpy(base + to * stride, base + from * stride, stride);
  }
  // Moves at on by three, so successive calls fill the index buffer without gaps. The casts keep
  // 16 bits, so vertex numbers must stay at or below 65,535.
  void triangle(unsigned int& at, unsigned int a, unsigned int b, unsigned int c) {
    Indices[at++] = static_cast<uint16_t>(a);
    Indices[at++] = static_cast<uint16_t>(b);
    Indices[at++] = static_cast<uint16_t>(c);
  }
  const uint16_t* indices() const { return Indices; }

  boost::intrusive_ptr<CMeshBuffer> Buffer;

 private:
  // A null Data means the attribute is not in the mask or has already been unmapped; the accessors
  // test it before they use Stream.
  struct SMapped {
    video::SVertexStream* Stream = nullptr;
    unsigned char* Data = nullptr;
  };

  SMapped mapStream(video::E_VERTEX_ATTRIBUTE attribute) {
    SMapped m;
    video::CVertexStreams& streams = *Buffer->getVertexStreams();
    video::SVertexStream* s = streams.getStream(attribute);
    // An attribute outside the mask is found as the end of the streams and comes back with null
    // Data.
    if (s == streams.getStreamsEnd() || !s->Buffer) return m;
    m.Stream = s;
    // The offset is added once here, so vertex v of an attribute is simply v strides further on.
    m.Data = static_cast<unsigned char*>(s->Buffer->map(video::EBMA_WRITE)) + s->Offset;
    return m;
  }
  static void write3(SMapped& m, unsigned int v, float x, float y, float z) {
    if (!m.Data) return;
    float* p = reinterpret_cast<float*>(m.Data + v * m.Stream->Stride);
    p[0] = x;
    p[1] = y;
    p[2] = z;
  }
  static core::vector3df read3(const SMapped& m, unsigned int v) {
    // An absent attribute reads as the zero vector, in line with writes to it being ignored.
    if (!m.Data) return core::vector3df(0, 0, 0);
    const float* p = reinterpret_cast<const float*>(m.Data + v * m.Stream->Stride);
    return core::vector3df(p[0], p[1], p[2]);
  }

  SMapped Position, TexCoord, Normal, Color;
  uint16_t* Indices = nullptr;
};

// Normalised, or unchanged when its length is 0.
core::vector3df normalizedOrSame(core::vector3df v) {
  const float length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  // A cone of radius 0 has its whole ring at the origin; dividing by that length would give NaN
  // normals.
  if (length == 0.0f) return v;
  return core::vector3df(v.X / length, v.Y / length, v.Z / length);
}

core::vector3df cross(const core::vector3df& a, const core::vector3df& b) {
  return core::vector3df(a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X);
}

boost::intrusive_ptr<CMesh> meshOf(CGeometryWriter& writer, const boost::intrusive_ptr<video::CMaterial>& material,
                                   const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map,
                                   bool recalculate) {
  // Ends all writing: after this the setters do nothing, and triangle would write through a null
  // pointer.
  writer.finish();
  boost::intrusive_ptr<CMesh> mesh = new CMesh();
  mesh->addMeshBuffer(writer.Buffer, material, map);
  if (recalculate) mesh->recalculateBoundingBox();
  return mesh;
}

}  // namespace

// A square in the XZ plane around the origin, facing up: size 10 puts its corners at -5 and 5. The
// colour goes on all four vertices.
boost::intrusive_ptr<CMesh> createPlaneMesh(unsigned int mask, video::IVideoDriver* driver, float size,
                                            video::SColor color) {
  // Each row is the x and z factors of a corner, then its u and v.
  static const float corners[4][4] = {
      {-0.5f, -0.5f, 1, 1}, {0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 0, 0}, {-0.5f, 0.5f, 0, 1}};
  CGeometryWriter w(mask, driver, 4, 6);
  for (unsigned int v = 0; v < 4; ++v) {
    w.position(v, corners[v][0] * size, 0.0f, corners[v][1] * size);
    w.normal(v, 0, 1, 0);
    w.texCoord(v, corners[v][2], corners[v][3]);
    w.color(v, color);
  }
  unsigned int at = 0;
  // Both triangles share the diagonal 0-2 and have the same winding, so they face the same way.
  w.triangle(at, 0, 2, 1);
  w.triangle(at, 0, 3, 2);
  return meshOf(w, nullptr, nullptr, true);
}

// Every face has four vertices of its own, 24 in all, because a corner belongs to three faces and
// needs a different normal on each. The edge length is size, centred on the origin.
boost::intrusive_ptr<CMesh> createCubeMesh(unsigned int mask, video::IVideoDriver* driver, float size) {
  struct SFace {
    float normal[3];
    float corners[4][3];
  };
  static const SFace faces[6] = {
      {{0, 0, -1}, {{-.5f, -.5f, -.5f}, {-.5f, .5f, -.5f}, {.5f, .5f, -.5f}, {.5f, -.5f, -.5f}}},
      {{1, 0, 0}, {{.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {.5f, .5f, .5f}, {.5f, -.5f, .5f}}},
      {{0, 0, 1}, {{.5f, -.5f, .5f}, {.5f, .5f, .5f}, {-.5f, .5f, .5f}, {-.5f, -.5f, .5f}}},
      {{-1, 0, 0}, {{-.5f, -.5f, .5f}, {-.5f, .5f, .5f}, {-.5f, .5f, -.5f}, {-.5f, -.5f, -.5f}}},
      {{0, 1, 0}, {{.5f, .5f, .5f}, {.5f, .5f, -.5f}, {-.5f, .5f, -.5f}, {-.5f, .5f, .5f}}},
      {{0, -1, 0}, {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, -.5f, .5f}, {-.5f, -.5f, .5f}}}};
  static const float uv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
  CGeometryWriter w(mask, driver, 24, 36);
  unsigned int at = 0;
  for (unsigned int f = 0; f < 6; ++f) {
    for (unsigned int c = 0; c < 4; ++c) {
      const unsigned int v = 4 * f + c;
      w.position(v, faces[f].corners[c][0] * size, faces[f].corners[c][1] * size, faces[f].corners[c][2] * size);
      w.normal(v, faces[f].normal[0], faces[f].normal[1], faces[f].normal[2]);
      w.texCoord(v, uv[c][0], uv[c][1]);
      w.color(v, video::SColor(0xFFFFFFFFu));
    }
    // Face 1 starts at vertex 4 and gives the triangles 4 5 6 and 4 6 7, matching the corner order
    // in the table.
    w.triangle(at, 4 * f, 4 * f + 1, 4 * f + 2);
    w.triangle(at, 4 * f, 4 * f + 2, 4 * f + 3);
  }
  return meshOf(w, nullptr, nullptr, true);
}

boost::intrusive_ptr<CMesh> createConeMesh(unsigned int mask, video::IVideoDriver* driver, float radius,
                                           float length, unsigned int tesselation, video::SColor color0,
                                           video::SColor color1, float oblique) {
  // 12n indices of 16 bits: n = 0 has no ring, past 5461 the indices wrap.
  if (tesselation == 0 || tesselation > 5461) {
    os::Printer::logf(ELOG_ERROR, "Cone mesh: tesselation %u makes no mesh", tesselation);
    return nullptr;
  }
  const unsigned int n = tesselation;
  // The ring takes 0 to 2n - 1, so n = 4 has ring vertices 0 to 7, the apex at 8 and the base
  // centre at 9. The side and the base have 2n triangles each, which makes the 12n indices.
  const unsigned int apex = 2 * n, base = 2 * n + 1;
  CGeometryWriter w(mask, driver, 2 * n + 2, 12 * n);
  const float step = kTwoPi / static_cast<float>(n);
  for (unsigned int i = 0; i < n; ++i) {
    // Each step gives two ring vertices, one at its start and one halfway: n = 4 places them at 0,
    // 45, 90 degrees and so on.
    const float angles[2] = {static_cast<float>(i) * step, static_cast<float>(i) * step + step / 2};
    for (unsigned int half = 0; half < 2; ++half) {
      const unsigned int v = 2 * i + half;
      const float x = radius * std::cos(angles[half]), z = radius * std::sin(angles[half]);
      w.position(v, x, 0.0f, z);
      w.normal(v, normalizedOrSame(core::vector3df(x, 0.0f, z)));
      w.color(v, color0);
    }
  }
  // oblique moves only the apex along X, which leans the cone while its base stays centred.
  w.position(apex, oblique, length, 0.0f);
  w.normal(apex, 0, 1, 0);
  w.color(apex, color0);
  w.position(base, 0, 0, 0);
  w.normal(base, 0, -1, 0);
  // The base shares the ring vertices with the side, so its colour runs from color0 at the rim to
  // color1 in the middle.
  w.color(base, color1);
  unsigned int at = 0;
  for (unsigned int k = 0; k + 1 < 2 * n; ++k) w.triangle(at, k, apex, k + 1);
  // The loop stops one short of the full ring; this triangle joins the last ring vertex to vertex
  // 0.
  w.triangle(at, 2 * n - 1, apex, 0);
  for (unsigned int k = 0; k + 1 < 2 * n; ++k) w.triangle(at, base, k, k + 1);
  w.triangle(at, base, 2 * n - 1, 0);
  return meshOf(w, nullptr, nullptr, true);
}

boost::intrusive_ptr<CMesh> createCylinderMesh(unsigned int mask, video::IVideoDriver* driver, float radius,
                                               float length, unsigned int tesselation, video::SColor color,
                                               bool closeTop, float oblique) {
  // 24n indices when closed, 4n + 2 vertices: 16-bit indices end at n = 2730.
  if (tesselation == 0 || tesselation > 2730) {
    os::Printer::logf(ELOG_ERROR, "Cylinder mesh: tesselation %u makes no mesh", tesselation);
    return nullptr;
  }
  const unsigned int n = tesselation;
  // The centres follow the 4n ring vertices. top is a valid vertex only when closeTop is set, as
  // the buffer is one vertex shorter otherwise.
  const unsigned int bottom = 4 * n, top = 4 * n + 1;
  CGeometryWriter w(mask, driver, closeTop ? 4 * n + 2 : 4 * n + 1, closeTop ? 24 * n : 18 * n);
  const float step = kTwoPi / static_cast<float>(n);
  const float t = 1.0f / static_cast<float>(n);
  float tu = 0.0f;
  for (unsigned int i = 0; i < n; ++i, tu += t) {
    const float angles[2] = {static_cast<float>(i) * step, static_cast<float>(i) * step + step / 2};
    for (unsigned int half = 0; half < 2; ++half) {
      const float x = radius * std::cos(angles[half]), z = radius * std::sin(angles[half]);
      const float u = half ? tu + t / 2 : tu;
      // Even numbers are the lower ring and the odd number after each is the vertex above it. With
      // n = 4, i = 1 and half = 1, vertices 6 and 7 stand at 135 degrees with u = 0.25 + 0.125 =
      // 0.375.
      const unsigned int v = 4 * i + 2 * half;
      w.position(v, x, 0.0f, z);
      w.texCoord(v, u, 0.0f);
      w.normal(v, normalizedOrSame(core::vector3df(x, 0.0f, z)));
      const core::vector3df upper(x + oblique, length, z);
      w.position(v + 1, upper);
      w.texCoord(v + 1, u, 1.0f);
      w.normal(v + 1, normalizedOrSame(upper));
    }
  }
  w.position(bottom, 0, 0, 0);
  w.texCoord(bottom, 1, 1);
  w.normal(bottom, 0, -1, 0);
  if (closeTop) {
    w.position(top, oblique, length, 0.0f);
    w.texCoord(top, 0, 0);
    w.normal(top, 0, 1, 0);
  }
  for (unsigned int v = 0; v < (closeTop ? 4 * n + 2 : 4 * n + 1); ++v) w.color(v, color);
  unsigned int at = 0;
  // Each pass joins one lower and upper pair to the next with two triangles. The bound relies on n
  // being at least 1, since 4n - 4 would wrap for 0.
  for (unsigned int j = 0; j <= 4 * n - 4; j += 2) {
    w.triangle(at, j + 2, j, j + 1);
    w.triangle(at, j + 2, j + 1, j + 3);
  }
  // Joins the last pair, 4n - 2 and 4n - 1, back to the first pair, 0 and 1.
  w.triangle(at, 0, 4 * n - 2, 4 * n - 1);
  w.triangle(at, 0, 4 * n - 1, 1);
  for (unsigned int j = 0; j <= 4 * n - 4; j += 2) w.triangle(at, bottom, j, j + 2);
  w.triangle(at, bottom, 4 * n - 2, 0);
  if (closeTop) {
    // Walks the odd vertices, the upper ring; the line after the loop closes the fan from 4n - 1
    // to 1.
    for (unsigned int j = 1; j <= 4 * n - 3; j += 2) w.triangle(at, j, top, j + 2);
    w.triangle(at, 4 * n - 1, top, 1);
  }
  return meshOf(w, nullptr, nullptr, true);
}

boost::intrusive_ptr<CMesh> createArrowMesh(unsigned int mask, video::IVideoDriver* driver,
                                            unsigned int tesselationCylinder, unsigned int tesselationCone,
                                            float height, float cylinderHeight, float width0, float width1,
                                            video::SColor color0, video::SColor color1) {
  // The top stays open because the base of the cone is placed there.
  boost::intrusive_ptr<CMesh> mesh =
      createCylinderMesh(mask, driver, width0, cylinderHeight, tesselationCylinder, color0, false, 0.0f);
  if (!mesh) return nullptr;
  // The cone gets what the shaft leaves of the height: 1.0 with a cylinder of 0.6 leaves a cone of
  // 0.4. Its colours are swapped so that the middle of its base has the shaft's color0.
  boost::intrusive_ptr<CMesh> cone =
      createConeMesh(mask, driver, width1, height - cylinderHeight, tesselationCone, color1, color0, 0.0f);
  if (!cone) return nullptr;
  for (unsigned int b = 0; b < cone->getMeshBufferCount(); ++b) {
    boost::intrusive_ptr<CMeshBuffer> buffer = cone->getMeshBuffer(b);
    video::CVertexStreams& streams = *buffer->getVertexStreams();
    video::SVertexStream& position = *streams.getStream(video::EVA_POSITION);
    // The cone is built standing on y = 0, so its vertices are raised in place by the shaft's
    // height before the mesh takes the buffer. The mesh's reference keeps that buffer alive when
    // the cone mesh is released on return.
    unsigned char* data = static_cast<unsigned char*>(position.Buffer->map(video::EBMA_WRITE)) + position.Offset;
    for (unsigned int v = 0; v < streams.getVertexCount(); ++v)
      reinterpret_cast<float*>(data + v * position.Stride)[1] += cylinderHeight;
    position.Buffer->unmap();
    mesh->addMeshBuffer(buffer, nullptr, nullptr);
  }
  return mesh;
}

boost::intrusive_ptr<CMesh> createHillPlaneMesh(unsigned int mask, video::IVideoDriver* driver,
                                                const core::dimension2d<float>& tileSize,
                                                const core::dimension2d<unsigned int>& tileCount,
                                                const boost::intrusive_ptr<video::CMaterial>& material,
                                                const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map,
                                                float hillHeight, const core::dimension2d<float>& hillCount,
                                                const core::dimension2d<float>& textureRepeatCount) {
  // The separate limits on W and H matter too: with both at 4,294,967,295 the 64-bit product would
  // wrap to 0 and pass. The largest square grid is 255 by 255 tiles, exactly 65,536 vertices.
  const unsigned int W = tileCount.Width, H = tileCount.Height;
  // No tiles divide the half extents by zero; past 65,536 vertices 16-bit indices wrap.
  if (W == 0 || H == 0 || W > 65535u || H > 65535u || (W + 1ull) * (H + 1ull) > 65536u) {
    os::Printer::logf(ELOG_ERROR, "Hill plane mesh: %u by %u tiles make no mesh", W, H);
    return nullptr;
  }
  // A hill count below 0.01, negative ones included, is taken as one wave across the plane.
  const float countX = hillCount.Width < 0.01f ? 1.0f : hillCount.Width;
  const float countZ = hillCount.Height < 0.01f ? 1.0f : hillCount.Height;
  // Half the extent, used to centre the plane on the origin and to scale positions to -1 to 1 for
  // the waves.
  const float hx = static_cast<float>(W) * tileSize.Width / 2;
  const float hz = static_cast<float>(H) * tileSize.Height / 2;
  const unsigned int vertexCount = (W + 1) * (H + 1);
  CGeometryWriter w(mask, driver, vertexCount, 6 * W * H);
  const float stepU = textureRepeatCount.Width / static_cast<float>(W);
  const float stepV = textureRepeatCount.Height / static_cast<float>(H);
  float sx = 0.0f, u = 0.0f;
  for (unsigned int x = 0; x <= W; ++x, sx += tileSize.Width, u += stepU) {
    float sz = 0.0f, tv = 0.0f;
    for (unsigned int z = 0; z <= H; ++z, sz += tileSize.Height, tv += stepV) {
      // Vertices run along Z first, so one step in X is H + 1 numbers further.
      const unsigned int v = x * (H + 1) + z;
      const float px = sx - hx, pz = sz - hz;
      float y = 0.0f;
      // Four tiles of width 10 give hx = 20, so with one hill px = 10 and pz = 0 reach sin(pi / 2)
      // * cos(0), the full hillHeight. A flat plane skips the waves.
      if (hillHeight != 0.0f)
        y = std::sin(px * countX * kPi / hx) * std::cos(pz * countZ * kPi / hz) * hillHeight;
      w.position(v, px, y, pz);
      w.texCoord(v, u, 1.0f - tv);
      w.color(v, video::SColor(0xFFFFFFFFu));
    }
  }
  unsigned int at = 0;
  for (unsigned int x = 0; x < W; ++x)
    for (unsigned int z = 0; z < H; ++z) {
      // a + 1 is the neighbour along Z and b the one along X. With H = 2, tile x = 1, z = 0 has a
      // = 3 and b = 6, giving 3 4 6 and 4 7 6.
      const unsigned int a = x * (H + 1) + z, b = a + H + 1;
      w.triangle(at, a, a + 1, b);
      w.triangle(at, a + 1, b + 1, b);
    }
  // Runs after all positions and indices are written, because it reads both back. A vertex shared
  // by several triangles keeps the normal of the last one that names it.
  if (w.hasNormals()) {
    const uint16_t* idx = w.indices();
    for (unsigned int i = 0; i < at; i += 3) {
      const core::vector3df p0 = w.getPosition(idx[i]), p1 = w.getPosition(idx[i + 1]), p2 = w.getPosition(idx[i + 2]);
      const core::vector3df n = normalizedOrSame(cross(p2 - p0, p1 - p0));
      for (unsigned int k = 0; k < 3; ++k) w.normal(idx[i + k], n);
    }
  }
  return meshOf(w, material, map, true);
}

boost::intrusive_ptr<CMesh> createSphereMesh(unsigned int mask, video::IVideoDriver* driver, float radius,
                                             unsigned int polyCountX, unsigned int polyCountY) {
  // Fewer than two divisions either way are raised to two.
  unsigned int X = polyCountX < 2 ? 2 : polyCountX;
  unsigned int Y = polyCountY < 2 ? 2 : polyCountY;
  if (static_cast<uint64_t>(X) * Y > 32767u) {
    if (X > Y)
      X = 32767u / Y - 1;
    else
      Y = 32767u / (X + 1);
  }
  // Each ring has one vertex more than its divisions: the last repeats the first position so that
  // the texture can end at u = 1 there.
  const unsigned int row = X + 1;
  const unsigned int topPole = row * Y, bottomPole = topPole + 1;
  CGeometryWriter w(mask, driver, row * Y + 2, 6 * X * Y);
  const video::SColor color(0x64FFFFFFu);
  const double stepTheta = static_cast<double>(kPi) / Y;
  const double stepPhi = 2.0 * static_cast<double>(kPi) / X;
  // Ring 0 starts one step below the top, since the pole itself is a separate vertex.
  double theta = stepTheta;
  for (unsigned int j = 0; j < Y; ++j, theta += stepTheta) {
    const double sinTheta = std::sin(theta), cosTheta = std::cos(theta);
    const float tv = static_cast<float>(theta / kPi);
    double phi = 0.0;
    for (unsigned int k = 0; k < X; ++k, phi += stepPhi) {
      const unsigned int v = j * row + k;
      const core::vector3df p(static_cast<float>(radius * std::cos(phi) * sinTheta),
                              static_cast<float>(radius * cosTheta),
                              static_cast<float>(radius * std::sin(phi) * sinTheta));
      const core::vector3df n = normalizedOrSame(p);
      w.position(v, p);
      w.normal(v, n);
      w.color(v, color);
      float u;
      // Only the first ring works out u; the rings below copy it from the vertex above, so a
      // column keeps one u all the way down.
      if (j == 0) {
        // When the first ring is so close to the pole that the normal rounds to straight up or
        // down, the angle is not derived from it and u is the middle.
        if (n.Y == 1.0f || n.Y == -1.0f) {
          u = 0.5f;
        } else {
          double c = n.X / sinTheta;
          // Rounding can push the quotient just past 1, where acos would return NaN.
          c = c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c);
          u = static_cast<float>(std::acos(c) / (2.0 * static_cast<double>(kPi)));
          // acos covers only half a turn, so the half with negative Z is mirrored. With X = 4, a
          // quarter turn gives 0.25 and three quarters give 1 - 0.25 = 0.75.
          if (n.Z < 0.0f) u = 1.0f - u;
        }
      } else {
        u = w.getU(v - row);
      }
      w.texCoord(v, u, tv);
    }
    // Must follow the ring's first vertex, which it copies, and come before the new u, which the
    // copy would overwrite. Without this vertex the last column would run its texture backwards to
    // u = 0.
    w.copyVertex(j * row + X, j * row);
    w.texCoord(j * row + X, 1.0f, tv);
  }
  // One vertex serves the whole fan at each pole, so its u can only be a middle value.
  w.position(topPole, 0, radius, 0);
  w.normal(topPole, 0, 1, 0);
  w.texCoord(topPole, 0.5f, 0.0f);
  w.color(topPole, color);
  w.position(bottomPole, 0, -radius, 0);
  w.normal(bottomPole, 0, -1, 0);
  w.texCoord(bottomPole, 0.5f, 1.0f);
  w.color(bottomPole, color);
  unsigned int at = 0;
  for (unsigned int i = 0; i + 1 < Y; ++i)
    for (unsigned int j = 0; j < X; ++j) {
      // With X = 4 a ring has 5 vertices; i = 0, j = 3 gives a = 3 and b = 8, and the triangles 8
      // 3 4 and 8 4 9 reach the repeated vertices 4 and 9.
      const unsigned int a = i * row + j, b = a + row;
      w.triangle(at, b, a, a + 1);
      w.triangle(at, b, a + 1, b + 1);
    }
  // The first vertex of the last ring, from which the lower fan is built; the upper fan uses ring
  // 0, whose vertices are 0 to X.
  const unsigned int h = (Y - 1) * row;
  for (unsigned int j = 0; j < X; ++j) {
    w.triangle(at, topPole, j + 1, j);
    if (j + 1 < X)
      w.triangle(at, h + j, h + j + 1, bottomPole);
    else
      w.triangle(at, h + X - 1, h, bottomPole);
  }
  return meshOf(w, nullptr, nullptr, true);
}

boost::intrusive_ptr<CMesh> createTerrainMesh(const boost::intrusive_ptr<video::CImage>&,
                                              const boost::intrusive_ptr<video::CImage>&,
                                              const core::dimension2d<float>&, float, video::IVideoDriver*,
                                              const core::dimension2d<int>&, bool) {
  return nullptr;
}

}  // namespace scene
}  // namespace strova
