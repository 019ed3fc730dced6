// Attribute sets: named, typed values in nested named groups, the way engine objects save
// and load their settings (serializeAttributes / deserializeAttributes), and the content of
// XML attribute files.
//
// Use: create a set (CAttributes), add values with the add... operations (or setAttribute,
// which converts into an existing attribute's own type and adds a missing one), enter and
// leave groups with push / pop, read values back by name or by index within the current
// group with the get... operations, which convert to the asked type.
//
// Names are narrow, compared byte for byte; they need not be unique and every lookup finds
// the first attribute of a name. A missing name or a bad index reads a fixed default.
//
// What it does NOT do: lock (a set belongs to one thread), check names, or report errors.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "core/CMatrix4.h"
#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "core/line2d.h"
#include "core/line3d.h"
#include "core/plane3d.h"
#include "core/position2d.h"
#include "core/quaternion.h"
#include "core/rect.h"
#include "core/triangle3d.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vector4d.h"
#include "io/EAttributes.h"
#include "video/CLight.h"
#include "video/ITexture.h"
#include "video/SColor.h"

namespace strova {
namespace io {

// The current group is state shared by all holders of the set: names and indices are resolved
// inside it, so code that pushes a group must pop it before handing the set on, or the next reader
// looks in the wrong place. Values come in families of add, setAttribute and get operations.
// setAttribute is one large overload set, so the C++ type of the argument picks the value kind,
// and a cast at the call can change what is stored.
class IAttributes : public IReferenceCounted {
 public:
  IAttributes() : IReferenceCounted(1) {}

  // General operations, on the current group.
  virtual unsigned getAttributeCount() const = 0;
  // Valid indices run from 0 to getAttributeCount() - 1. The count is unsigned, so for an empty
  // group that subtraction wraps to a huge number; loop with index < count instead.
  virtual const char* getAttributeName(int index) = 0;
  virtual E_ATTRIBUTE_VALUE_TYPE getAttributeType(const char* attributeName) = 0;
  // A literal 0 is an int and picks the index overload, here and in the getters; a null const
  // char* variable picks the name overload.
  virtual E_ATTRIBUTE_VALUE_TYPE getAttributeType(int index) = 0;
  virtual const wchar_t* getAttributeTypeString(const char* attributeName) = 0;
  virtual const wchar_t* getAttributeTypeString(int index) = 0;
  // The getters do not report a missing attribute, they just return a default, so ask here first
  // when a stored default and an absent value must be told apart.
  virtual bool existsAttribute(const char* attributeName) = 0;
  // The index is meant for the index overloads and belongs to the current group. Look it up again
  // after push, pop, setGroup or a removal, since the same number can then mean another attribute.
  virtual int findAttribute(const char* attributeName) = 0;
  // Removes every attribute and group of the whole set; the root becomes current.
  virtual void clear() = 0;
  // Enters the child group of that name, creating it when missing.
  virtual void push(const char* groupName) = 0;
  // The group named groupName followed by the decimal number.
  virtual void push(const char* groupName, int number) = 0;
  // The group named "group" followed by the decimal number.
  virtual void push(int number) = 0;
  // Pairs with push: after push("a") and push("b") two pops lead back to the starting group. A
  // function that returns early between the two leaves later callers in the wrong group.
  virtual void pop() = 0;
  virtual unsigned getGroupsCount() const = 0;
  // The index is unsigned, so a -1 passed by mistake arrives as a huge number and not as a
  // negative one.
  virtual void setGroup(unsigned index) = 0;
  // Returns a reference and not a copy, so copy the name if it is needed after clear, which
  // removes the groups. Numbered names are plain concatenations: push(3) gives "group3", while
  // push("lod", 12) and push("lod1", 2) both give "lod12" and enter the same child.
  virtual const core::stringc& getGroupName() const = 0;

  // Int.
  virtual void addInt(const char* attributeName, int value, bool creationFlag) = 0;
  // Makes an attribute of the int kind from text, where addString would make a string attribute of
  // the same text. The kind matters later, because setAttribute converts into the existing kind
  // and does not replace it.
  virtual void addStringAsInt(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  // Changes the first attribute of the name, while addInt can put a second one behind it that
  // lookups by name never reach. There is no creation flag here, so use addInt when the flag has
  // to be set.
  virtual void setAttribute(const char* attributeName, int value) = 0;
  // A kind with no int form answers 0 from IAttribute::getInt, just like a stored 0;
  // getAttributeType tells the two apart.
  virtual int getInt(const char* attributeName) = 0;
  virtual int getInt(int index) = 0;
  // An index carries no name, so unlike the overload above this one can only change an attribute
  // that exists.
  virtual void setAttribute(int index, int value) = 0;

  // Float.
  virtual void addFloat(const char* attributeName, float value, bool creationFlag) = 0;
  virtual void addStringAsFloat(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  // Write 1.0f and not 1.0: a double converts equally well to int, float and bool, so the call is
  // ambiguous and does not compile. An unsigned value has the same problem and needs a cast.
  virtual void setAttribute(const char* attributeName, float value) = 0;
  virtual float getFloat(const char* attributeName) = 0;
  virtual float getFloat(int index) = 0;
  virtual void setAttribute(int index, float value) = 0;

  // Narrow string. setAttribute with a null text removes the first attribute of the name.
  virtual void addString(const char* attributeName, const char* value, bool creationFlag) = 0;
  // Removal takes one attribute only, so with two of the same name the second becomes visible to
  // lookups. A bare nullptr matches several pointer overloads and does not compile; pass a null of
  // type const char*.
  virtual void setAttribute(const char* attributeName, const char* value) = 0;
  // Wide text loses everything above the low 8 bits on this path: the character 0x0141 comes back
  // as 0x41, "A". Use getStringW for text beyond 8 bits.
  virtual core::stringc getString(const char* attributeName) = 0;
  // Copies the text with its zero into target, cut to targetSize characters.
  virtual void getString(const char* attributeName, char* target, int targetSize) = 0;
  virtual core::stringc getString(int index) = 0;
  virtual void setAttribute(int index, const char* value) = 0;

  // Wide string.
  virtual void addString(const char* attributeName, const wchar_t* value, bool creationFlag) = 0;
  // L"..." literals come here and plain ones go to the const char* overload. Both win over the
  // bool overload because an array turning into its own pointer type counts as an exact match.
  virtual void setAttribute(const char* attributeName, const wchar_t* value) = 0;
  // Narrow bytes are widened as signed values, so 0xE9 becomes a wide character whose upper bits
  // are set, not 0x00E9. Narrowing it again restores 0xE9.
  virtual core::stringw getStringW(const char* attributeName) = 0;
  // targetSize counts characters and includes the zero, so a wchar_t[64] buffer passes 64 and not
  // its sizeof, which would allow writes past the end.
  virtual void getStringW(const char* attributeName, wchar_t* target, int targetSize) = 0;
  virtual core::stringw getStringW(int index) = 0;
  virtual void setAttribute(int index, const wchar_t* value) = 0;

  // Binary data, held as hex text.
  virtual void addBinary(const char* attributeName, void* data, int dataSizeInBytes, bool creationFlag) = 0;
  // Hex text spends two characters on each byte, so 16 bytes of data take 32 digits.
  virtual void addStringAsBinary(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  // The byte count is what separates this overload from the user pointer one: without it the same
  // call stores the address and not the bytes.
  virtual void setAttribute(const char* attributeName, void* data, int dataSizeInBytes) = 0;
  // Nothing returned tells how many bytes were written, and a kind without binary form leaves
  // outData untouched, so clear the buffer first and keep the expected size elsewhere.
  virtual void getBinaryData(const char* attributeName, void* outData, int maxSizeInBytes) = 0;
  virtual void getBinaryData(int index, void* outData, int maxSizeInBytes) = 0;
  virtual void setAttribute(int index, void* data, int dataSizeInBytes) = 0;

  // Wide string array.
  virtual void addArray(const char* attributeName, core::vector<core::stringw> value, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, core::vector<core::stringw> value) = 0;
  // Returns the vector by value; changes to it reach the set only through another setAttribute
  // call.
  virtual core::vector<core::stringw> getArray(const char* attributeName) = 0;
  virtual core::vector<core::stringw> getArray(int index) = 0;
  virtual void setAttribute(int index, core::vector<core::stringw> value) = 0;

  // Bool.
  virtual void addBool(const char* attributeName, bool value, bool creationFlag) = 0;
  virtual void addStringAsBool(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  // Beware of pointers to const objects: they cannot become void*, but they do convert to bool, so
  // passing one lands here and stores true.
  virtual void setAttribute(const char* attributeName, bool value) = 0;
  virtual bool getBool(const char* attributeName) = 0;
  virtual bool getBool(int index) = 0;
  virtual void setAttribute(int index, bool value) = 0;

  // Enumeration: a value text and a null-terminated array of literal texts.
  virtual void addEnum(const char* attributeName, const char* enumValue,
                       const char* const* enumerationLiterals, bool creationFlag) = 0;
  // Takes a position in the literals and not a text: with {"none", "linear", nullptr} the value 1
  // stands for "linear", and only 0 and 1 name a literal.
  virtual void addEnum(const char* attributeName, int enumValue, const char* const* enumerationLiterals,
                       bool creationFlag) = 0;
  // The literals array must end with a null pointer, as that is the only mark of its length.
  virtual void setAttribute(const char* attributeName, const char* enumValue,
                            const char* const* enumerationLiterals) = 0;
  // The base attribute answers null for kinds that are not enumerations, so test the pointer
  // before comparing or printing it.
  virtual const char* getEnum(const char* attributeName) = 0;
  // Index of the first literal equal (case-sensitively) to the value text; -1 for none.
  virtual int getEnum(const char* attributeName, const char* const* enumerationLiteralsToUse) = 0;
  // Test for -1 before casting the result to an enum type; a text saved with other literals or
  // another letter case gives it.
  virtual int getEnum(int index, const char* const* enumerationLiteralsToUse) = 0;
  virtual const char* getEnum(int index) = 0;
  // The result is a vector of strings, not the pointer array the other enum operations take. To
  // pass it on, build an array of c_str() pointers with a null at the end and keep the vector
  // alive meanwhile.
  virtual void getAttributeEnumerationLiteralsOfEnumeration(const char* attributeName,
                                                            core::vector<core::stringc>& outLiterals) = 0;
  virtual void getAttributeEnumerationLiteralsOfEnumeration(int index,
                                                            core::vector<core::stringc>& outLiterals) = 0;
  virtual void setAttribute(int index, const char* enumValue, const char* const* enumerationLiterals) = 0;

  // Colour.
  virtual void addColor(const char* attributeName, video::SColor value, bool creationFlag) = 0;
  virtual void addStringAsColor(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, video::SColor color) = 0;
  // Kinds without a colour form read as opaque white, 0xffffffff, which looks like a real colour.
  virtual video::SColor getColor(const char* attributeName) = 0;
  virtual video::SColor getColor(int index) = 0;
  virtual void setAttribute(int index, video::SColor color) = 0;

  // Float colour.
  virtual void addColorf(const char* attributeName, video::SColorf value, bool creationFlag) = 0;
  virtual void addStringAsColorf(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  // SColor and SColorf are separate overloads, but the attribute already stored under the name
  // decides which form is kept.
  virtual void setAttribute(const char* attributeName, video::SColorf color) = 0;
  virtual video::SColorf getColorf(const char* attributeName) = 0;
  virtual video::SColorf getColorf(int index) = 0;
  virtual void setAttribute(int index, video::SColorf color) = 0;

  // Int vectors.
  virtual void addVector2di(const char* attributeName, const core::vector2d<int>& value, bool creationFlag) = 0;
  virtual void addStringAsVector2di(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  // Int and float vectors differ only in the template argument, so the element type of the
  // variable passed selects the kind that is added for a new name.
  virtual void setAttribute(const char* attributeName, const core::vector2d<int>& v) = 0;
  virtual core::vector2d<int> getVector2di(const char* attributeName) = 0;
  virtual core::vector2d<int> getVector2di(int index) = 0;
  virtual void setAttribute(int index, const core::vector2d<int>& v) = 0;

  virtual void addVector3di(const char* attributeName, const core::vector3d<int>& value, bool creationFlag) = 0;
  virtual void addStringAsVector3di(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, const core::vector3d<int>& v) = 0;
  virtual core::vector3d<int> getVector3di(const char* attributeName) = 0;
  virtual core::vector3d<int> getVector3di(int index) = 0;
  virtual void setAttribute(int index, const core::vector3d<int>& v) = 0;

  virtual void addVector4di(const char* attributeName, const core::vector4d<int>& value, bool creationFlag) = 0;
  virtual void addStringAsVector4di(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, const core::vector4d<int>& v) = 0;
  virtual core::vector4d<int> getVector4di(const char* attributeName) = 0;
  virtual core::vector4d<int> getVector4di(int index) = 0;
  virtual void setAttribute(int index, const core::vector4d<int>& v) = 0;

  // Float vectors.
  virtual void addVector2d(const char* attributeName, const core::vector2d<float>& value, bool creationFlag) = 0;
  virtual void addStringAsVector2d(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, const core::vector2d<float>& v) = 0;
  // Asking an attribute for a vector of another size or element type goes through that attribute's
  // own conversion; where it has none, a default-constructed vector comes back.
  virtual core::vector2d<float> getVector2d(const char* attributeName) = 0;
  virtual core::vector2d<float> getVector2d(int index) = 0;
  virtual void setAttribute(int index, const core::vector2d<float>& v) = 0;

  virtual void addVector3d(const char* attributeName, const core::vector3d<float>& value, bool creationFlag) = 0;
  virtual void addStringAsVector3d(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, const core::vector3d<float>& v) = 0;
  virtual core::vector3d<float> getVector3d(const char* attributeName) = 0;
  virtual core::vector3d<float> getVector3d(int index) = 0;
  virtual void setAttribute(int index, const core::vector3d<float>& v) = 0;

  virtual void addVector4d(const char* attributeName, const core::vector4d<float>& value, bool creationFlag) = 0;
  virtual void addStringAsVector4d(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, const core::vector4d<float>& v) = 0;
  virtual core::vector4d<float> getVector4d(const char* attributeName) = 0;
  virtual core::vector4d<float> getVector4d(int index) = 0;
  virtual void setAttribute(int index, const core::vector4d<float>& v) = 0;

  // 2D position.
  virtual void addPosition2d(const char* attributeName, core::position2d<int> value, bool creationFlag) = 0;
  virtual void addStringAsPosition2d(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  // A position is a kind of its own beside vector2d<int>, with its own setter in IAttribute, so
  // keep the variable's type when the kind matters.
  virtual void setAttribute(const char* attributeName, core::position2d<int> v) = 0;
  virtual core::position2d<int> getPosition2d(const char* attributeName) = 0;
  virtual core::position2d<int> getPosition2d(int index) = 0;
  virtual void setAttribute(int index, core::position2d<int> v) = 0;

  // Rectangle.
  virtual void addRect(const char* attributeName, core::rect<int> value, bool creationFlag) = 0;
  virtual void addStringAsRect(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, core::rect<int> v) = 0;
  virtual core::rect<int> getRect(const char* attributeName) = 0;
  virtual core::rect<int> getRect(int index) = 0;
  virtual void setAttribute(int index, core::rect<int> v) = 0;

  // Matrix.
  virtual void addMatrix(const char* attributeName, const core::CMatrix4<float>& v, bool creationFlag) = 0;
  virtual void addStringAsMatrix(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, const core::CMatrix4<float>& v) = 0;
  // Returns all 16 floats by value; keep the result in a local when several elements are needed.
  virtual core::CMatrix4<float> getMatrix(const char* attributeName) = 0;
  virtual core::CMatrix4<float> getMatrix(int index) = 0;
  virtual void setAttribute(int index, const core::CMatrix4<float>& v) = 0;

  // Quaternion.
  virtual void addQuaternion(const char* attributeName, core::quaternion v, bool creationFlag) = 0;
  virtual void addStringAsQuaternion(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, core::quaternion v) = 0;
  virtual core::quaternion getQuaternion(const char* attributeName) = 0;
  virtual core::quaternion getQuaternion(int index) = 0;
  virtual void setAttribute(int index, core::quaternion v) = 0;

  // Axis-aligned box.
  virtual void addBox3d(const char* attributeName, core::aabbox3d<float> v, bool creationFlag) = 0;
  virtual void addStringAsBox3d(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, core::aabbox3d<float> v) = 0;
  // Kinds without a box form read as the box from (-1, -1, -1) to (1, 1, 1), which is not empty
  // and would enlarge a bounding volume it is merged into.
  virtual core::aabbox3d<float> getBox3d(const char* attributeName) = 0;
  virtual core::aabbox3d<float> getBox3d(int index) = 0;
  virtual void setAttribute(int index, core::aabbox3d<float> v) = 0;

  // Plane.
  virtual void addPlane3d(const char* attributeName, core::plane3d<float> v, bool creationFlag) = 0;
  virtual void addStringAsPlane3d(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, core::plane3d<float> v) = 0;
  // Kinds without a plane form read as a plane with normal (0, 1, 0).
  virtual core::plane3d<float> getPlane3d(const char* attributeName) = 0;
  virtual core::plane3d<float> getPlane3d(int index) = 0;
  virtual void setAttribute(int index, core::plane3d<float> v) = 0;

  // Triangle.
  virtual void addTriangle3d(const char* attributeName, core::triangle3d<float> v, bool creationFlag) = 0;
  virtual void addStringAsTriangle3d(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, core::triangle3d<float> v) = 0;
  virtual core::triangle3d<float> getTriangle3d(const char* attributeName) = 0;
  virtual core::triangle3d<float> getTriangle3d(int index) = 0;
  virtual void setAttribute(int index, core::triangle3d<float> v) = 0;

  // 2D line.
  virtual void addLine2d(const char* attributeName, core::line2d<float> v, bool creationFlag) = 0;
  virtual void addStringAsLine2d(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, core::line2d<float> v) = 0;
  // The fallback of the base attribute is the line from (0, 0) to (1, 1), not one of zero length.
  virtual core::line2d<float> getLine2d(const char* attributeName) = 0;
  virtual core::line2d<float> getLine2d(int index) = 0;
  virtual void setAttribute(int index, core::line2d<float> v) = 0;

  // 3D line.
  virtual void addLine3d(const char* attributeName, core::line3d<float> v, bool creationFlag) = 0;
  virtual void addStringAsLine3d(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  virtual void setAttribute(const char* attributeName, core::line3d<float> v) = 0;
  // As in 2D, the fallback has a length: it runs from (0, 0, 0) to (1, 1, 1).
  virtual core::line3d<float> getLine3d(const char* attributeName) = 0;
  virtual core::line3d<float> getLine3d(int index) = 0;
  virtual void setAttribute(int index, core::line3d<float> v) = 0;

  // Texture reference, named in text as "path;name" through the video driver.
  virtual void addTexture(const char* attributeName, boost::intrusive_ptr<video::ITexture> texture,
                          bool creationFlag) = 0;
  // Resolving the text takes the video driver, unlike the value kinds above, whose text holds the
  // whole value.
  virtual void addStringAsTexture(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  // Pass an intrusive_ptr. A raw ITexture* converts to void* more directly than to the smart
  // pointer, so it would select the user pointer overload and no reference would be held.
  virtual void setAttribute(const char* attributeName, boost::intrusive_ptr<video::ITexture> texture) = 0;
  // Null is the answer for kinds without a texture, so check before use.
  virtual boost::intrusive_ptr<video::ITexture> getTexture(const char* attributeName) = 0;
  virtual boost::intrusive_ptr<video::ITexture> getTexture(int index) = 0;
  virtual void setAttribute(int index, boost::intrusive_ptr<video::ITexture> texture) = 0;

  // Light reference.
  virtual void addLight(const char* attributeName, boost::intrusive_ptr<video::CLight> light,
                        bool creationFlag) = 0;
  virtual void addStringAsLight(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  // The same rule as for textures applies: a raw CLight* selects the user pointer overload.
  virtual void setAttribute(const char* attributeName, boost::intrusive_ptr<video::CLight> light) = 0;
  virtual boost::intrusive_ptr<video::CLight> getLight(const char* attributeName) = 0;
  virtual boost::intrusive_ptr<video::CLight> getLight(int index) = 0;
  virtual void setAttribute(int index, boost::intrusive_ptr<video::CLight> light) = 0;

  // Raw pointer, not owned.
  virtual void addUserPointer(const char* attributeName, void* userPointer, bool creationFlag) = 0;
  // An address written as text means something only within the run that wrote it; loaded from a
  // file later, it points at nothing known.
  virtual void addStringAsUserPointer(const char* attributeName, const wchar_t* text, bool creationFlag) = 0;
  // Catches object pointers that have no overload of their own. The object must outlive its use
  // through the set, since no reference is taken.
  virtual void setAttribute(const char* attributeName, void* userPointer) = 0;
  // Cast the result back to exactly the pointer type that was stored. Storing a derived pointer
  // and reading it as a base can give a wrong address when several or virtual bases are involved.
  virtual void* getUserPointer(const char* attributeName) = 0;
  virtual void* getUserPointer(int index) = 0;
  virtual void setAttribute(int index, void* userPointer) = 0;
};

}  // namespace io
}  // namespace strova
