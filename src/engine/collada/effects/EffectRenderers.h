// Material renderers built from asset effects, for the driver's profile: the programmable
// one (GLSL shaders named by their files and options, binds found by uniform name) for the
// OpenGL ES 2 drivers, the fixed-function one (numbered null shaders, binds found by
// parameter type) for the null driver.
//
//   SEffectList list(database, effect);
//   factory->getAdditionalEffects(database, effect, list);
//   boost::intrusive_ptr<video::CMaterialRenderer> r =
//       createMaterialRenderer(database, driver, "Car Paint", list, root, factory);
//
// An additional effect adds only techniques and parameters whose names are not present
// yet; its binds apply to the technique of the same name. The renderer's defaults come
// from the effects' parameter values (assignParameterValue).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "collada/file/ResRecord.h"
#include "collada/effects/SEffectList.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/SRenderState.h"
#include "video/shader/IShader.h"

namespace strova {
namespace video {
class IShaderManager;
class IVideoDriver;
}  // namespace video

namespace collada {

class CColladaDatabase;
class CColladaFactory;
class CRootSceneNode;

// The engine's pass state from a pass's render-state block (both profiles).
video::detail::renderpass::SRenderState renderStateFromBlock(const res::Record& block);

struct SProfileGLES2Traits {
  static const uint32_t TechniquesOffset, ParamsOffset, PassSize, StatesOffset, BindsOffset;
  static const bool BindByName = true;
  static boost::intrusive_ptr<video::IShader> createShader(video::IShaderManager* manager,
                                                           const CColladaDatabase& database, const res::Record& effect,
                                                           const res::Record& technique, const res::Record& pass,
                                                           CColladaFactory* factory);
};

struct SProfileNullTraits {
  static const uint32_t TechniquesOffset, ParamsOffset, PassSize, StatesOffset, BindsOffset;
  static const bool BindByName = false;
  static boost::intrusive_ptr<video::IShader> createShader(video::IShaderManager* manager,
                                                           const CColladaDatabase& database, const res::Record& effect,
                                                           const res::Record& technique, const res::Record& pass,
                                                           CColladaFactory* factory);
  // The next fixed-function shader's number (process-wide, from 0).
  static int nextShaderNumber();
  // Where the numbering goes on (tests start from a known number).
  static void setNextShaderNumber(int number);
};

boost::intrusive_ptr<video::CMaterialRenderer> createMaterialRenderer(const CColladaDatabase& database,
                                                                      video::IVideoDriver* driver, const char* name,
                                                                      const SEffectList& list, CRootSceneNode* root,
                                                                      CColladaFactory* factory);

template <typename TProfile>
boost::intrusive_ptr<video::CMaterialRenderer> createMaterialRendererForProfile(const CColladaDatabase& database,
                                                                                video::IVideoDriver* driver,
                                                                                const char* name,
                                                                                const SEffectList& list,
                                                                                CRootSceneNode* root,
                                                                                CColladaFactory* factory);

// The element count of an asset parameter value (the first dimension; 1 without
// dimensions); false when its dimensions cannot be read.
bool getParameterElementCount(const res::Record& param, uint32_t dimensionCountOffset, uint32_t dimensionsOffset,
                              uint32_t& count);

// An asset parameter value (its record, where its type, dimensions and values lie) for
// the assignment below.
struct SAssetValue {
  res::Record Param;
  const char* Name;
  uint32_t ValueType;  // SParam::E_TYPE
  uint32_t DimensionCountOffset, DimensionsOffset, ValuesOffset;
};

// Sets the renderer's (or material's) parameter id from an asset value, checking element
// count, type compatibility and the value array; owner names the messages. Light values
// are recorded with the root for resolving once the scene is built.
bool assignParameterValue(video::CMaterialRenderer& owner, const char* ownerName, uint16_t id,
                          const SAssetValue& value, CRootSceneNode* root);
bool assignParameterValue(video::CMaterial& owner, const char* ownerName, uint16_t id, const SAssetValue& value,
                          CRootSceneNode* root);

// The asset type's printed name ("int" ... "technique"), "unknown" past the last.
const char* assetValueTypeName(uint32_t type);
// Whether an asset value type may feed a parameter of that engine value type.
bool isAssetValueTypeAccepted(uint32_t parameterValueType, uint32_t assetType);

}  // namespace collada
}  // namespace strova
