/*
 * Turns the bytes of a level file into a TrackObject with its attributes, and writes single
 * attributes back in the same layout. ReadTrackObject drives the reading: it takes the fixed
 * fields in file order, then asks Attribute::Create for an object matching each kind byte and lets
 * that object read its own id and value. The helpers below assemble numbers byte by byte, so
 * reader and writer must change together. Once loaded, the typed getters go through at(), which
 * checks position and kind before a value is cast.
 */
#include "game/objects/TrackObject.h"

#include <cmath>
#include <cstring>

#include "io/IReadFile.h"
#include "io/IWriteFile.h"

namespace {

// Each destination is zeroed first: a read past the end leaves it zero.
template <class T>
T readValue(strova::io::IReadFile* file) {
  // T can be at most four bytes wide, because the value is gathered in a 32-bit word. The bytes 2A
  // 01 00 00 give 0x12A, so an int32_t of 298.
  unsigned char bytes[sizeof(T)] = {};
  file->read(bytes, sizeof(T));
  uint32_t word = 0;
  for (unsigned i = 0; i < sizeof(T); ++i) word |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  T value;
  std::memcpy(&value, &word, sizeof(T));
  return value;
}

template <class T>
void writeValue(strova::io::IWriteFile* file, T value) {
  // The word starts at zero because a one-byte T fills just part of it.
  uint32_t word = 0;
  std::memcpy(&word, &value, sizeof(T));
  unsigned char bytes[sizeof(T)];
  for (unsigned i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(word >> (8 * i));
  file->write(bytes, sizeof(T));
}

// A length byte and that many bytes; a zero byte inside ends the text.
strova::core::stringc readText(strova::io::IReadFile* file) {
  // The file position moves past the whole stated length even when the text ends earlier: length 5
  // with "ab", a zero and "cd" gives "ab", and the next field still starts after the "d". A length
  // byte reaches 255 at most, so the buffer of 256 holds it.
  const uint8_t length = readValue<uint8_t>(file);
  char bytes[256] = {};
  if (length) file->read(bytes, length);
  return strova::core::stringc(bytes, strnlen(bytes, length));
}

strova::core::vector3df readVector(strova::io::IReadFile* file) {
  // Three separate statements fix the order of the reads. As constructor arguments they could be
  // evaluated in any order, and the axes could be swapped.
  const float x = readValue<float>(file);
  const float y = readValue<float>(file);
  const float z = readValue<float>(file);
  return strova::core::vector3df(x, y, z);
}

}  // namespace

// The caller owns the new attribute and must still call read on it, since it starts with id and
// value zero, false or empty.
Attribute* Attribute::Create(uint8_t kind) {
  switch (kind) {
    case ATTRIBUTE_INT: return new AttributeInt();
    case ATTRIBUTE_FLOAT: return new AttributeFloat();
    case ATTRIBUTE_STRING: return new AttributeString();
    case ATTRIBUTE_BOOL: return new AttributeBool();
    default: return nullptr;
  }
}

void AttributeInt::write(strova::io::IWriteFile* file) {
  writeValue(file, m_id);
  writeValue(file, m_value);
}
void AttributeInt::read(strova::io::IReadFile* file) {
  m_id = readValue<uint8_t>(file);
  m_value = readValue<int32_t>(file);
}

void AttributeFloat::write(strova::io::IWriteFile* file) {
  writeValue(file, m_id);
  writeValue(file, m_value);
}
void AttributeFloat::read(strova::io::IReadFile* file) {
  m_id = readValue<uint8_t>(file);
  m_value = readValue<float>(file);
}

void AttributeString::write(strova::io::IWriteFile* file) {
  writeValue(file, m_id);
  // The length has to fit one byte, so a text of 300 characters is stored as its first 255.
  const uint8_t length = static_cast<uint8_t>(m_value.size() > 255 ? 255 : m_value.size());
  writeValue(file, length);
  if (length) file->write(m_value.data(), length);
}
void AttributeString::read(strova::io::IReadFile* file) {
  m_id = readValue<uint8_t>(file);
  m_value = readText(file);
}

void AttributeBool::write(strova::io::IWriteFile* file) {
  writeValue(file, m_id);
  writeValue(file, static_cast<uint8_t>(m_value ? 1 : 0));
}
void AttributeBool::read(strova::io::IReadFile* file) {
  m_id = readValue<uint8_t>(file);
  // Any nonzero byte counts as true, and write stores it as 1, so a 7 in the file does not survive
  // a round trip.
  m_value = readValue<uint8_t>(file) != 0;
}

// The list holds plain pointers, so whatever is put into it must come from new and belong to this
// object alone.
TrackObject::~TrackObject() {
  for (Attribute* attribute : m_attributes) delete attribute;
}

const Attribute* TrackObject::at(int position, eAttributeKind kind) const {
  if (position < 0 || position >= static_cast<int>(m_attributes.size())) return nullptr;
  const Attribute* attribute = m_attributes[position];
  // The kind check is what permits the static_cast in the getters; without it a float could be
  // read through an AttributeInt.
  return attribute->kind() == kind ? attribute : nullptr;
}

int TrackObject::GetInt(int position) const {
  const Attribute* attribute = at(position, ATTRIBUTE_INT);
  return attribute ? static_cast<const AttributeInt*>(attribute)->m_value : 0;
}

float TrackObject::GetFloat(int position) const {
  const Attribute* attribute = at(position, ATTRIBUTE_FLOAT);
  return attribute ? static_cast<const AttributeFloat*>(attribute)->m_value : 0.0f;
}

bool TrackObject::GetBool(int position) const {
  const Attribute* attribute = at(position, ATTRIBUTE_BOOL);
  return attribute && static_cast<const AttributeBool*>(attribute)->m_value;
}

// The pointer leads into the attribute's own string, so it lasts until that string changes or the
// object is deleted. Null means no such text, which differs from an empty one.
const char* TrackObject::GetString(int position) const {
  const Attribute* attribute = at(position, ATTRIBUTE_STRING);
  return attribute ? static_cast<const AttributeString*>(attribute)->m_value.c_str() : nullptr;
}

strova::core::quaternion EulerDegreesToQuaternion(const strova::core::vector3df& degrees) {
  const float pi = 3.1415927f;
  // Quaternions use half the angle, hence the factor 0.5. For (0, 0, 90) c is about 0.785, sy and
  // cy are about 0.707, and the result is about (0, 0, 0.707, 0.707).
  const float a = degrees.X * pi / 180.0f * 0.5f;
  const float b = degrees.Y * pi / 180.0f * 0.5f;
  const float c = degrees.Z * pi / 180.0f * 0.5f;
  const double sr = std::sin(static_cast<double>(a)), cr = std::cos(static_cast<double>(a));
  const double sp = std::sin(static_cast<double>(b)), cp = std::cos(static_cast<double>(b));
  const double sy = std::sin(static_cast<double>(c)), cy = std::cos(static_cast<double>(c));
  strova::core::quaternion q(static_cast<float>(sr * cp * cy - cr * sp * sy),
                             static_cast<float>(cr * sp * cy + sr * cp * sy),
                             static_cast<float>(cr * cp * sy - sr * sp * cy),
                             static_cast<float>(cr * cp * cy + sr * sp * sy));
  const float length2 = q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W;
  // For finite angles the squared length differs from 1 by rounding alone, so the division never
  // meets a zero length.
  if (length2 != 1.0f) {
    const float length = std::sqrt(length2);
    q = strova::core::quaternion(q.X / length, q.Y / length, q.Z / length, q.W / length);
  }
  return q;
}

// The caller owns the returned object. The order of the reads below is the file format, so no read
// can be moved or skipped without shifting every later field.
TrackObject* ReadTrackObject(strova::io::IReadFile* file, eTrackObjectRead* status) {
  *status = TRACK_OBJECT_READ;
  TrackObject* object = new TrackObject();
  object->m_type = readValue<uint8_t>(file);
  object->m_name = readText(file);
  object->m_position = readVector(file);
  object->m_rotation = readVector(file);
  object->m_scale = readVector(file);
  object->m_orientation = EulerDegreesToQuaternion(object->m_rotation);
  const uint8_t count = readValue<uint8_t>(file);
  for (unsigned i = 0; i < count; ++i) {
    Attribute* attribute = Attribute::Create(readValue<uint8_t>(file));
    if (!attribute) {
      *status = TRACK_OBJECT_BAD_KIND;
      // Deleting the object also frees the attributes already read, since each was added to its
      // list straight after its read.
      delete object;
      return nullptr;
    }
    attribute->read(file);
    object->m_attributes.push_back(attribute);
  }
  return object;
}
