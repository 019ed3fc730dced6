/*
 * Builds lights, switches each between a borrowed matrix and one of its own, and writes and reads
 * the light's attributes. The Attached flag decides ownership: while it is false the matrix came
 * from the pool, and attach or the destructor must give it back; while it is true this code only
 * points at it. Both constructors end in setUpSource, which either hands the source to the caller
 * or detaches it at once, so a light made without a source can be placed through
 * setAbsoluteTransformation.
 */
#include "video/CLight.h"

#include <cfloat>

#include "ELogLevel.h"
#include "io/IAttributes.h"
#include "os/Printer.h"
#include "video/PooledMatrix.h"

namespace strova {
namespace video {

namespace {
// Entries follow the order of E_LIGHT_TYPE, because Type is written and read back as a position in
// this table; a new kind needs its name at the same place.
const char* const LightTypeNames[] = {"Point", "Spot", "Directional", "Ambient", nullptr};
}

const char* const* getStringsInternal(E_LIGHT_TYPE*) { return LightTypeNames; }

void STransformationSource::detach() {
  if (!Attached) return;
  // The copy is taken before any field changes, so when the pool returns nothing the source stays
  // attached to its old matrix.
  core::CMatrix4<float>* own = detail::takePooledMatrix(Transformation ? *Transformation : core::IdentityMatrix);
  if (!own) return;
  Transformation = own;
  Attached = false;
}

void STransformationSource::attach(core::CMatrix4<float>* matrix) {
  // An own matrix goes back before the pointer is overwritten, which would lose it. The new one is
  // stored by address and must outlive its use here.
  if (!Attached) detail::givePooledMatrix(Transformation);
  Transformation = matrix;
  Attached = true;
}

CLight::CLight(STransformationSource** source)
    : IReferenceCounted(0),
      AmbientColor(0.0f, 0.0f, 0.0f, 1.0f),
      DiffuseColor(1.0f, 1.0f, 1.0f, 1.0f),
      SpecularColor(1.0f, 1.0f, 1.0f, 1.0f),
      Attenuation(1.0f, 0.0f, 0.0f),
      Radius(FLT_MAX),
      InnerConeAngle(0.0f),
      OuterConeAngle(45.0f),
      Falloff(2.0f),
      Type(ELT_POINT),
      CastShadows(true) {
  setUpSource(source);
}

CLight::CLight(const CLight& other, STransformationSource** source)
    : IReferenceCounted(0),
      AmbientColor(other.AmbientColor),
      DiffuseColor(other.DiffuseColor),
      SpecularColor(other.SpecularColor),
      Attenuation(other.Attenuation),
      Radius(other.Radius),
      InnerConeAngle(other.InnerConeAngle),
      OuterConeAngle(other.OuterConeAngle),
      Falloff(other.Falloff),
      Type(other.Type),
      CastShadows(other.CastShadows) {
  setUpSource(source);
}

void CLight::setUpSource(STransformationSource** source) {
  // Attached with no matrix is the state detach needs: it passes the early return there and copies
  // the identity.
  Source.Transformation = nullptr;
  Source.Attached = true;
  if (source)
    *source = &Source;
  else
    Source.detach();
}

CLight::~CLight() {
  if (!Source.Attached) detail::givePooledMatrix(Source.Transformation);
}

boost::intrusive_ptr<CLight> CLight::allocate(STransformationSource** source) {
  return boost::intrusive_ptr<CLight>(new CLight(source));
}

boost::intrusive_ptr<CLight> CLight::clone(STransformationSource** source) const {
  return boost::intrusive_ptr<CLight>(new CLight(*this, source));
}

bool CLight::setAbsoluteTransformation(const core::CMatrix4<float>& matrix) {
  // Writing through an attached source would move the matrix's real owner, for instance a scene
  // node.
  if (Source.Attached || !Source.Transformation) {
    os::Printer::log("Can not set absolute transform on light attached to a transformation source", ELOG_ERROR);
    return false;
  }
  *Source.Transformation = matrix;
  return true;
}

void CLight::serializeAttributes(io::IAttributes* a, io::SAttributeReadWriteOptions*) const {
  a->addEnum("Type", Type, LightTypeNames, false);
  a->addColorf("AmbientColor", AmbientColor, false);
  a->addColorf("DiffuseColor", DiffuseColor, false);
  a->addColorf("SpecularColor", SpecularColor, false);
  a->addVector3d("Attenuation", Attenuation, false);
  a->addFloat("Radius", Radius, false);
  a->addFloat("InnerConeAngle", InnerConeAngle, false);
  a->addFloat("OuterConeAngle", OuterConeAngle, false);
  a->addFloat("Falloff", Falloff, false);
  a->addBool("CastShadows", CastShadows, false);
}

void CLight::deserializeAttributes(io::IAttributes* a, io::SAttributeReadWriteOptions*) {
  const int type = a->getEnum("Type", LightTypeNames);
  // Values outside 0 to 3 fall back to point: 2 stays directional, while -1 and 4 both become
  // ELT_POINT.
  Type = static_cast<uint16_t>(type >= 0 && type < ELT_COUNT ? type : ELT_POINT);
  AmbientColor = a->getColorf("AmbientColor");
  DiffuseColor = a->getColorf("DiffuseColor");
  SpecularColor = a->getColorf("SpecularColor");
  Attenuation = a->getVector3d("Attenuation");
  Radius = a->getFloat("Radius");
  InnerConeAngle = a->getFloat("InnerConeAngle");
  OuterConeAngle = a->getFloat("OuterConeAngle");
  Falloff = a->getFloat("Falloff");
  CastShadows = a->getBool("CastShadows");
}

}  // namespace video
}  // namespace strova
