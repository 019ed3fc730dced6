// Emission domains: regions of space that tell whether a point lies in them, draw a random
// point of themselves from a system's PSRandom, and move themselves by a matrix. Kind codes
// (getType): box 0, sphere 1, cylinder 2 (the emitter types), point 3, line 4, cone 5,
// blob 6.
//
// Each generate makes a fixed number of draws in a fixed order (box, cylinder and cone 3;
// line 1; point 0; sphere 3 per try of its rejection loop, plus 1 unless thin; blob 4 per
// try of each of its two polar pairs), so a system replays its positions from its seed.
//
//   PDBox box(4, 2, 1);                  // centred at the origin
//   box.transform(world);                // rebuilt from its extents, then moved
//   core::vector3df p = box.generate(random);
#pragma once

#include "core/CMatrix4.h"
#include "core/vector3d.h"
#include "ps/PSRandom.h"

namespace strova {
namespace ps {

class PDomain {
 public:
  enum EType { EDT_BOX = 0, EDT_SPHERE = 1, EDT_CYLINDER = 2, EDT_POINT = 3, EDT_LINE = 4, EDT_CONE = 5, EDT_BLOB = 6 };

  virtual bool within(const core::vector3df& p) const = 0;
  virtual core::vector3df generate(PSRandom& random) const = 0;
  virtual void transform(const core::CMatrix4<float>& m) = 0;
  virtual float size() const = 0;
  virtual int getType() const = 0;
  virtual PDomain* copy() const = 0;
  virtual ~PDomain() {}
};

class PDPoint : public PDomain {
 public:
  explicit PDPoint(const core::vector3df& point) : Point(point) {}
  bool within(const core::vector3df& p) const override;
  core::vector3df generate(PSRandom& random) const override;
  void transform(const core::CMatrix4<float>& m) override;
  float size() const override { return 1.0f; }
  int getType() const override { return EDT_POINT; }
  PDomain* copy() const override { return new PDPoint(*this); }

  core::vector3df Point;
};

class PDLine : public PDomain {
 public:
  PDLine(const core::vector3df& start, const core::vector3df& end);
  bool within(const core::vector3df& p) const override;
  core::vector3df generate(PSRandom& random) const override;
  void transform(const core::CMatrix4<float>& m) override;
  float size() const override { return Length; }
  int getType() const override { return EDT_LINE; }
  PDomain* copy() const override { return new PDLine(*this); }

  core::vector3df Start;
  core::vector3df Offset;     // end minus start
  core::vector3df Direction;  // the offset normalised (zero stays zero)
  float Length;
};

class PDBox : public PDomain {
 public:
  PDBox(const core::vector3df& a, const core::vector3df& b);  // any two opposite corners
  PDBox(float a, float b, float c);                            // extents, centred at the origin
  bool within(const core::vector3df& p) const override;
  core::vector3df generate(PSRandom& random) const override;
  void transform(const core::CMatrix4<float>& m) override;
  float size() const override { return SizeSum; }
  int getType() const override { return EDT_BOX; }
  PDomain* copy() const override { return new PDBox(*this); }

  core::vector3df Corner;     // minimum corner (until a rotating transform)
  core::vector3df FarCorner;  // maximum corner
  core::vector3df SizeVector;
  float SizeSum;  // set at construction only
  float Extents[3];
  core::vector3df Axis[3];
};

// The fields a cylinder and a cone share; the basis (u, v) is perpendicular to the axis.
struct SRoundShape {
  void set(const core::vector3df& base, const core::vector3df& axis, float r0, float r1);
  void setBasis();

  core::vector3df Base;  // the cone's apex
  core::vector3df Axis;
  core::vector3df U;
  core::vector3df V;
  float Outer;
  float Inner;
  float Outer2;
  float Inner2;
  float Thickness;
  float InverseAxis2;  // 1 / |axis|^2, or 0 for a zero axis
  float Size;
};

class PDCylinder : public PDomain {
 public:
  PDCylinder(const core::vector3df& base, const core::vector3df& top, float r0, float r1);
  PDCylinder(float height, float radius);  // along y, centred at the origin
  bool within(const core::vector3df& p) const override;
  core::vector3df generate(PSRandom& random) const override;
  void transform(const core::CMatrix4<float>& m) override;
  float size() const override { return Shape.Size; }
  int getType() const override { return EDT_CYLINDER; }
  PDomain* copy() const override { return new PDCylinder(*this); }

  SRoundShape Shape;
  float Height;  // from the height-and-radius constructor; 0 otherwise
  bool Thin;
};

class PDCone : public PDomain {
 public:
  PDCone(const core::vector3df& apex, const core::vector3df& baseCentre, float r0, float r1);
  bool within(const core::vector3df& p) const override;
  core::vector3df generate(PSRandom& random) const override;
  void transform(const core::CMatrix4<float>&) override {}  // a cone stays where it is
  float size() const override { return Shape.Size; }
  int getType() const override { return EDT_CONE; }
  PDomain* copy() const override { return new PDCone(*this); }

  SRoundShape Shape;
  bool Thin;
};

class PDSphere : public PDomain {
 public:
  PDSphere(const core::vector3df& centre, float r0, float r1);
  bool within(const core::vector3df& p) const override;
  core::vector3df generate(PSRandom& random) const override;
  void transform(const core::CMatrix4<float>& m) override { Centre = m.getTranslation(); }
  float size() const override { return Size; }
  int getType() const override { return EDT_SPHERE; }
  PDomain* copy() const override { return new PDSphere(*this); }

  core::vector3df Centre;
  float Outer;
  float Inner;
  float Outer2;
  float Inner2;
  float Thickness;
  float Size;
  bool Thin;
};

// A normal distribution around a centre; within is a random test on the density drawn
// from the C library's lrand48, not from the system's generator.
class PDBlob : public PDomain {
 public:
  PDBlob(const core::vector3df& centre, float sigma);
  bool within(const core::vector3df& p) const override;
  core::vector3df generate(PSRandom& random) const override;
  void transform(const core::CMatrix4<float>& m) override { Centre = m.getTranslation(); }
  float size() const override { return 1.0f; }
  int getType() const override { return EDT_BLOB; }
  PDomain* copy() const override { return new PDBlob(*this); }

  core::vector3df Centre;
  float Sigma;
  float ExponentFactor;  // -0.5 k^2
  float PeakFactor;      // 0.3989423 k, with k = 1 / (sigma + 1e-12)
};

}  // namespace ps
}  // namespace strova
