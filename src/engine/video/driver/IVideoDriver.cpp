/*
 * Sets up and tears down the state shared by all drivers, and checks requests before they reach
 * the device-specific code. The constructor accepts or creates the managers, and init then
 * registers the light, ambient and fog parameters through the parameter manager. Each frame runs
 * from beginScene, which clears the counters, to endScene, which hands them to the FPS counter.
 * Texture creation and framebuffer capture are validated here and then passed to the virtual Impl
 * methods. The current material and shader are held as raw pointers, so their destruction has to
 * be reported through the onDestroyed methods.
 */
#include "video/driver/IVideoDriver.h"

#include <cstdio>

#include "IDevice.h"
#include "core/vector2d.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "video/driver/C2DDriver.h"
#include "video/CDriverBinding.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/CLight.h"
#include "video/material/CMaterialRendererManager.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "video/material/CMaterial.h"
#include "video/CPrimitiveStream.h"
#include "video/texture/CTextureManager.h"
#include "video/shader/IBatchBaker.h"
#include "video/CVertexAttributeMap.h"
#include "video/CVertexStreams.h"
#include "video/EShaderParameterTypes.h"
#include "video/image/CImage.h"
#include "video/IBuffer.h"
#include "video/IMultipleRenderTarget.h"
#include "video/IRenderBuffer.h"
#include "video/shader/IShaderManager.h"
#include "video/ITexture.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

// Indexed by E_ORIENTATION, so EOO_90, value 1, gives "90". The null entry ends the list for
// readers that are given no count.
const char* const OrientationNames[] = {"0", "90", "180", "270", nullptr};

// Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, while 6 & 5 is 4.
// Zero would pass that test too, so it is excluded first.
bool isPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

// The pointer argument only selects the overload by its enum type; it is not read, so a null
// pointer will do.
const char* const* getStringsInternal(E_ORIENTATION*) { return OrientationNames; }

const char* const IVideoDriver::DynamicLightParameterNamePrefix = "DynamicLight";

// Throughout the driver 0xffff stands for "no parameter id" and 255 for "no technique", so these
// members start out as unset rather than as the valid value 0.
IVideoDriver::IVideoDriver(IDevice* device, IShaderManager* shaderManager, CMaterialRendererManager* rendererManager,
                           CTextureManager* textureManager, CGlobalMaterialParameterManager* parameterManager,
                           const boost::intrusive_ptr<CLight>& defaultLight)
    : IReferenceCounted(1),
      PrimitivesDrawn(0),
      DrawCalls(0),
      DrawCalls2D(0),
      TextureBindings(0),
      FirstDynamicLightId(0xffff),
      DynamicLightsInUse(0),
      DynamicLightSlots(0),
      DeviceLightCount(0),
      DefaultLight(defaultLight),
      MaxTextureSize(0, 0),
      BatchVertexLimit(175),
      FrameNumber(0),
      Options(0),
      Capabilities(EVDC_TEXTURE_2D),
      Device(device),
      ShaderManager(shaderManager),
      RendererManager(rendererManager),
      TextureManager(textureManager),
      GlobalParameterManager(parameterManager),
      CurrentVertexAttributeMap(nullptr),
      CurrentMaterial(nullptr),
      CurrentTechnique(255),
      LastCommittedMaterial(nullptr),
      LastCommittedTechnique(255),
      CurrentShader(nullptr),
      FogColorIds{0xffff, 0xffff, 0xffff, 0xffff},
      InitValue(0),
      SceneAmbientLightId(0xffff),
      InternalFlags(0),
      Orientation(EOO_0),
      OwnsRendererManager(false),
      OwnsTextureManager(false),
      OwnsParameterManager(false) {
  MaterialHook = nullptr;
  AppendRingIndex = 0;
  CurrentAppendBuffer = nullptr;
  KeptMaterialCopy = nullptr;
  KeptMaterialOrigin = nullptr;
  KeptMaterialTechnique = 255;
  // The derived driver is not constructed yet. Code called from here may keep the pointer, but
  // must not rely on virtual methods that the derived class overrides.
  if (ShaderManager) ShaderManager->init(this, true);

  if (!DefaultLight) {
    DefaultLight = CLight::allocate();
    // Only a light allocated here is reset; a light passed in by the caller keeps its values.
    resetDefaultDynamicLight();
  }

  // A driver that is not given its managers makes its own and deletes them with itself.
  if (!RendererManager) {
    RendererManager = new CMaterialRendererManager(this);
    OwnsRendererManager = true;
    InternalFlags |= EVDIF_OWNS_RENDERER_MANAGER;
  }
  // Set after the block above so that the map refers to the manager really in use, whether it was
  // passed in or just created.
  ActiveTechniqueMap.Manager = RendererManager;
  ActiveTechniqueMap.Row = nullptr;
  if (!TextureManager) {
    TextureManager = new CTextureManager(this);
    OwnsTextureManager = true;
    InternalFlags |= EVDIF_OWNS_TEXTURE_AND_PARAMETER_MANAGERS;
  }
  if (!GlobalParameterManager) {
    GlobalParameterManager = new CGlobalMaterialParameterManager(this);
    OwnsParameterManager = true;
    InternalFlags |= EVDIF_OWNS_TEXTURE_AND_PARAMETER_MANAGERS;
  } else {
    // A manager that was passed in may already hold the parameters, so their ids are looked up. A
    // manager created above gets them when init registers them.
    lookUpGlobalParameterIds();
  }
}

IVideoDriver::~IVideoDriver() {
  // A manager goes only when this driver created it (the flag bits cover two managers).
  if (OwnsRendererManager) delete RendererManager;
  // The pointer is cleared even when the manager belongs to someone else, so the rest of the
  // teardown sees null instead of a manager that may be gone.
  RendererManager = nullptr;
  if (OwnsTextureManager) delete TextureManager;
  if (OwnsParameterManager) delete GlobalParameterManager;
  TextureManager = nullptr;
  GlobalParameterManager = nullptr;
  for (boost::intrusive_ptr<CVertexAttributeMap>& map : ForceCommitMaps) map.reset();
  ForceCommitStreams.reset();
  BatchBaker.reset();
  BatchMaterial.reset();
  // The kept copy is a raw pointer into the process-buffer heap, so no smart pointer gives it back
  // and it needs this explicit call.
  releaseKeptMaterialCopy();
  CurrentAppendBuffer = nullptr;
  AppendBuffers.clear();
  // There is no ownership flag for the shader manager: the driver deletes it even though it came
  // in through the constructor. The caller must not delete it as well or share it with a driver
  // that outlives this one.
  delete ShaderManager;
  ShaderManager = nullptr;
  RenderTargets.clear();
  ProcessBuffers.clear();
  QuadAndLineStreams.reset();
  LineListStreams.reset();
  TexturedStreams.reset();
  HelperVertexBuffer.reset();
  HelperColorBuffer.reset();
  HelperIndexBuffer.reset();
  DefaultLight.reset();
}

void IVideoDriver::lookUpGlobalParameterIds() {
  char name[32];
  std::snprintf(name, sizeof(name), "%s0", "DynamicLight");
  FirstDynamicLightId = GlobalParameterManager->getId(name);
  // The first light stands for the whole set. If it is not registered, the fog and ambient ids are
  // not looked up and stay at 0xffff.
  if (FirstDynamicLightId == 0xffff) return;
  for (unsigned int i = 0; i < 4; ++i) {
    std::snprintf(name, sizeof(name), "%s%u", "FogColor", i);
    FogColorIds[i] = GlobalParameterManager->getId(name);
  }
  SceneAmbientLightId = GlobalParameterManager->getId("SceneAmbientLight");
}

// Registers the parameters and gives the lights and fog their starting values; the ambient light
// gets none here. An id of 0xffff means that registration failed, and that parameter is then
// skipped without stopping the rest. GlobalParameterManager is dereferenced unchecked, which
// relies on the constructor having filled it.
void IVideoDriver::init(unsigned short deviceLightCount, unsigned short dynamicLightSlots, unsigned char value) {
  DeviceLightCount = deviceLightCount;
  DynamicLightSlots = dynamicLightSlots;
  InitValue = value;
  CGlobalMaterialParameterManager& parameters = *GlobalParameterManager;
  char name[32];

  for (unsigned short slot = 0; slot < dynamicLightSlots; ++slot) {
    std::snprintf(name, sizeof(name), "%s%u", "DynamicLight", static_cast<unsigned>(slot));
    // The last argument carries the slot number, while the parameters without a slot pass 255.
    // With three slots the names are DynamicLight0 to DynamicLight2 and the arguments 0 to 2.
    const uint16_t id = parameters.addParameter(name, EPST_LIGHT, ESPVT_LIGHT, 1, static_cast<uint8_t>(slot));
    if (id == 0xffff) continue;
    parameters.grabInternal(id);
    parameters.setParameter(id, 0u, DefaultLight);
    if (slot == 0) FirstDynamicLightId = id;
  }

  SceneAmbientLightId = parameters.addParameter("SceneAmbientLight", EPST_SCENE_AMBIENT_LIGHT, ESPVT_COLORF, 1, 255);
  if (SceneAmbientLightId != 0xffff) parameters.grabInternal(SceneAmbientLightId);

  for (unsigned int i = 0; i < 4; ++i) {
    std::snprintf(name, sizeof(name), "%s%u", "FogColor", i);
    const uint16_t colour = parameters.addParameter(name, EPST_FOG_COLOR, ESPVT_COLOR, 1, 255);
    // Only the colour ids are kept in members, for getFogColorParameterId. The density and
    // start/end ids are needed just long enough to set their defaults.
    FogColorIds[i] = colour;
    if (colour != 0xffff) {
      parameters.grabInternal(colour);
      parameters.setParameter(colour, 0u, SColor(255, 0, 128, 255));
    }
    std::snprintf(name, sizeof(name), "%s%u", "FogDensity", i);
    const uint16_t density = parameters.addParameter(name, EPST_FOG_DENSITY, ESPVT_FLOAT, 1, 255);
    if (density != 0xffff) {
      parameters.grabInternal(density);
      parameters.setParameter(density, 0u, 1.0f);
    }
    std::snprintf(name, sizeof(name), "%s%u", "FogStartEnd", i);
    const uint16_t startEnd = parameters.addParameter(name, EPST_FOG_START_END, ESPVT_FLOAT2, 1, 255);
    if (startEnd != 0xffff) {
      parameters.grabInternal(startEnd);
      parameters.setParameter(startEnd, 0u, core::vector2d<float>(0.0f, 1.0f));
    }
  }
}

// FrameNumber keeps counting across frames while the other counters restart. An override that does
// not call this version has to clear them itself, or endScene registers running totals.
bool IVideoDriver::beginScene() {
  ++FrameNumber;
  PrimitivesDrawn = 0;
  DrawCalls = 0;
  DrawCalls2D = 0;
  TextureBindings = 0;
  resetFrameStatistics();
  return true;
}

void IVideoDriver::resetStateCache() {
  // CurrentMaterial and CurrentTechnique are left alone: the selection is still valid, and only
  // the record of what the device already holds is dropped.
  LastCommittedMaterial = nullptr;
  LastCommittedTechnique = 255;
  CurrentShader = nullptr;
}

bool IVideoDriver::endScene() {
  // This must come before the next beginScene, which zeroes the counters. The public draw call and
  // texture binding getters read FPSCounter, so they do not see the frame in progress.
  FPSCounter.registerFrame(os::Timer::getRealTime(), PrimitivesDrawn, DrawCalls, DrawCalls2D, TextureBindings);
  return true;
}

void IVideoDriver::setOption(unsigned int bits, bool on) {
  if (on) {
    Options |= bits;
    return;
  }
  Options &= ~bits;
  // The bit is already cleared when the pending batch is drawn, so flush runs with batching off.
  // It is called even if batching was off before.
  if (bits & EVDO_BATCHING) flush();
}

unsigned int IVideoDriver::getPrimitiveCountDrawn(unsigned int mode) const {
  if (mode == 0) return FPSCounter.getPrimitive();
  if (mode == 1) return FPSCounter.getPrimitiveAverage();
  return FPSCounter.getPrimitiveTotal();
}

// A count equal to the maximum passes. The base maximum is 0xffffffff, so the check can fail only
// in a driver that overrides getMaximalPrimitiveCount. Nothing is drawn or cut short here; the
// caller has to act on false.
bool IVideoDriver::checkPrimitiveCount(unsigned int count) const {
  const unsigned int maximum = getMaximalPrimitiveCount();
  if (count <= maximum) return true;
  os::Printer::logf(ELOG_ERROR, "Could not draw triangles, too many primitives(%u), maxium is %u.", count, maximum);
  return false;
}

// Runs the checks from the type to the block size and logs the first one that fails, returning
// null. The later checks rely on the earlier ones, and createTextureImpl sees only descriptions
// that passed them all. The name may be null: the log shows an empty string, but the
// implementation receives the null itself.
boost::intrusive_ptr<ITexture> IVideoDriver::createTexture(const char* name, const STextureDesc& desc) {
  const char* shown = name ? name : "";
  // Type 0 maps to 1 << 6, which is EVDC_TEXTURE_2D, and type 25 to bit 31. A larger value would
  // shift past the 32-bit word, so it gets no bit and is rejected as unsupported.
  const uint32_t typeBit = desc.Type < 26 ? (1u << (6 + desc.Type)) : 0u;
  if (!(Capabilities & typeBit)) {
    os::Printer::logf(ELOG_ERROR, "adding texture %s: %s type not supported", shown, getTextureTypeName(desc.Type));
    return nullptr;
  }
  const uint32_t depth = desc.Depth;
  // Depth counts for every type, so a flat texture must also give a depth of at least 1.
  if (desc.Width == 0 || desc.Height == 0 || depth == 0) {
    os::Printer::logf(ELOG_ERROR, "adding texture %s: null dimension not supported (provided: %dx%dx%u)", shown,
                      static_cast<int>(desc.Width), static_cast<int>(desc.Height), depth);
    return nullptr;
  }
  const bool rectangle = desc.Type == ETT_RECTANGLE;
  // Depth is compared only for 3D textures: 64x64x1 passes as a 2D texture but fails as a 3D one.
  // Rectangle textures are exempt from this check and from the power-of-two check.
  if (!(Capabilities & EVDC_NON_SQUARE_TEXTURES) && !rectangle &&
      (desc.Width != desc.Height || (desc.Type == ETT_3D && depth != desc.Width))) {
    os::Printer::logf(ELOG_ERROR, "adding texture %s: non square dimension not supported (provided: %dx%dx%u)", shown,
                      static_cast<int>(desc.Width), static_cast<int>(desc.Height), depth);
    return nullptr;
  }
  if (!(Capabilities & EVDC_NON_POWER_OF_TWO_TEXTURES) && !rectangle &&
      (!isPowerOfTwo(desc.Width) || !isPowerOfTwo(desc.Height) || (desc.Type == ETT_3D && !isPowerOfTwo(depth)))) {
    os::Printer::logf(ELOG_ERROR,
                      "adding texture %s: non power-of-two dimension not supported (provided: %dx%dx%u)", shown,
                      static_cast<int>(desc.Width), static_cast<int>(desc.Height), depth);
    return nullptr;
  }
  const pixel_format::SPixelFormatDesc& format = pixel_format::getDesc(desc.PixelFormat);
  if (format.BlockWidth == 0 || format.BlockHeight == 0 || format.BlockDepth == 0) {
    // An unknown format has no block size to check the dimensions against.
    os::Printer::logf(ELOG_ERROR, "adding texture %s: pixel format %s not supported", shown,
                      getPixelFormatName(desc.PixelFormat));
    return nullptr;
  }
  // With blocks 4 texels wide, a width of 12 passes and a width of 10 fails. The zero check above
  // also keeps these remainders from dividing by zero.
  if (desc.Width % format.BlockWidth != 0 || desc.Height % format.BlockHeight != 0 ||
      depth % format.BlockDepth != 0) {
    os::Printer::logf(ELOG_ERROR,
                      "adding texture %s: texture size is not a multiple of its pixel format's (%s) block size "
                      "(%ux%ux%u)",
                      shown, getPixelFormatName(desc.PixelFormat), static_cast<unsigned>(format.BlockWidth),
                      static_cast<unsigned>(format.BlockHeight), static_cast<unsigned>(format.BlockDepth));
    return nullptr;
  }
  return createTextureImpl(name, desc);
}

// Returns false without logging when the texture, mip level, face or position is unusable.
// Otherwise it adjusts the position and source and returns the implementation's result.
bool IVideoDriver::captureFramebuffer(const boost::intrusive_ptr<ITexture>& texture,
                                      const core::position2d<int>& position, const core::rect<int>& source,
                                      unsigned char mipLevel, E_TEXTURE_CUBE_MAP_FACE face, bool flag) {
  if (!texture) return false;
  if (mipLevel >= texture->getMipmapCount()) return false;
  if ((texture->getDescriptionFlags() & 0x02) && mipLevel != 0) return false;
  // Anything but a cube map has a single face, so only face value 0 is accepted for it.
  const unsigned int faceLimit = texture->getType() == ETT_CUBE_MAP ? 6u : 1u;
  if (static_cast<unsigned int>(face) >= faceLimit) return false;
  if (position.X >= static_cast<int>(texture->getWidth()) || position.Y >= static_cast<int>(texture->getHeight())) {
    return false;
  }

  core::position2d<int> at = position;
  core::rect<int> from = source;
  if (at.X < 0) {
    // A negative position cuts the same amount off the source, which keeps the remaining pixels in
    // place. With X at -5 and a source left edge of 10, the edge becomes 15 and X becomes 0.
    from.UpperLeftCorner.X -= at.X;
    at.X = 0;
  }
  if (at.Y < 0) {
    from.UpperLeftCorner.Y -= at.Y;
    at.Y = 0;
  }
  // Without a current render target there is no viewport to clip against, and the source goes on
  // as it is.
  if (IRenderTarget* target = getCurrentRenderTarget()) {
    const core::rect<int>& viewport = target->getViewport();
    if (from.LowerRightCorner.X > viewport.LowerRightCorner.X) from.LowerRightCorner.X = viewport.LowerRightCorner.X;
    if (from.LowerRightCorner.Y > viewport.LowerRightCorner.Y) from.LowerRightCorner.Y = viewport.LowerRightCorner.Y;
    if (from.UpperLeftCorner.X < viewport.UpperLeftCorner.X) from.UpperLeftCorner.X = viewport.UpperLeftCorner.X;
    if (from.UpperLeftCorner.Y < viewport.UpperLeftCorner.Y) from.UpperLeftCorner.Y = viewport.UpperLeftCorner.Y;
    // A source outside the viewport ends up empty.
    if (from.UpperLeftCorner.X > from.LowerRightCorner.X) from.UpperLeftCorner.X = from.LowerRightCorner.X;
    // With a viewport bottom of 480, a source from 500 to 600 first becomes 500 to 480 and then
    // 480 to 480. The empty rectangle is still passed on, so captureFramebufferImpl must cope with
    // it.
    if (from.UpperLeftCorner.Y > from.LowerRightCorner.Y) from.UpperLeftCorner.Y = from.LowerRightCorner.Y;
  }
  return captureFramebufferImpl(texture, at, from, mipLevel, face, flag);
}

void IVideoDriver::removeUnused() {
  if (Device && Device->get2DDriver()) Device->get2DDriver()->freeTextures();
  // Bakers, then shared instances nobody else holds, then the renderers that only the
  // registry still holds; then unused placeholders and textures.
  if (RendererManager) {
    RendererManager->removeAllBatchBaker();
    RendererManager->clearUnusedInstances();
    RendererManager->getMaterialRenderers().removeAll(false);
  }
  if (TextureManager) TextureManager->removeUnused();
}

CDriverBinding* IVideoDriver::createBinding() { return new CDriverBinding(this); }

// Creates the binding on first use and stores it in the caller's slot, so later calls with that
// slot return the same object. The slot pointer itself must not be null. createBinding is virtual,
// so a derived driver decides which kind is made.
CDriverBinding* IVideoDriver::ensureBinding(CDriverBinding** slot) {
  if (!*slot) *slot = createBinding();
  return *slot;
}

void IVideoDriver::clearRenderBuffers() {
  // The list is walked directly, so unbind must not add or remove entries while this loop runs.
  for (IRenderBuffer* buffer : RenderBuffers) buffer->unbind();
}

// Without this, a new material allocated at the same address could be mistaken for the current or
// last committed one. The two tests are separate because a material can be either or both.
void IVideoDriver::onMaterialDestroyed(CMaterial* material) {
  if (material == CurrentMaterial) {
    CurrentVertexAttributeMap = nullptr;
    CurrentMaterial = nullptr;
    CurrentTechnique = 255;
  }
  if (material == LastCommittedMaterial) {
    LastCommittedMaterial = nullptr;
    LastCommittedTechnique = 255;
  }
}

void IVideoDriver::onShaderDestroyed(IShader* shader) {
  if (shader == CurrentShader) CurrentShader = nullptr;
}

// The base class offers no render buffers, multiple render targets or screenshots. Callers of
// these three methods must be ready for null from a driver that does not override them.
boost::intrusive_ptr<IRenderBuffer> IVideoDriver::createRenderBuffer(const core::dimension2d<int>&, E_PIXEL_FORMAT) {
  return nullptr;
}

boost::intrusive_ptr<IMultipleRenderTarget> IVideoDriver::createMultipleRenderTarget() { return nullptr; }

boost::intrusive_ptr<CImage> IVideoDriver::createScreenShot() { return nullptr; }

// A driver may be built without a device, and then there is no file system to return.
io::IFileSystem* IVideoDriver::getFileSystem() const { return Device ? Device->getFileSystem() : nullptr; }

}  // namespace video
}  // namespace strova
