/*
 * Does the joint and buffer work common to the skinning techniques. Joint nodes are resolved
 * first, then matrices or the world box are derived from them, each step guarded by its own flag
 * in the shared cache so that one technique's work serves the others. Separately, it builds the
 * proxy buffer, which borrows the source's vertex streams and reads indices and weights from the
 * skin's buffer.
 */
#include "collada/skin/IColladaSkinTechnique.h"

#include "os/Printer.h"
#include "scene/ISceneNode.h"
#include "video/EVertexAttributeValueType.h"
#include "video/material/CMaterialRenderer.h"
#include "video/shader/IShader.h"

namespace strova {
namespace collada {
namespace detail {

namespace {

const uint32_t kSkinStreams = (1u << video::EVA_SKIN_WEIGHTS) | (1u << video::EVA_SKIN_INDICES);
const uint32_t kPositionNormal = (1u << video::EVA_POSITION) | (1u << video::EVA_NORMAL);

const core::CMatrix4<float>& identity() {
  static const core::CMatrix4<float> m;
  return m;
}

void setStream(video::SVertexStream& stream, const boost::intrusive_ptr<video::IBuffer>& buffer,
               video::E_VERTEX_ATTRIBUTE_VALUE_TYPE type, unsigned short components, unsigned int offset,
               unsigned short stride) {
  stream.Buffer = buffer;
  stream.ValueType = static_cast<unsigned short>(type);
  stream.ComponentCount = components;
  stream.Offset = offset;
  stream.Stride = stride;
}

}  // namespace

// Looks each joint up by scope id below the attached node. Without a node, or when the id is not
// found, the joint is reported missing and later counts as the identity. The flag is cleared
// either way, so the search is not repeated until something raises it again.
void IColladaSkinTechnique::preparePtrCache() {
  if (!(Cache.Flags & SSkinCache::ES_JOINTS)) return;
  const uint32_t count = Skin.getJointCount();
  Cache.Joints.reset(&Skin, count);
  for (uint32_t j = 0; j < count; ++j) {
    scene::ISceneNode* joint = Node ? Node->getSceneNodeFromScopeID(Skin.getJointScopeId(j)) : nullptr;
    if (joint)
      Cache.Joints.set(j, joint);
    else
      Cache.Joints.reportMissing(j);
  }
  Cache.Flags &= ~uint32_t(SSkinCache::ES_JOINTS);
}

const core::CMatrix4<float>& IColladaSkinTechnique::jointTransformation(uint32_t joint) const {
  const core::CMatrix4<float>* m = Cache.Joints.transformation(joint);
  return m ? *m : identity();
}

// Bind shape applies first, then inverse bind, then the joint. With an identity bind shape, an
// inverse bind of (-2,0,0) and a joint at (5,0,0), vertices move by (3,0,0).
void IColladaSkinTechnique::computeSkinningMatrix(uint32_t joint, core::CMatrix4<float>& out) const {
  const core::CMatrix4<float>& a = jointTransformation(joint);
  core::CMatrix4<float> m(core::CMatrix4<float>::EM4CONST_NOTHING);
  // Multiplying by an identity would change nothing, so the inverse bind matrix is copied.
  if (a.getDefinitelyIdentityMatrix())
    m = Skin.getInverseBindMatrix(joint);
  else
    a.mult34(Skin.getInverseBindMatrix(joint), m);
  m.mult34(Skin.getBindShapeMatrix(), out);
}

void IColladaSkinTechnique::prepareSkinningMatrices() {
  if (!(Cache.Flags & SSkinCache::ES_MATRICES)) return;
  // The joints must be resolved before their transformations are read.
  preparePtrCache();
  const uint32_t count = Skin.getJointCount();
  Cache.Matrices.resize(count);
  for (uint32_t j = 0; j < count; ++j) computeSkinningMatrix(j, Cache.Matrices[j]);
  Cache.Flags &= ~uint32_t(SSkinCache::ES_MATRICES);
}

core::aabbox3d<float> IColladaSkinTechnique::computeBoundingBox() {
  preparePtrCache();
  const float big = 3.4028235e38f;
  // Starts inverted, so the first point added sets both corners; with no joints it stays inverted.
  core::aabbox3d<float> box(core::vector3df(big, big, big), core::vector3df(-big, -big, -big));
  const uint32_t count = Skin.getJointCount();
  for (uint32_t j = 0; j < count; ++j) {
    const core::CMatrix4<float>& a = jointTransformation(j);
    if (Skin.hasJointBoxes()) {
      const float* b = Skin.getJointBox(j);
      core::vector3df low(b[0], b[1], b[2]), high(b[3], b[4], b[5]);
      if (!a.getDefinitelyIdentityMatrix()) {
        a.transformVect(low);
        a.transformVect(high);
      }
      box.addInternalPoint(low);
      box.addInternalPoint(high);
    } else {
      box.addInternalPoint(a.getTranslation());
    }
  }
  Cache.Flags &= ~uint32_t(SSkinCache::ES_BOUNDING_BOX);
  return box;
}

// Passes without a shader add nothing. Masks 3 and 5 from two passes give 7.
uint32_t IColladaSkinTechnique::getTechniqueAttributeMask(const video::STechnique& technique) {
  uint32_t mask = 0;
  for (uint8_t p = 0; p < technique.PassCount; ++p)
    if (technique.Passes[p].Shader) mask |= technique.Passes[p].Shader->getVertexAttributeMask();
  return mask;
}

uint32_t IColladaSkinTechnique::getBlendedAttributes(const SSkinBuffer& entry) {
  return kPositionNormal & video::getFirstPassAttributes(entry.Material.get());
}

// Creates the proxy once and refreshes its streams on each call, so it can run again after a
// technique change. A source without vertex streams returns the entry's proxy unchanged, which may
// be null.
boost::intrusive_ptr<scene::CMeshBuffer> IColladaSkinTechnique::initProxyBuffer(scene::CMeshBuffer& source,
                                                                               SSkinBuffer& entry, const SSkin& skin,
                                                                               video::IVideoDriver* driver) {
  if (!source.VertexStreams) return entry.Proxy;
  const video::CVertexStreams& from = *source.VertexStreams;
  if (!entry.Proxy) {
    // Colour and skin streams are added even if the source lacks them, so the proxy has slots for
    // them.
    const uint32_t mask = from.getAttributeMask() | (1u << video::EVA_COLOR0) | kSkinStreams;
    entry.Proxy = new scene::CMeshBuffer(mask, source.PrimitiveStream, 1);
    video::CVertexStreams& streams = *entry.Proxy->VertexStreams;
    // The stream's position in the array, stored so that it can be reached without a search.
    entry.SkinIndexSlot = static_cast<uint8_t>(streams.getStream(video::EVA_SKIN_INDICES) - streams.getStreams());
  }
  video::CVertexStreams& streams = *entry.Proxy->VertexStreams;
  // Quantised texture coordinates keep their scale and offset.
  const unsigned int sets = from.getTexCoordSetCount() < streams.getTexCoordSetCount() ? from.getTexCoordSetCount()
                                                                                        : streams.getTexCoordSetCount();
  for (unsigned int i = 0; i < sets; ++i) {
    // Each set takes two entries, beginning at 2: set 0 uses 2 and 3, set 1 uses 4 and 5. Entries
    // 0 and 1 are not touched here.
    streams.getScaleOffsets()[2 * (1 + i)] = from.getScaleOffsets()[2 * (1 + i)];
    streams.getScaleOffsets()[2 * (1 + i) + 1] = from.getScaleOffsets()[2 * (1 + i) + 1];
    const unsigned short flag = static_cast<unsigned short>(video::CVertexStreams::ESF_QUANTIZED_TEXCOORD0 << i);
    streams.setFlag(flag, (from.getFlags() & flag) != 0);
  }
  streams.setVertexCount(from.getVertexCount());
  // Shares everything but the skin streams, which are pointed at the skin's weight buffer below.
  streams.setStreams(source.VertexStreams, ~kSkinStreams, 0, true);

  const unsigned short stride = static_cast<unsigned short>(skin.getWeightStride());
  const boost::intrusive_ptr<video::IBuffer> weights = skin.useWeightBuffer(driver, from.getVertexCount());
  video::SVertexStream* indices = streams.getStream(video::EVA_SKIN_INDICES);
  video::SVertexStream* weightStream = streams.getStream(video::EVA_SKIN_WEIGHTS);
  if (indices == streams.getStreamsEnd() || weightStream == streams.getStreamsEnd()) return entry.Proxy;
  // Without a weight buffer both streams are emptied, so they keep no binding from an earlier
  // call.
  if (!weights) {
    indices->clear();
    weightStream->clear();
    return entry.Proxy;
  }
  // A record starts with four index bytes, and the float weights follow at offset 4. With three
  // influences the weights fill bytes 4 to 15.
  setStream(*indices, weights, video::EVAVT_UBYTE, 4, 0, stride);
  // With no influences stored there are no floats to read, so only the indices stay bound.
  if (skin.getMaxInfluences() == 0)
    weightStream->clear();
  else
    setStream(*weightStream, weights, video::EVAVT_FLOAT, static_cast<unsigned short>(skin.getMaxInfluences()), 4,
              stride);
  return entry.Proxy;
}

}  // namespace detail
}  // namespace collada
}  // namespace strova
