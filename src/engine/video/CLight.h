// A light source as shaders read it: kind, three colours, attenuation, range, spot cone and
// shadow flag, placed by a matrix that is either someone else's (a scene node's absolute
// transformation, the source attached) or the light's own from the matrix pool (detached).
//
//   STransformationSource* source;
//   boost::intrusive_ptr<CLight> light = CLight::allocate(&source);
//   source->attach(&node->AbsoluteTransformation);   // the light follows the node
//
// Lights are shared by counted references between their owner, the driver's dynamic-light
// globals and the "light" values of materials and renderers.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"
#include "core/CMatrix4.h"
#include "core/vector3d.h"
#include "video/SColor.h"

namespace strova {
namespace io {
class IAttributes;
struct SAttributeReadWriteOptions;
}  // namespace io

namespace video {

enum E_LIGHT_TYPE { ELT_POINT = 0, ELT_SPOT, ELT_DIRECTIONAL, ELT_AMBIENT, ELT_COUNT };

// "Point", "Spot", "Directional", "Ambient", then a null entry.
const char* const* getStringsInternal(E_LIGHT_TYPE*);

struct STransformationSource {
  // The matrix that places the light; null only between construction and attachment.
  core::CMatrix4<float>* Transformation;
  // True while the matrix belongs to someone else.
  bool Attached;

  // Makes the light own a pool matrix holding where it is now (the identity without a
  // matrix); nothing when already detached.
  void detach();
  // Gives back an own matrix and follows matrix from now on.
  void attach(core::CMatrix4<float>* matrix);
};

class CLight : public IReferenceCounted {
 public:
  // With source given, it receives the address of the light's transformation source, left
  // attached with no matrix for the caller to attach; without, the light owns an identity.
  explicit CLight(STransformationSource** source = nullptr);
  // Every field of other except the count and the transformation, which is set up as above.
  CLight(const CLight& other, STransformationSource** source);
  ~CLight() override;

  static boost::intrusive_ptr<CLight> allocate(STransformationSource** source = nullptr);
  boost::intrusive_ptr<CLight> clone(STransformationSource** source = nullptr) const;

  // Copies matrix (with its identity flag) into the light's own matrix; refused with a log
  // line while the source is attached.
  bool setAbsoluteTransformation(const core::CMatrix4<float>& matrix);
  const core::CMatrix4<float>* getTransformation() const { return Source.Transformation; }
  const STransformationSource& getTransformationSource() const { return Source; }

  // "Type", the three colours, "Attenuation", "Radius", the cone angles, "Falloff" and
  // "CastShadows" in the current group; reading replaces every field (an absent or unknown
  // "Type" gives "Point"). The count and the transformation are untouched; options unused.
  void serializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options) const;
  void deserializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options);

  SColorf AmbientColor;
  SColorf DiffuseColor;
  SColorf SpecularColor;
  core::vector3d<float> Attenuation;
  float Radius;
  float InnerConeAngle;
  float OuterConeAngle;
  float Falloff;
  STransformationSource Source;
  uint16_t Type;
  bool CastShadows;

 private:
  void setUpSource(STransformationSource** source);
  CLight& operator=(const CLight&) = delete;
};

}  // namespace video
}  // namespace strova
