// One record of a track's level object file: a gameplay object's type, name, placement and
// its attribute list. The object types address attributes by their position in the list,
// never by the id byte, which is stored and written back untouched.
//
//   TrackObject* object = ReadTrackObject(file, &status);   // the level reader
//   int value = object->GetInt(2);                           // a type's role at position 2
//   delete object;                                           // frees its attributes
//
// The file is little-endian and read field by field; every destination is zeroed before its
// read, so bytes missing at the end of a short file read as zeros.
#pragma once

#include <cstdint>
#include <vector>

#include "core/quaternion.h"
#include "core/SAllocator.h"
#include "core/vector3d.h"

namespace strova {
namespace io {
class IReadFile;
class IWriteFile;
}  // namespace io
}  // namespace strova

enum eAttributeKind : uint8_t { ATTRIBUTE_INT = 0, ATTRIBUTE_FLOAT = 1, ATTRIBUTE_STRING = 2, ATTRIBUTE_BOOL = 3 };

class Attribute {
 public:
  explicit Attribute(eAttributeKind kind) : m_kind(kind) {}
  virtual ~Attribute() {}
  // The kind byte is the caller's: write and read cover the id and the value.
  virtual void write(strova::io::IWriteFile* file) = 0;
  virtual void read(strova::io::IReadFile* file) = 0;
  eAttributeKind kind() const { return m_kind; }
  // An attribute of the kind, or null for a kind without a layout.
  static Attribute* Create(uint8_t kind);

  uint8_t m_id = 0;

 private:
  eAttributeKind m_kind;
};

class AttributeInt : public Attribute {
 public:
  AttributeInt() : Attribute(ATTRIBUTE_INT) {}
  void write(strova::io::IWriteFile* file) override;
  void read(strova::io::IReadFile* file) override;
  int32_t m_value = 0;
};

class AttributeFloat : public Attribute {
 public:
  AttributeFloat() : Attribute(ATTRIBUTE_FLOAT) {}
  void write(strova::io::IWriteFile* file) override;
  void read(strova::io::IReadFile* file) override;
  float m_value = 0;
};

class AttributeString : public Attribute {
 public:
  AttributeString() : Attribute(ATTRIBUTE_STRING) {}
  void write(strova::io::IWriteFile* file) override;
  void read(strova::io::IReadFile* file) override;
  strova::core::stringc m_value;
};

class AttributeBool : public Attribute {
 public:
  AttributeBool() : Attribute(ATTRIBUTE_BOOL) {}
  void write(strova::io::IWriteFile* file) override;
  void read(strova::io::IReadFile* file) override;
  bool m_value = false;
};

class TrackObject {
 public:
  TrackObject() {}
  ~TrackObject();
  TrackObject(const TrackObject&) = delete;
  TrackObject& operator=(const TrackObject&) = delete;

  // The attribute at a position when it is of the kind asked; position out of range or a
  // kind that differs answers 0, false or null.
  int GetInt(int position) const;
  float GetFloat(int position) const;
  bool GetBool(int position) const;
  const char* GetString(int position) const;

  uint8_t m_type = 0;
  strova::core::stringc m_name;
  std::vector<Attribute*> m_attributes;  // owned, in file order
  strova::core::vector3df m_position;
  strova::core::vector3df m_rotation;  // degrees about x, y, z
  strova::core::vector3df m_scale;
  strova::core::quaternion m_orientation;

 private:
  const Attribute* at(int position, eAttributeKind kind) const;
};

// The orientation of Euler angles in degrees: float half angles, double sines and cosines,
// normalised unless the squared length is exactly 1.
strova::core::quaternion EulerDegreesToQuaternion(const strova::core::vector3df& degrees);

enum eTrackObjectRead { TRACK_OBJECT_READ, TRACK_OBJECT_BAD_KIND };

// One record from the file's position, or null when an attribute kind has no layout (the
// rest of the file cannot be parsed past it; status says so).
TrackObject* ReadTrackObject(strova::io::IReadFile* file, eTrackObjectRead* status);
