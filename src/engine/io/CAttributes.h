// The attribute set: a tree of groups, each with a list of attributes in insertion order.
// Every attribute operation works on the current group only; a lookup by name finds the
// first attribute (or child group) of that name through an index kept beside each list,
// so filling or reading a group of n names costs about n, not n squared.
#pragma once

#include <string_view>
#include <unordered_map>

#include "io/IAttribute.h"
#include "io/IAttributes.h"

namespace strova {
namespace video {
class IVideoDriver;
}

namespace io {

class CAttributes : public IAttributes {
 public:
  // The driver (may be null) is held by one reference and given to texture and light
  // attributes, which name and find textures through it.
  explicit CAttributes(video::IVideoDriver* driver = nullptr);
  ~CAttributes() override;

  // General operations, on the current group.
  unsigned getAttributeCount() const override;
  const char* getAttributeName(int index) override;
  E_ATTRIBUTE_VALUE_TYPE getAttributeType(const char* attributeName) override;
  E_ATTRIBUTE_VALUE_TYPE getAttributeType(int index) override;
  const wchar_t* getAttributeTypeString(const char* attributeName) override;
  const wchar_t* getAttributeTypeString(int index) override;
  bool existsAttribute(const char* attributeName) override;
  int findAttribute(const char* attributeName) override;
  // Removes every attribute and group of the whole set; the root becomes current.
  void clear() override;
  // Enters the child group of that name, creating it when missing.
  void push(const char* groupName) override;
  // The group named groupName followed by the decimal number.
  void push(const char* groupName, int number) override;
  // The group named "group" followed by the decimal number.
  void push(int number) override;
  void pop() override;
  unsigned getGroupsCount() const override;
  void setGroup(unsigned index) override;
  const core::stringc& getGroupName() const override;

  // Int.
  void addInt(const char* attributeName, int value, bool creationFlag) override;
  void addStringAsInt(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, int value) override;
  int getInt(const char* attributeName) override;
  int getInt(int index) override;
  void setAttribute(int index, int value) override;

  // Float.
  void addFloat(const char* attributeName, float value, bool creationFlag) override;
  void addStringAsFloat(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, float value) override;
  float getFloat(const char* attributeName) override;
  float getFloat(int index) override;
  void setAttribute(int index, float value) override;

  // Narrow string. setAttribute with a null text removes the first attribute of the name.
  void addString(const char* attributeName, const char* value, bool creationFlag) override;
  void setAttribute(const char* attributeName, const char* value) override;
  core::stringc getString(const char* attributeName) override;
  // Copies the text with its zero into target, cut to targetSize characters.
  void getString(const char* attributeName, char* target, int targetSize) override;
  core::stringc getString(int index) override;
  void setAttribute(int index, const char* value) override;

  // Wide string.
  void addString(const char* attributeName, const wchar_t* value, bool creationFlag) override;
  void setAttribute(const char* attributeName, const wchar_t* value) override;
  core::stringw getStringW(const char* attributeName) override;
  void getStringW(const char* attributeName, wchar_t* target, int targetSize) override;
  core::stringw getStringW(int index) override;
  void setAttribute(int index, const wchar_t* value) override;

  // Binary data, held as hex text.
  void addBinary(const char* attributeName, void* data, int dataSizeInBytes, bool creationFlag) override;
  void addStringAsBinary(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, void* data, int dataSizeInBytes) override;
  void getBinaryData(const char* attributeName, void* outData, int maxSizeInBytes) override;
  void getBinaryData(int index, void* outData, int maxSizeInBytes) override;
  void setAttribute(int index, void* data, int dataSizeInBytes) override;

  // Wide string array.
  void addArray(const char* attributeName, core::vector<core::stringw> value, bool creationFlag) override;
  void setAttribute(const char* attributeName, core::vector<core::stringw> value) override;
  core::vector<core::stringw> getArray(const char* attributeName) override;
  core::vector<core::stringw> getArray(int index) override;
  void setAttribute(int index, core::vector<core::stringw> value) override;

  // Bool.
  void addBool(const char* attributeName, bool value, bool creationFlag) override;
  void addStringAsBool(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, bool value) override;
  bool getBool(const char* attributeName) override;
  bool getBool(int index) override;
  void setAttribute(int index, bool value) override;

  // Enumeration: a value text and a null-terminated array of literal texts.
  void addEnum(const char* attributeName, const char* enumValue, const char* const* enumerationLiterals, bool creationFlag) override;
  void addEnum(const char* attributeName, int enumValue, const char* const* enumerationLiterals, bool creationFlag) override;
  void setAttribute(const char* attributeName, const char* enumValue, const char* const* enumerationLiterals) override;
  const char* getEnum(const char* attributeName) override;
  // Index of the first literal equal (case-sensitively) to the value text; -1 for none.
  int getEnum(const char* attributeName, const char* const* enumerationLiteralsToUse) override;
  int getEnum(int index, const char* const* enumerationLiteralsToUse) override;
  const char* getEnum(int index) override;
  void getAttributeEnumerationLiteralsOfEnumeration(const char* attributeName, core::vector<core::stringc>& outLiterals) override;
  void getAttributeEnumerationLiteralsOfEnumeration(int index, core::vector<core::stringc>& outLiterals) override;
  void setAttribute(int index, const char* enumValue, const char* const* enumerationLiterals) override;

  // Colour.
  void addColor(const char* attributeName, video::SColor value, bool creationFlag) override;
  void addStringAsColor(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, video::SColor color) override;
  video::SColor getColor(const char* attributeName) override;
  video::SColor getColor(int index) override;
  void setAttribute(int index, video::SColor color) override;

  // Float colour.
  void addColorf(const char* attributeName, video::SColorf value, bool creationFlag) override;
  void addStringAsColorf(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, video::SColorf color) override;
  video::SColorf getColorf(const char* attributeName) override;
  video::SColorf getColorf(int index) override;
  void setAttribute(int index, video::SColorf color) override;

  // Int vectors.
  void addVector2di(const char* attributeName, const core::vector2d<int>& value, bool creationFlag) override;
  void addStringAsVector2di(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, const core::vector2d<int>& v) override;
  core::vector2d<int> getVector2di(const char* attributeName) override;
  core::vector2d<int> getVector2di(int index) override;
  void setAttribute(int index, const core::vector2d<int>& v) override;

  void addVector3di(const char* attributeName, const core::vector3d<int>& value, bool creationFlag) override;
  void addStringAsVector3di(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, const core::vector3d<int>& v) override;
  core::vector3d<int> getVector3di(const char* attributeName) override;
  core::vector3d<int> getVector3di(int index) override;
  void setAttribute(int index, const core::vector3d<int>& v) override;

  void addVector4di(const char* attributeName, const core::vector4d<int>& value, bool creationFlag) override;
  void addStringAsVector4di(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, const core::vector4d<int>& v) override;
  core::vector4d<int> getVector4di(const char* attributeName) override;
  core::vector4d<int> getVector4di(int index) override;
  void setAttribute(int index, const core::vector4d<int>& v) override;

  // Float vectors.
  void addVector2d(const char* attributeName, const core::vector2d<float>& value, bool creationFlag) override;
  void addStringAsVector2d(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, const core::vector2d<float>& v) override;
  core::vector2d<float> getVector2d(const char* attributeName) override;
  core::vector2d<float> getVector2d(int index) override;
  void setAttribute(int index, const core::vector2d<float>& v) override;

  void addVector3d(const char* attributeName, const core::vector3d<float>& value, bool creationFlag) override;
  void addStringAsVector3d(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, const core::vector3d<float>& v) override;
  core::vector3d<float> getVector3d(const char* attributeName) override;
  core::vector3d<float> getVector3d(int index) override;
  void setAttribute(int index, const core::vector3d<float>& v) override;

  void addVector4d(const char* attributeName, const core::vector4d<float>& value, bool creationFlag) override;
  void addStringAsVector4d(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, const core::vector4d<float>& v) override;
  core::vector4d<float> getVector4d(const char* attributeName) override;
  core::vector4d<float> getVector4d(int index) override;
  void setAttribute(int index, const core::vector4d<float>& v) override;

  // 2D position.
  void addPosition2d(const char* attributeName, core::position2d<int> value, bool creationFlag) override;
  void addStringAsPosition2d(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, core::position2d<int> v) override;
  core::position2d<int> getPosition2d(const char* attributeName) override;
  core::position2d<int> getPosition2d(int index) override;
  void setAttribute(int index, core::position2d<int> v) override;

  // Rectangle.
  void addRect(const char* attributeName, core::rect<int> value, bool creationFlag) override;
  void addStringAsRect(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, core::rect<int> v) override;
  core::rect<int> getRect(const char* attributeName) override;
  core::rect<int> getRect(int index) override;
  void setAttribute(int index, core::rect<int> v) override;

  // Matrix.
  void addMatrix(const char* attributeName, const core::CMatrix4<float>& v, bool creationFlag) override;
  void addStringAsMatrix(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, const core::CMatrix4<float>& v) override;
  core::CMatrix4<float> getMatrix(const char* attributeName) override;
  core::CMatrix4<float> getMatrix(int index) override;
  void setAttribute(int index, const core::CMatrix4<float>& v) override;

  // Quaternion.
  void addQuaternion(const char* attributeName, core::quaternion v, bool creationFlag) override;
  void addStringAsQuaternion(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, core::quaternion v) override;
  core::quaternion getQuaternion(const char* attributeName) override;
  core::quaternion getQuaternion(int index) override;
  void setAttribute(int index, core::quaternion v) override;

  // Axis-aligned box.
  void addBox3d(const char* attributeName, core::aabbox3d<float> v, bool creationFlag) override;
  void addStringAsBox3d(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, core::aabbox3d<float> v) override;
  core::aabbox3d<float> getBox3d(const char* attributeName) override;
  core::aabbox3d<float> getBox3d(int index) override;
  void setAttribute(int index, core::aabbox3d<float> v) override;

  // Plane.
  void addPlane3d(const char* attributeName, core::plane3d<float> v, bool creationFlag) override;
  void addStringAsPlane3d(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, core::plane3d<float> v) override;
  core::plane3d<float> getPlane3d(const char* attributeName) override;
  core::plane3d<float> getPlane3d(int index) override;
  void setAttribute(int index, core::plane3d<float> v) override;

  // Triangle.
  void addTriangle3d(const char* attributeName, core::triangle3d<float> v, bool creationFlag) override;
  void addStringAsTriangle3d(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, core::triangle3d<float> v) override;
  core::triangle3d<float> getTriangle3d(const char* attributeName) override;
  core::triangle3d<float> getTriangle3d(int index) override;
  void setAttribute(int index, core::triangle3d<float> v) override;

  // 2D line.
  void addLine2d(const char* attributeName, core::line2d<float> v, bool creationFlag) override;
  void addStringAsLine2d(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, core::line2d<float> v) override;
  core::line2d<float> getLine2d(const char* attributeName) override;
  core::line2d<float> getLine2d(int index) override;
  void setAttribute(int index, core::line2d<float> v) override;

  // 3D line.
  void addLine3d(const char* attributeName, core::line3d<float> v, bool creationFlag) override;
  void addStringAsLine3d(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, core::line3d<float> v) override;
  core::line3d<float> getLine3d(const char* attributeName) override;
  core::line3d<float> getLine3d(int index) override;
  void setAttribute(int index, core::line3d<float> v) override;

  // Texture reference, named in text as "path;name" through the video driver.
  void addTexture(const char* attributeName, boost::intrusive_ptr<video::ITexture> texture, bool creationFlag) override;
  void addStringAsTexture(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, boost::intrusive_ptr<video::ITexture> texture) override;
  boost::intrusive_ptr<video::ITexture> getTexture(const char* attributeName) override;
  boost::intrusive_ptr<video::ITexture> getTexture(int index) override;
  void setAttribute(int index, boost::intrusive_ptr<video::ITexture> texture) override;

  // Light reference.
  void addLight(const char* attributeName, boost::intrusive_ptr<video::CLight> light, bool creationFlag) override;
  void addStringAsLight(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, boost::intrusive_ptr<video::CLight> light) override;
  boost::intrusive_ptr<video::CLight> getLight(const char* attributeName) override;
  boost::intrusive_ptr<video::CLight> getLight(int index) override;
  void setAttribute(int index, boost::intrusive_ptr<video::CLight> light) override;

  // Raw pointer, not owned.
  void addUserPointer(const char* attributeName, void* userPointer, bool creationFlag) override;
  void addStringAsUserPointer(const char* attributeName, const wchar_t* text, bool creationFlag) override;
  void setAttribute(const char* attributeName, void* userPointer) override;
  void* getUserPointer(const char* attributeName) override;
  void* getUserPointer(int index) override;
  void setAttribute(int index, void* userPointer) override;

  // One group: its name, attributes, child groups and parent (null for the root).
  struct SContext : public IReferenceCounted {
    SContext(const char* name, SContext* parent);
    ~SContext() override;
    // The first child of that name, created when missing and create is set.
    SContext* getContext(const char* name, bool create);
    SContext* hasContext(const char* name) { return getContext(name, false); }
    // Drops every child group, then every attribute; the lists keep their storage.
    void clear();
    // The list position of the first attribute of that name, or -1.
    int findAttribute(std::string_view name) const;
    // Appends an attribute (the list's reference) and indexes it where its name is new.
    void addAttribute(IAttribute* attribute);
    // Takes the attribute at index out of the list and hands back its reference.
    IAttribute* takeAttribute(size_t index);

    core::stringc Name;
    core::vector<IAttribute*> Attributes;
    core::vector<SContext*> Children;
    SContext* Parent;

   private:
    // Name -> list position of the first attribute / child of that name. The keys view the
    // names held by the attributes and children themselves, which outlive their entries.
    std::unordered_map<std::string_view, size_t> AttributeIndex;
    std::unordered_map<std::string_view, size_t> ChildIndex;
  };

  // The first attribute of that name in the current group, or null.
  IAttribute* getAttributeP(const char* attributeName) const;
  IAttribute* getAttributeP(int index) const;

 private:
  IAttribute* append(IAttribute* attribute, bool creationFlag);
  // Hands the value to setter on the first attribute of the name; where there is none,
  // appends a new TAttribute holding the value, without creation flag.
  template <class TAttribute, class T>
  void setOrAppend(const char* attributeName, void (IAttribute::*setter)(T), T value);
  // Removes the first attribute of the name (null text given to a string setAttribute).
  void removeAttribute(const char* attributeName);

  SContext Root;
  SContext* Current;
  video::IVideoDriver* Driver;
};

}  // namespace io
}  // namespace strova
