/*
 * Puts a recording layer over the null driver: overrides store or log their arguments, then call
 * the null driver, answer from a field the test sets, or report success themselves, as the flags
 * decide. Draws, captures and releases land in the driver's own public fields, while frame calls
 * become text lines in a sink shared by all instances. That sink is static and outlives a single
 * driver, so a test that sets it has to clear it as well.
 */
#include "CRecordingVideoDriver.h"

#include <cstring>

#include "video/CVertexStreams.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/material/CMaterialRenderer.h"

namespace kestrtest {

using namespace strova;
using namespace strova::video;

boost::intrusive_ptr<IBuffer> makeClientBuffer(unsigned int size, const void* bytes, E_BUFFER_TYPE type) {
  // A size of 0 still allocates one byte, though the buffer reports size 0. Without bytes the
  // block stays uninitialised.
  unsigned char* block = new unsigned char[size ? size : 1];
  if (bytes) std::memcpy(block, bytes, size);
  return new CClientBuffer(type, EBU_STATIC, size, block, true);
}

CRecordingVideoDriver::CRecordingVideoDriver(uint32_t flags, IDevice* device, uint32_t extraCapabilities,
                                             unsigned short dynamicLightSlots)
    : CNullDriver(device, 1, dynamicLightSlots, extraCapabilities), m_flags(flags) {
  // The newest driver replaces an older one here, which is how a test reaches a driver that a
  // device made for itself.
  s_last = this;
}

CRecordingVideoDriver::~CRecordingVideoDriver() {
  // This body runs before the null driver's destructor, so the base finds its own manager again
  // and not the test's.
  if (m_ownManager) GlobalParameterManager = m_ownManager;
  // An older driver going away must not clear the pointer to a newer one. When the newest goes,
  // the pointer becomes null and does not fall back to an older driver still alive.
  if (s_last == this) s_last = nullptr;
}

boost::intrusive_ptr<IBuffer> CRecordingVideoDriver::createBuffer(E_BUFFER_TYPE type, E_BUFFER_USAGE usage,
                                                                  unsigned int size, void* data, bool ownData) {
  createdBufferSizes.push_back(size);
  return new CClientBuffer(type, usage, size, data, ownData);
}

void CRecordingVideoDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type,
                                                 const boost::intrusive_ptr<CVertexStreams>& streams,
                                                 unsigned int first, unsigned int last, CDriverBinding* binding) {
  // Recorded before the call goes on, so the entry exists whatever the null driver then does. A
  // null stream set is kept only as emptyStreams.
  releases.push_back(SRelease{type, !streams, first, last, binding});
  if (has(ERF_PASS_THROUGH)) CNullDriver::releaseProcessBuffer(type, streams, first, last, binding);
}

void CRecordingVideoDriver::onShaderDestroyed(IShader* shader) {
  // The address serves for comparison only; the shader is going away and must not be read through
  // it later.
  destroyedShaders.push_back(shader);
  if (has(ERF_PASS_THROUGH)) CNullDriver::onShaderDestroyed(shader);
}

IShaderManager* CRecordingVideoDriver::getShaderManager() const {
  // The flag is tested at each call, so setRecordingFlags switches the source in the middle of a
  // test.
  return has(ERF_PASS_THROUGH) ? CNullDriver::getShaderManager() : shaderManager;
}

IRenderTarget* CRecordingVideoDriver::getCurrentRenderTarget() const {
  return has(ERF_PASS_THROUGH) ? CNullDriver::getCurrentRenderTarget() : currentTarget;
}

io::IFileSystem* CRecordingVideoDriver::getFileSystem() const {
  return has(ERF_PASS_THROUGH) ? CNullDriver::getFileSystem() : fileSystem;
}

void CRecordingVideoDriver::forceCommitTexture(const boost::intrusive_ptr<ITexture>& texture) {
  // A bare pointer is stored, so the record does not keep the texture alive.
  forceCommitted.push_back(texture.get());
  if (has(ERF_PASS_THROUGH)) CNullDriver::forceCommitTexture(texture);
}

// Takes a snapshot at the time of the draw, because transforms, the current material and buffer
// contents can change before the test looks at them. On the recording path binding is left
// untouched.
bool CRecordingVideoDriver::drawImpl(const boost::intrusive_ptr<const CVertexStreams>& streams,
                                     const CPrimitiveStream& primitives, CDriverBinding** binding) {
  if (!has(ERF_DRAWS_SUCCEED)) return CNullDriver::drawImpl(streams, primitives, binding);
  SDraw d;
  d.vertexCount = streams ? streams->getVertexCount() : 0;
  d.primitives = primitives;
  d.world = getTransform(ETS_WORLD);
  d.material = getCurrentMaterial();
  // Each link may be null; the renderer name then stays empty.
  if (d.material && d.material->Renderer && d.material->Renderer->Name) d.renderer = d.material->Renderer->Name;
  d.technique = getCurrentTechnique();
  if (streams) {
    // Streams without a buffer or without client data are passed over. The first one with data is
    // copied whole, not just the range the draw uses, and the break keeps later streams from
    // overwriting it.
    for (const SVertexStream* s = streams->getStreams(); s != streams->getStreamsEnd(); ++s) {
      if (s->Buffer && s->Buffer->getData()) {
        const unsigned char* bytes = static_cast<const unsigned char*>(s->Buffer->getData());
        d.vertexBytes.assign(bytes, bytes + s->Buffer->getSize());
        break;
      }
    }
  }
  if (primitives.IndexBuffer && primitives.IndexBuffer->getData()) {
    // Indices are read as 16-bit values from the start of the buffer, so an IndexCount of 6 reads
    // 12 bytes and the buffer must hold at least that many.
    const unsigned short* first = static_cast<const unsigned short*>(primitives.IndexBuffer->getData());
    d.indices.assign(first, first + primitives.IndexCount);
  }
  draws.push_back(d);
  return true;
}

bool CRecordingVideoDriver::captureFramebufferImpl(const boost::intrusive_ptr<ITexture>& texture,
                                                   const core::position2d<int>& position,
                                                   const core::rect<int>& source, unsigned char level,
                                                   E_TEXTURE_CUBE_MAP_FACE face, bool flip) {
  if (!has(ERF_DRAWS_SUCCEED)) return CNullDriver::captureFramebufferImpl(texture, position, source, level, face, flip);
  // Only the latest position and source survive; captures tells how many there were. Texture,
  // level, face and flip are not kept.
  capturedAt = position;
  capturedSource = source;
  ++captures;
  return true;
}

void CRecordingVideoDriver::draw2DRectangle(const core::rect<int>& destination, const core::rect<int>& source,
                                            const SColor* colours, const core::rect<int>* clip) {
  // The clip rectangle is reduced to whether one was given. The null driver is not called,
  // whatever the flags.
  SRectangle r{destination, source, {}, clip != nullptr, getCurrentMaterial()};
  // colours must point to four entries, one for each corner slot of the record.
  for (int i = 0; i < 4; ++i) r.colours[i] = colours[i];
  rectangles.push_back(r);
}

void CRecordingVideoDriver::draw2DLine(const core::position2d<int>& from, const core::position2d<int>& to, SColor) {
  lines.push_back({from, to});
}

bool CRecordingVideoDriver::beginScene() {
  // Each frame call is logged before it is forwarded, so logged calls that the null driver makes
  // in turn appear after the line of their caller.
  add("beginScene");
  return CNullDriver::beginScene();
}

bool CRecordingVideoDriver::endScene() {
  add("endScene");
  return CNullDriver::endScene();
}

bool CRecordingVideoDriver::beginScene2D() {
  add("beginScene2D");
  return CNullDriver::beginScene2D();
}

bool CRecordingVideoDriver::endScene2D() {
  add("endScene2D");
  return CNullDriver::endScene2D();
}

void CRecordingVideoDriver::setOption(unsigned int bits, bool on) {
  // The bits are printed in decimal and the switch as 1 or 0, for example "setOption(4,1)".
  add("setOption(" + std::to_string(bits) + "," + (on ? "1" : "0") + ")");
  CNullDriver::setOption(bits, on);
}

void CRecordingVideoDriver::setClearColor(SColor colour) {
  add("setClearColor(" + std::to_string(colour.color) + ")");
  CNullDriver::setClearColor(colour);
}

void CRecordingVideoDriver::clearBuffers(int flags) {
  add("clearBuffers(" + std::to_string(flags) + ")");
  CNullDriver::clearBuffers(flags);
}

void CRecordingVideoDriver::removeUnused() {
  add("removeUnused");
  if (!has(ERF_SCRIPTED_RELOAD)) CNullDriver::removeUnused();
}

bool CRecordingVideoDriver::ReinitDriver() {
  add("ReinitDriver");
  return CNullDriver::ReinitDriver();
}

void CRecordingVideoDriver::resetTexturesLoader() {
  add("resetTexturesLoader");
  CNullDriver::resetTexturesLoader();
}

bool CRecordingVideoDriver::reloadTexturesData() {
  add("reloadTexturesData");
  if (!has(ERF_SCRIPTED_RELOAD)) return CNullDriver::reloadTexturesData();
  // With texturesLeft at 2 the calls answer true, true, false, and the count then stays at 0.
  if (texturesLeft == 0) return false;
  --texturesLeft;
  return true;
}

bool CRecordingVideoDriver::swapBuffers(int flags) {
  add("swapBuffers(" + std::to_string(flags) + ")");
  return CNullDriver::swapBuffers(flags);
}

void CRecordingVideoDriver::setInternalFlags(uint32_t bits) {
  const uint32_t ownership = EVDIF_OWNS_RENDERER_MANAGER | EVDIF_OWNS_TEXTURE_AND_PARAMETER_MANAGERS;
  // Ownership bits come from the present value and the others from the argument. If ownership were
  // 0x3, present flags 0x5 and bits 0xA would give 0x1 | 0x8 = 0x9.
  InternalFlags = (InternalFlags & ownership) | (bits & ~ownership);
}

void CRecordingVideoDriver::setGlobalParameterManager(CGlobalMaterialParameterManager* manager) {
  // The driver's own manager is saved on the first call only. Setting A, then B, then null must
  // bring back the own one; saving again at B would lose it to A.
  if (!m_ownManager) m_ownManager = GlobalParameterManager;
  GlobalParameterManager = manager ? manager : m_ownManager;
}

}  // namespace kestrtest
