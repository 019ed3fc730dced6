/*
 * Blends a skin's vertices on the CPU and passes them to the driver through a process buffer.
 * init() sets up a proxy with emptied position and normal streams. onPrepareBufferForRendering()
 * asks the driver for memory and runs skin() when the answer calls for it. skin() refreshes the
 * shared matrices, maps the streams and hands plain pointers to blendSkinnedVertices(). The
 * source's streams are read, while the proxy supplies the joint records and receives the results.
 */
#include "collada/skin/CColladaSoftwareSkinTechnique.h"
#include "collada/skin/ProcessStreams.h"

#include <cstring>

#include "os/Printer.h"
#include "video/EVertexAttributeValueType.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace collada {
namespace detail {

namespace {

const unsigned int kVectorSize = process::kFloat3Size;

// Normals is a compile-time switch: the false form never reads or advances the normal pointers,
// which may then be null.
template <bool Normals>
void blendLoop(const core::CMatrix4<float>* matrices, uint32_t influences, const unsigned char* weights,
               unsigned int weightStride, const unsigned char* positionIn, unsigned int positionInStride,
               unsigned char* positionOut, unsigned int positionOutStride, const unsigned char* normalIn,
               unsigned int normalInStride, unsigned char* normalOut, unsigned int normalOutStride,
               unsigned int count) {
  for (unsigned int v = 0; v < count; ++v) {
    float p[3], n[3], w[4];
    std::memcpy(p, positionIn, kVectorSize);
    if (Normals) std::memcpy(n, normalIn, kVectorSize);
    // A record starts with four joint index bytes, and the weights follow as floats from byte 4,
    // so three influences fill bytes 4 to 15. Places of w past influences stay unset, which is why
    // the loop tests k before w[k].
    std::memcpy(w, weights + 4, influences * sizeof(float));
    float px = 0, py = 0, pz = 0, nx = 0, ny = 0, nz = 0;
    // The list ends at the first zero weight.
    for (uint32_t k = 0; k < influences && w[k] != 0.0f; ++k) {
      // The index byte picks the matrix directly, so the matrix array must reach the highest index
      // in use. Elements 12 to 14 are the translation. With weights 0.75 and 0.25, a point at x =
      // 1 and joints that only move x by 4 and by 8, px is 0.75 * 5 + 0.25 * 9 = 6.
      const float* m = matrices[weights[k]].pointer();
      const float wk = w[k];
      px += wk * (m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12]);
      py += wk * (m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13]);
      pz += wk * (m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]);
      if (Normals) {
        // A normal is a direction, so the translation is left out and moving a joint does not
        // change it.
        nx += wk * (m[0] * n[0] + m[4] * n[1] + m[8] * n[2]);
        ny += wk * (m[1] * n[0] + m[5] * n[1] + m[9] * n[2]);
        nz += wk * (m[2] * n[0] + m[6] * n[1] + m[10] * n[2]);
      }
    }
    const float sp[3] = {px, py, pz};
    std::memcpy(positionOut, sp, kVectorSize);
    if (Normals) {
      const float sn[3] = {nx, ny, nz};
      std::memcpy(normalOut, sn, kVectorSize);
      normalIn += normalInStride;
      normalOut += normalOutStride;
    }
    positionIn += positionInStride;
    positionOut += positionOutStride;
    weights += weightStride;
  }
}

}  // namespace

void blendSkinnedVertices(const core::CMatrix4<float>* matrices, uint32_t influences, const unsigned char* weights,
                          unsigned int weightStride, const unsigned char* positionIn, unsigned int positionInStride,
                          unsigned char* positionOut, unsigned int positionOutStride, const unsigned char* normalIn,
                          unsigned int normalInStride, unsigned char* normalOut, unsigned int normalOutStride,
                          unsigned int count) {
  // w in blendLoop has four places and a record has four index bytes; a larger count would run
  // past both.
  if (influences > 4) influences = 4;
  if (normalIn && normalOut)
    blendLoop<true>(matrices, influences, weights, weightStride, positionIn, positionInStride, positionOut,
                    positionOutStride, normalIn, normalInStride, normalOut, normalOutStride, count);
  else
    blendLoop<false>(matrices, influences, weights, weightStride, positionIn, positionInStride, positionOut,
                     positionOutStride, nullptr, 0, nullptr, 0, count);
}

// An empty range counts as readable and is tested first, because end - first is unsigned and would
// wrap to a huge count. Missing vertex streams count as unreadable.
bool CColladaSoftwareSkinTechnique::readable(const scene::CMeshBuffer& source) {
  const unsigned int first = source.PrimitiveStream.VertexStart, end = source.PrimitiveStream.VertexEnd;
  process::SMappedStream position;
  if (end <= first || (source.VertexStreams && position.mapFloat3(source.VertexStreams->getStream(video::EVA_POSITION),
                                                                 source.VertexStreams->getStreamsEnd(), first,
                                                                 end - first, false)))
    return true;
  reportUnreadable(first, end);
  return false;
}

// The flag belongs to the technique object, so one warning stands for all its buffers, and a later
// failure with another range stays silent.
void CColladaSoftwareSkinTechnique::reportUnreadable(unsigned int first, unsigned int end) {
  if (!UnreadableReported)
    os::Printer::logf(ELOG_WARNING, "skin of \"%s\": the vertices %u to %u cannot be skinned on the CPU",
                      Skin.getSource(), first, end);
  UnreadableReported = true;
}

bool CColladaSoftwareSkinTechnique::init(SSkinBuffer& entry, scene::CMeshBuffer& source, video::IVideoDriver* driver,
                                         bool flag) {
  if (!initProxyBuffer(source, entry, Skin, driver)) return false;
  scene::CMeshBuffer& proxy = *entry.Proxy;
  // The proxy's positions and normals are results, not copies of the source's, so the memory
  // behind them has to come from getProcessBuffer().
  process::clearFloat3Stream(*proxy.VertexStreams, video::EVA_POSITION);
  process::clearFloat3Stream(*proxy.VertexStreams, video::EVA_NORMAL);
  if (flag || !driver || !readable(source)) return false;
  driver->getProcessBuffer(video::EPBT_BINDING, proxy.PrimitiveStream.VertexStart, proxy.PrimitiveStream.VertexEnd,
                           getBlendedAttributes(entry), proxy.VertexStreams, proxy.getDriverBindingSlot(), true);
  return true;
}

uint32_t CColladaSoftwareSkinTechnique::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step,
                                                                    video::IVideoDriver* driver, SSkinBuffer& entry,
                                                                    scene::CMeshBuffer& source) {
  // readable() comes before the request, so the driver is not asked for memory that skin() could
  // not fill.
  if (!entry.Proxy || !driver || !readable(source)) return EPBR_SKIP;
  scene::CMeshBuffer& proxy = *entry.Proxy;
  // Registration asks for the binding kind of buffer, any other step for the scratch kind.
  // Blending runs only if the answer has the EPBR_PROCESS_BUFFER bit.
  const uint32_t answer = driver->getProcessBuffer(
      step == EPBS_REGISTRATION ? video::EPBT_BINDING : video::EPBT_SCRATCH, proxy.PrimitiveStream.VertexStart,
      proxy.PrimitiveStream.VertexEnd, getBlendedAttributes(entry), proxy.VertexStreams, proxy.getDriverBindingSlot(),
      false);
  if (answer & EPBR_PROCESS_BUFFER) skin(entry, source);
  return answer;
}

void CColladaSoftwareSkinTechnique::skin(SSkinBuffer& entry, scene::CMeshBuffer& source) {
  // Must come before Cache.Matrices is read below, since the joints may have moved since the last
  // blend.
  prepareCache();
  if (!entry.Proxy || !source.VertexStreams) return;
  const video::CVertexStreams& in = *source.VertexStreams;
  video::CVertexStreams& out = *entry.Proxy->VertexStreams;
  const unsigned int first = source.PrimitiveStream.VertexStart, end = source.PrimitiveStream.VertexEnd;
  if (end <= first) return;
  const unsigned int count = end - first;
  const uint32_t influences = Skin.getMaxInfluences();
  const unsigned int recordSize = Skin.getWeightStride();
  process::SMappedStream position, weights, normalIn, positionOut, normalOut;
  // Indices and weights share one record, held by the proxy and not the source, so mapping the
  // index stream at the full record size brings the weights along.
  const video::SVertexStream* indexStream = out.getStream(video::EVA_SKIN_INDICES);
  // Positions of three floats in the source, records of every vertex drawn.
  if (!position.mapFloat3(in.getStream(video::EVA_POSITION), in.getStreamsEnd(), first, count, false) ||
      !weights.map(indexStream, out.getStreamsEnd(), first, count, recordSize, false) ||
      !positionOut.map(out.getStream(video::EVA_POSITION), out.getStreamsEnd(), first, count, kVectorSize, true)) {
    reportUnreadable(first, end);
    return;
  }
  // Normals are optional: if either side cannot be mapped, the positions are still blended.
  const video::SVertexStream* sourceNormal = in.getStream(video::EVA_NORMAL);
  const bool normals = normalIn.mapFloat3(sourceNormal, in.getStreamsEnd(), first, count, false) &&
                       normalOut.map(out.getStream(video::EVA_NORMAL), out.getStreamsEnd(), first, count,
                                     kVectorSize, true);
  blendSkinnedVertices(Cache.Matrices.data(), influences, weights.Data, weights.Stride, position.Data, position.Stride,
                       positionOut.Data, positionOut.Stride, normals ? normalIn.Data : nullptr, normalIn.Stride,
                       normals ? normalOut.Data : nullptr, normalOut.Stride, count);
}

}  // namespace detail
}  // namespace collada
}  // namespace strova
