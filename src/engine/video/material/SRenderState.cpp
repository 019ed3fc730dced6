/*
 * Converts the render-state block to and from named attributes. Flags are widened to bool and
 * enumerations go through a table of literals chosen by type; reading packs them back into bit
 * fields, with a range check on each enumeration. The two directions are tied together only by the
 * attribute names, so a name changed in one must be changed in the other.
 */
#include "video/material/SRenderState.h"

#include "io/IAttributes.h"

namespace strova {
namespace video {
namespace detail {
namespace renderpass {

namespace {

// The null pointer carries only the type E, which picks the getStringsInternal to call; call sites
// therefore name just the enumeration.
template <typename E>
const char* const* literals() {
  return getStringsInternal(static_cast<E*>(nullptr));
}

// The literal's index when it fits the field's range [0, limit), else the fallback.
template <typename E>
unsigned readEnum(io::IAttributes* attributes, const char* name, unsigned limit, unsigned fallback) {
  // The check against limit comes before the value reaches a bit field, which would silently drop
  // its high bits. With limit 8 for the three-bit BlendEquation, an index of 8 would be stored as
  // 0; here it gives the fallback instead.
  const int value = attributes->getEnum(name, literals<E>());
  return value >= 0 && static_cast<unsigned>(value) < limit ? static_cast<unsigned>(value) : fallback;
}

}  // namespace

// Reserved is not written, since it carries no state.
void SRenderState::serializeAttributes(io::IAttributes* a) const {
  a->addBool("BlendEnable", BlendEnable != 0, false);
  a->addColor("BlendColor", BlendColor, false);
  a->addEnum("BlendEquation", static_cast<int>(BlendEquation), literals<E_BLEND_EQUATION>(), false);
  a->addEnum("BlendFactorSrc", static_cast<int>(BlendFactorSrc), literals<E_BLEND_FACTOR>(), false);
  a->addEnum("BlendFactorDest", static_cast<int>(BlendFactorDest), literals<E_BLEND_FACTOR>(), false);
  a->addBool("CullFaceEnable", CullFaceEnable != 0, false);
  a->addEnum("CullFace", static_cast<int>(CullFace), literals<E_FACE_SIDE>(), false);
  a->addEnum("FrontFace", static_cast<int>(FrontFace), literals<E_FACE_WINDING>(), false);
  a->addBool("DepthTestEnable", DepthTestEnable != 0, false);
  a->addEnum("DepthFunc", static_cast<int>(DepthFunc), literals<E_COMPARE_FUNC>(), false);
  a->addBool("DepthMask", DepthMask != 0, false);
  a->addFloat("LineWidth", LineWidth, false);
  a->addFloat("PointSize", PointSize, false);
  a->addEnum("PolygonModeFront", static_cast<int>(PolygonModeFront), literals<E_POLYGON_MODE>(), false);
  a->addEnum("PolygonModeBack", static_cast<int>(PolygonModeBack), literals<E_POLYGON_MODE>(), false);
  a->addBool("PolygonOffsetFillEnable", PolygonOffsetFillEnable != 0, false);
  a->addBool("PolygonOffsetLineEnable", PolygonOffsetLineEnable != 0, false);
  a->addBool("PolygonOffsetPointEnable", PolygonOffsetPointEnable != 0, false);
  a->addFloat("PolygonOffsetFactor", PolygonOffsetFactor, false);
  a->addFloat("PolygonOffsetUnits", PolygonOffsetUnits, false);
  a->addBool("SampleAlphaToCoverageEnable", SampleAlphaToCoverageEnable != 0, false);
  a->addBool("SampleCoverageEnable", SampleCoverageEnable != 0, false);
  a->addBool("SampleCoverageInvert", SampleCoverageInvert != 0, false);
  a->addFloat("SampleCoverageValue", SampleCoverageValue, false);
}

void SRenderState::deserializeAttributes(io::IAttributes* a) {
  // A fresh block rather than the current one supplies the fallbacks, so a bad literal gives the
  // constructor's value and not whatever the field held before.
  const SRenderState defaults;
  // Only enumerations use the fallback block; flags, the color and floats take what the attribute
  // getter returns.
  BlendEnable = a->getBool("BlendEnable");
  BlendColor = a->getColor("BlendColor");
  BlendEquation = readEnum<E_BLEND_EQUATION>(a, "BlendEquation", 8, defaults.BlendEquation);
  BlendFactorSrc = readEnum<E_BLEND_FACTOR>(a, "BlendFactorSrc", 16, defaults.BlendFactorSrc);
  BlendFactorDest = readEnum<E_BLEND_FACTOR>(a, "BlendFactorDest", 16, defaults.BlendFactorDest);
  CullFaceEnable = a->getBool("CullFaceEnable");
  CullFace = readEnum<E_FACE_SIDE>(a, "CullFace", EFS_COUNT, defaults.CullFace);
  FrontFace = readEnum<E_FACE_WINDING>(a, "FrontFace", EFW_COUNT, defaults.FrontFace);
  DepthTestEnable = a->getBool("DepthTestEnable");
  // "Separate" is no depth function: the field holds 0 to 7.
  DepthFunc = readEnum<E_COMPARE_FUNC>(a, "DepthFunc", 8, defaults.DepthFunc);
  DepthMask = a->getBool("DepthMask");
  LineWidth = a->getFloat("LineWidth");
  PointSize = a->getFloat("PointSize");
  PolygonModeFront = readEnum<E_POLYGON_MODE>(a, "PolygonModeFront", EPM_COUNT, defaults.PolygonModeFront);
  PolygonModeBack = readEnum<E_POLYGON_MODE>(a, "PolygonModeBack", EPM_COUNT, defaults.PolygonModeBack);
  PolygonOffsetFillEnable = a->getBool("PolygonOffsetFillEnable");
  PolygonOffsetLineEnable = a->getBool("PolygonOffsetLineEnable");
  PolygonOffsetPointEnable = a->getBool("PolygonOffsetPointEnable");
  PolygonOffsetFactor = a->getFloat("PolygonOffsetFactor");
  PolygonOffsetUnits = a->getFloat("PolygonOffsetUnits");
  SampleAlphaToCoverageEnable = a->getBool("SampleAlphaToCoverageEnable");
  SampleCoverageEnable = a->getBool("SampleCoverageEnable");
  SampleCoverageInvert = a->getBool("SampleCoverageInvert");
  SampleCoverageValue = a->getFloat("SampleCoverageValue");
  // Equality and hashing read the raw bytes, so a stray bit 31 would make 0x81801801 differ from
  // 0x01801801 although every named field agrees.
  Reserved = 0;
}

}  // namespace renderpass
}  // namespace detail
}  // namespace video
}  // namespace strova
