/*
 * Keeps named, typed values in a tree of groups. The add, set and get calls work on one current
 * group, which push, pop and setGroup move through the tree, so a name is looked up in that group
 * and not in its parents or children. Values live in attribute objects, one class per type, and
 * the typed methods here mostly pass the value on to the matching IAttribute method. Add calls
 * append even when the name is taken, set calls by name change the first match or append, and set
 * calls by index change only what exists. Each group owns one reference to each of its attributes
 * and child groups.
 */
#include "io/CAttributes.h"

#include <cstdio>
#include <cstring>

#include "core/numberText.h"
#include "io/CBBoxAttribute.h"
#include "io/CBinaryAttribute.h"
#include "io/CBoolAttribute.h"
#include "io/CColorAttribute.h"
#include "io/CColorfAttribute.h"
#include "io/CEnumAttribute.h"
#include "io/CFloatAttribute.h"
#include "io/CIntAttribute.h"
#include "io/CLightAttribute.h"
#include "io/CLine2dAttribute.h"
#include "io/CLine3dAttribute.h"
#include "io/CMatrixAttribute.h"
#include "io/CPlaneAttribute.h"
#include "io/CPosition2DAttribute.h"
#include "io/CQuaternionAttribute.h"
#include "io/CRectAttribute.h"
#include "io/CStringAttribute.h"
#include "io/CStringWArrayAttribute.h"
#include "io/CTextureAttribute.h"
#include "io/CTriangleAttribute.h"
#include "io/CUserPointerAttribute.h"
#include "io/CVector2DAttribute.h"
#include "io/CVector2DIAttribute.h"
#include "io/CVector3DAttribute.h"
#include "io/CVector3DIAttribute.h"
#include "io/CVector4DAttribute.h"
#include "io/CVector4DIAttribute.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace io {

namespace {

// The constructor argument asks for no particular constant, so the loop writes all 16 elements
// before the matrix is used.
core::CMatrix4<float> zeroMatrix() {
  core::CMatrix4<float> m(core::CMatrix4<float>::EM4CONST_NOTHING);
  float* e = m.pointer();
  for (int i = 0; i < 16; ++i) e[i] = 0.0f;
  return m;
}

// Finds the position of the attribute's enum text in a null-terminated list. The comparison is
// exact and case-sensitive: with the list "none", "custom", null, the text "custom" gives 1 and
// "Custom" gives -1. A missing attribute, a null text and a null list give -1 as well.
int literalIndex(IAttribute* a, const char* const* literals) {
  const char* value = a ? a->getEnum() : nullptr;
  if (!value || !literals) return -1;
  for (int i = 0; literals[i]; ++i) {
    if (std::strcmp(literals[i], value) == 0) return i;
  }
  return -1;
}

// The cast is valid only because the type was checked first. For a missing attribute or one of
// another type, out keeps what the caller had in it.
void copyLiterals(IAttribute* a, core::vector<core::stringc>& out) {
  if (a && a->getType() == EAVT_ENUM) out = static_cast<CEnumAttribute*>(a)->EnumLiterals;
}

// What getter reads from the attribute, or the fallback where there is no attribute.
template <class T>
T valueOr(IAttribute* a, T (IAttribute::*getter)(), T fallback) {
  // The getter is called through IAttribute, so an attribute of another type answers with its own
  // version of it; the fallback covers only a missing attribute, not a type that doesn't fit.
  return a ? (a->*getter)() : fallback;
}

}  // namespace

// Groups.

CAttributes::SContext::SContext(const char* name, SContext* parent)
    : IReferenceCounted(1), Name(name ? name : ""), Parent(parent) {}

// Emptying here gives back the references the group holds. On a group that clear() has already
// walked, this second pass finds nothing to do.
CAttributes::SContext::~SContext() { clear(); }

// Looks up a direct child by name and, if asked, makes it. A null name counts as the empty name,
// since a string_view must not be built from null. The pointer returned carries no reference for
// the caller: it lasts as long as the group stays in the tree.
CAttributes::SContext* CAttributes::SContext::getContext(const char* name, bool create) {
  if (!name) name = "";
  auto found = ChildIndex.find(std::string_view(name));
  if (found != ChildIndex.end()) return Children[found->second];
  if (!create) return nullptr;
  // The new child starts with one reference, and that one belongs to Children. Its link back to
  // the parent is a plain pointer without a reference, so parent and child don't keep each other
  // alive.
  SContext* child = new SContext(name, this);
  Children.push_back(child);
  // The key is a view into the child's own name, not a copy. The name therefore must not change
  // while the child is indexed, and the view has to be taken from child->Name, because the
  // caller's text may be gone after the call.
  ChildIndex.emplace(std::string_view(child->Name), Children.size() - 1);
  return child;
}

// Gives the position of the first attribute with this name in the current list, or -1. The
// position is good only until the next removal, which moves later attributes down.
int CAttributes::SContext::findAttribute(std::string_view name) const {
  auto found = AttributeIndex.find(name);
  return found == AttributeIndex.end() ? -1 : int(found->second);
}

// Takes over the caller's reference: there is no grab here, and clear() drops it later.
void CAttributes::SContext::addAttribute(IAttribute* attribute) {
  Attributes.push_back(attribute);
  // emplace leaves an existing entry alone, so with duplicate names the index keeps pointing at
  // the first one. Later duplicates are reachable by position only. As with groups, the key views
  // the attribute's own name.
  AttributeIndex.emplace(std::string_view(attribute->Name), Attributes.size() - 1);
}

// Removes the attribute from list and index and passes the group's reference to the caller, who
// has to drop it. The index must be in range; it isn't checked here.
IAttribute* CAttributes::SContext::takeAttribute(size_t index) {
  IAttribute* attribute = Attributes[index];
  Attributes.erase(Attributes.begin() + std::ptrdiff_t(index));
  // The list moved down by one behind index: so do the positions the index holds. Where the
  // attribute was the first of its name, the name's next attribute, if any, takes its place.
  auto own = AttributeIndex.find(std::string_view(attribute->Name));
  // Only the first holder of a name is indexed. If a later duplicate is taken out, the name's
  // entry still points at the first one and its key stays valid, so it must be kept.
  const bool wasFirst = own != AttributeIndex.end() && own->second == index;
  // The entry has to go while the attribute is still alive, as its key points into that
  // attribute's name.
  if (wasFirst) AttributeIndex.erase(own);
  // Changes only the stored positions, never the keys, so the map isn't rearranged while it is
  // being walked.
  for (auto& entry : AttributeIndex)
    if (entry.second > index) --entry.second;
  // Starts at index because no earlier attribute can have the name of the first holder. Example:
  // names a, b, a are indexed as a=0, b=1. Taking position 0 leaves b, a; b becomes 0, and this
  // loop finds the second a at 1 and enters it again, now with a key that views its own name.
  for (size_t i = index; wasFirst && i < Attributes.size(); ++i) {
    if (Attributes[i]->Name == attribute->Name) {
      AttributeIndex.emplace(std::string_view(Attributes[i]->Name), i);
      break;
    }
  }
  return attribute;
}

// Groups read from a file nest as deep as the file says, deeper than the stack would
// let a recursive teardown go. So a child whose last reference goes here is emptied
// first, walking down without recursion, and dropped once it holds nothing: the order
// stays that of the recursive form (a group's children, then its attributes).
void CAttributes::SContext::clear() {
  // One level of the walk: a group and the position of the child to look at next. The path vector
  // of these steps takes the place of the call stack.
  struct SStep {
    SContext* Group;
    size_t NextChild;
  };
  core::vector<SStep> path(1, SStep{this, 0});
  while (!path.empty()) {
    SStep& step = path.back();
    SContext* group = step.Group;
    if (step.NextChild < group->Children.size()) {
      // The position moves on before anything is pushed. A push may reallocate path and leave step
      // dangling, so step isn't used after it; on the way back the walk goes on with the next
      // child.
      SContext* child = group->Children[step.NextChild++];
      // A count of 1 means that this tree holds the last reference, so the child would be
      // destroyed by the drop. Only such a child with children of its own needs the walk. A child
      // without children is dropped at once, and its destructor then goes no deeper than its
      // attributes. A child that someone else still holds only loses this reference and keeps its
      // contents.
      if (child->getReferenceCount() == 1 && !child->Children.empty())
        path.push_back(SStep{child, 0});
      else
        child->drop();
      continue;
    }
    // By now each child has been dropped, either above or when its own step ended, so the pointers
    // in the list are spent and must not be touched again.
    group->Children.clear();
    group->ChildIndex.clear();
    // The index goes before the attributes do, because its keys point into their names.
    group->AttributeIndex.clear();
    for (IAttribute* attribute : group->Attributes) attribute->drop();
    group->Attributes.clear();
    path.pop_back();
    // A group below the starting one is dropped here, after its step is off the path; being empty,
    // it is destroyed without recursion. The starting group isn't dropped: it is the object whose
    // clear() is running, and the root is a plain member of CAttributes.
    if (!path.empty()) group->drop();
  }
}

// The set.

CAttributes::CAttributes(video::IVideoDriver* driver) : Root("", nullptr), Current(&Root), Driver(driver) {
  // The driver may be null. Otherwise it is held for the lifetime of the set, since it is handed
  // to each texture and light attribute made here.
  if (Driver) Driver->grab();
}

CAttributes::~CAttributes() {
  // The attributes go first, while the set still holds its reference to the driver that some of
  // them were given.
  clear();
  if (Driver) Driver->drop();
}

// The common end of the add calls. It hands the new object's first reference to the current group
// and returns the attribute, still owned by the group, so that a caller can go on to fill it. It
// doesn't look for an attribute of the same name.
IAttribute* CAttributes::append(IAttribute* attribute, bool creationFlag) {
  attribute->CreationFlag = creationFlag;
  Current->addAttribute(attribute);
  return attribute;
}

template <class TAttribute, class T>
void CAttributes::setOrAppend(const char* attributeName, void (IAttribute::*setter)(T), T value) {
  // An existing attribute keeps its class and gets the value through its own version of the
  // setter: setting a float on an int attribute doesn't turn it into a float attribute. Only a
  // missing name creates a TAttribute, with the creation flag off.
  if (IAttribute* a = getAttributeP(attributeName))
    (a->*setter)(value);
  else
    append(new TAttribute(attributeName, value), false);
}

// Searches the current group only. Null is turned away before the lookup, which would otherwise
// build a string_view from it.
IAttribute* CAttributes::getAttributeP(const char* attributeName) const {
  if (!attributeName) return nullptr;
  const int index = Current->findAttribute(attributeName);
  return index < 0 ? nullptr : Current->Attributes[size_t(index)];
}

IAttribute* CAttributes::getAttributeP(int index) const {
  // The sign is tested before the cast: -1 as a size_t would be a huge number, still out of range,
  // but the test makes the rule plain. Positions count in the order of adding.
  if (index < 0 || size_t(index) >= Current->Attributes.size()) return nullptr;
  return Current->Attributes[size_t(index)];
}

// Removes one attribute, the first of that name. If there was a duplicate, the name exists
// afterwards too and reads the next one's value.
void CAttributes::removeAttribute(const char* attributeName) {
  const int index = findAttribute(attributeName);
  if (index < 0) return;
  // takeAttribute handed over the group's reference; dropping it destroys the attribute unless
  // someone else holds it.
  Current->takeAttribute(size_t(index))->drop();
}

// Counts the current group alone, without its child groups, duplicates included. Indexes from 0 to
// one below this number are valid for the calls by index.
unsigned CAttributes::getAttributeCount() const { return unsigned(Current->Attributes.size()); }

// The text belongs to the attribute, so the pointer is good only while the attribute exists. An
// index out of range gives null, not an empty name.
const char* CAttributes::getAttributeName(int index) {
  IAttribute* a = getAttributeP(index);
  return a ? a->Name.c_str() : nullptr;
}

// A missing attribute reports EAVT_UNKNOWN.
E_ATTRIBUTE_VALUE_TYPE CAttributes::getAttributeType(const char* attributeName) {
  IAttribute* a = getAttributeP(attributeName);
  return a ? a->getType() : EAVT_UNKNOWN;
}

E_ATTRIBUTE_VALUE_TYPE CAttributes::getAttributeType(int index) {
  IAttribute* a = getAttributeP(index);
  return a ? a->getType() : EAVT_UNKNOWN;
}

const wchar_t* CAttributes::getAttributeTypeString(const char* attributeName) {
  IAttribute* a = getAttributeP(attributeName);
  return a ? a->getTypeString() : L"unknown";
}

const wchar_t* CAttributes::getAttributeTypeString(int index) {
  IAttribute* a = getAttributeP(index);
  return a ? a->getTypeString() : L"unknown";
}

// The way to tell a missing value from a stored one that equals the fallback, such as an int of 0.
bool CAttributes::existsAttribute(const char* attributeName) { return getAttributeP(attributeName) != nullptr; }

// Gives a position for the calls by index. Removing an attribute before it makes the position
// stale.
int CAttributes::findAttribute(const char* attributeName) {
  return attributeName ? Current->findAttribute(attributeName) : -1;
}

void CAttributes::clear() {
  // Empties the root without destroying it, so the set can be filled again afterwards.
  Root.clear();
  // The group that was current may just have been destroyed, so the current group has to go back
  // to the root.
  Current = &Root;
}

// Enters a child of the current group and makes it if it isn't there. Pushing the same name twice
// from the same place reaches the same group, so its attributes add up. Each push is meant to be
// matched by a pop.
void CAttributes::push(const char* groupName) { Current = Current->getContext(groupName, true); }

// Builds the group's name from the text followed by the number; a null text leaves the number
// alone as the name.
void CAttributes::push(const char* groupName, int number) {
  core::stringc name(groupName ? groupName : "");
  core::appendIntText(name, number);
  push(name.c_str());
}

// Uses "group" as the text, so push(3) and push("group", 3) reach the same group.
void CAttributes::push(int number) { push("group", number); }

// The root has no parent: popping there stays at the root.
void CAttributes::pop() {
  if (Current->Parent) Current = Current->Parent;
}

// Counts direct children only; the result is the upper bound for setGroup.
unsigned CAttributes::getGroupsCount() const { return unsigned(Current->Children.size()); }

// An index without a child group leaves the current group as it is.
void CAttributes::setGroup(unsigned index) {
  if (index < Current->Children.size()) Current = Current->Children[index];
}

// A reference to the name inside the current group, valid as long as that group lives. At the root
// it is the empty name the constructor gave it.
const core::stringc& CAttributes::getGroupName() const { return Current->Name; }

// Narrow strings.
void CAttributes::addString(const char* attributeName, const char* value, bool creationFlag) {
  // Null is stored as an empty text here, unlike in setAttribute, where null removes the
  // attribute.
  append(new CStringAttribute(attributeName, value ? value : ""), creationFlag);
}

void CAttributes::setAttribute(const char* attributeName, const char* value) {
  // Null means remove. To keep the attribute with nothing in it, pass an empty text.
  if (!value) {
    removeAttribute(attributeName);
    return;
  }
  // setString exists for narrow and wide text; the type of value decides which one the template
  // picks.
  setOrAppend<CStringAttribute>(attributeName, &IAttribute::setString, value);
}

core::stringc CAttributes::getString(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getString, core::stringc());
}

void CAttributes::getString(const char* attributeName, char* target, int targetSize) {
  // Fetches the text as a string first and leaves fitting it into the caller's buffer to
  // copyToBuffer. A missing attribute arrives there as an empty string.
  copyToBuffer(getString(attributeName), target, targetSize);
}

core::stringc CAttributes::getString(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getString, core::stringc());
}

void CAttributes::setAttribute(int index, const char* value) {
  // By index, nothing is appended and null doesn't remove anything: it goes straight on to the
  // attribute's setString. An index out of range is ignored.
  if (IAttribute* a = getAttributeP(index)) a->setString(value);
}

// Wide strings.
void CAttributes::addString(const char* attributeName, const wchar_t* value, bool creationFlag) {
  // The same class holds narrow and wide text, so the attribute's type doesn't tell which way it
  // was added.
  append(new CStringAttribute(attributeName, value ? value : L""), creationFlag);
}

void CAttributes::setAttribute(const char* attributeName, const wchar_t* value) {
  // The same rule as for narrow text: null removes the first attribute of that name.
  if (!value) {
    removeAttribute(attributeName);
    return;
  }
  setOrAppend<CStringAttribute>(attributeName, &IAttribute::setString, value);
}

core::stringw CAttributes::getStringW(const char* attributeName) {
  // Works on attributes of other types too, as the text comes from the attribute's own getStringW.
  return valueOr(getAttributeP(attributeName), &IAttribute::getStringW, core::stringw());
}

void CAttributes::getStringW(const char* attributeName, wchar_t* target, int targetSize) {
  copyToBuffer(getStringW(attributeName), target, targetSize);
}

core::stringw CAttributes::getStringW(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getStringW, core::stringw());
}

void CAttributes::setAttribute(int index, const wchar_t* value) {
  if (IAttribute* a = getAttributeP(index)) a->setString(value);
}

// Binary data.
void CAttributes::addBinary(const char* attributeName, void* data, int dataSizeInBytes, bool creationFlag) {
  append(new CBinaryAttribute(attributeName, data, dataSizeInBytes), creationFlag);
}

void CAttributes::addStringAsBinary(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // The attribute starts with no data and is filled from the text by its own setString. The other
  // addStringAs methods work the same way: a start value of the wanted type, then the text, so
  // reading the text is the business of the attribute class.
  append(new CBinaryAttribute(attributeName, nullptr, 0), creationFlag)->setString(text);
}

// Written out rather than passed to setOrAppend, because data and size are two values and the
// template carries only one.
void CAttributes::setAttribute(const char* attributeName, void* data, int dataSizeInBytes) {
  if (IAttribute* a = getAttributeP(attributeName))
    a->setBinary(data, dataSizeInBytes);
  else
    append(new CBinaryAttribute(attributeName, data, dataSizeInBytes), false);
}

void CAttributes::getBinaryData(const char* attributeName, void* outData, int maxSizeInBytes) {
  // With no such attribute, outData isn't written at all, so the caller should fill it beforehand
  // or check with existsAttribute.
  if (IAttribute* a = getAttributeP(attributeName)) a->getBinary(outData, maxSizeInBytes);
}

void CAttributes::getBinaryData(int index, void* outData, int maxSizeInBytes) {
  if (IAttribute* a = getAttributeP(index)) a->getBinary(outData, maxSizeInBytes);
}

void CAttributes::setAttribute(int index, void* data, int dataSizeInBytes) {
  if (IAttribute* a = getAttributeP(index)) a->setBinary(data, dataSizeInBytes);
}

// Wide string arrays.
void CAttributes::addArray(const char* attributeName, core::vector<core::stringw> value, bool creationFlag) {
  append(new CStringWArrayAttribute(attributeName, value), creationFlag);
}

void CAttributes::setAttribute(const char* attributeName, core::vector<core::stringw> value) {
  // The second template argument is needed: setArray takes a const reference, while value alone
  // would be deduced as a plain vector, and the two wouldn't match.
  setOrAppend<CStringWArrayAttribute, const core::vector<core::stringw>&>(attributeName, &IAttribute::setArray, value);
}

core::vector<core::stringw> CAttributes::getArray(const char* attributeName) {
  // Returns a vector of its own; changing it doesn't change the attribute. A missing attribute
  // gives an empty vector, the same as a stored empty one.
  return valueOr(getAttributeP(attributeName), &IAttribute::getArray, core::vector<core::stringw>());
}

core::vector<core::stringw> CAttributes::getArray(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getArray, core::vector<core::stringw>());
}

void CAttributes::setAttribute(int index, core::vector<core::stringw> value) {
  if (IAttribute* a = getAttributeP(index)) a->setArray(value);
}

// Enumerations.
void CAttributes::addEnum(const char* attributeName, const char* enumValue,
                          const char* const* enumerationLiterals, bool creationFlag) {
  // The enum's value is given as text, together with the list of allowed texts.
  append(new CEnumAttribute(attributeName, enumValue, enumerationLiterals), creationFlag);
}

void CAttributes::addEnum(const char* attributeName, int enumValue, const char* const* enumerationLiterals,
                          bool creationFlag) {
  // The attribute is made with the list first and then gets the number through setInt, so that the
  // list is there when the number comes in.
  append(new CEnumAttribute(attributeName, "", enumerationLiterals), creationFlag)->setInt(enumValue);
}

void CAttributes::setAttribute(const char* attributeName, const char* enumValue,
                               const char* const* enumerationLiterals) {
  // Outside setOrAppend because text and list have to travel together. An existing attribute
  // receives the new list along with the new text.
  if (IAttribute* a = getAttributeP(attributeName))
    a->setEnum(enumValue, enumerationLiterals);
  else
    append(new CEnumAttribute(attributeName, enumValue, enumerationLiterals), false);
}

const char* CAttributes::getEnum(const char* attributeName) {
  // The type is spelled out because nullptr has a type of its own, which wouldn't agree with the
  // getter's const char*. The texture, light and pointer getters below do so for the same reason.
  return valueOr<const char*>(getAttributeP(attributeName), &IAttribute::getEnum, nullptr);
}

int CAttributes::getEnum(const char* attributeName, const char* const* enumerationLiteralsToUse) {
  // Searches the list passed by the caller, not the one stored in the attribute. A value missing
  // from it gives -1, as does a missing attribute, so check the result before using it as an enum
  // value.
  return literalIndex(getAttributeP(attributeName), enumerationLiteralsToUse);
}

int CAttributes::getEnum(int index, const char* const* enumerationLiteralsToUse) {
  return literalIndex(getAttributeP(index), enumerationLiteralsToUse);
}

const char* CAttributes::getEnum(int index) {
  return valueOr<const char*>(getAttributeP(index), &IAttribute::getEnum, nullptr);
}

void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(const char* attributeName,
                                                               core::vector<core::stringc>& outLiterals) {
  // Replaces the contents of outLiterals for an enum attribute and leaves them alone otherwise;
  // pass an empty vector if leftovers would mislead.
  copyLiterals(getAttributeP(attributeName), outLiterals);
}

void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(int index,
                                                               core::vector<core::stringc>& outLiterals) {
  copyLiterals(getAttributeP(index), outLiterals);
}

void CAttributes::setAttribute(int index, const char* enumValue, const char* const* enumerationLiterals) {
  if (IAttribute* a = getAttributeP(index)) a->setEnum(enumValue, enumerationLiterals);
}

// Int.
void CAttributes::addInt(const char* attributeName, int value, bool creationFlag) {
  append(new CIntAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsInt(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // Starts at 0 and then takes the text.
  append(new CIntAttribute(attributeName, 0), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, int value) {
  // If the name belongs to an attribute of another type, its setInt is called and no int attribute
  // is made.
  setOrAppend<CIntAttribute>(attributeName, &IAttribute::setInt, value);
}

int CAttributes::getInt(const char* attributeName) {
  // 0 stands for a missing attribute as well as for a stored 0.
  return valueOr(getAttributeP(attributeName), &IAttribute::getInt, 0);
}

int CAttributes::getInt(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getInt, 0);
}

void CAttributes::setAttribute(int index, int value) {
  if (IAttribute* a = getAttributeP(index)) a->setInt(value);
}

// Float.
void CAttributes::addFloat(const char* attributeName, float value, bool creationFlag) {
  append(new CFloatAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsFloat(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // Starts at 0.0f, the value getFloat also gives for a missing name.
  append(new CFloatAttribute(attributeName, 0.0f), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, float value) {
  setOrAppend<CFloatAttribute>(attributeName, &IAttribute::setFloat, value);
}

float CAttributes::getFloat(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getFloat, 0.0f);
}

float CAttributes::getFloat(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getFloat, 0.0f);
}

void CAttributes::setAttribute(int index, float value) {
  // Goes through setFloat of whatever attribute sits at that position; the type isn't checked.
  if (IAttribute* a = getAttributeP(index)) a->setFloat(value);
}

// Bool.
void CAttributes::addBool(const char* attributeName, bool value, bool creationFlag) {
  append(new CBoolAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsBool(const char* attributeName, const wchar_t* text, bool creationFlag) {
  append(new CBoolAttribute(attributeName, false), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, bool value) {
  // Text literals don't end up here: const char* and const wchar_t* have overloads of their own,
  // which fit better than the conversion of a pointer to bool.
  setOrAppend<CBoolAttribute>(attributeName, &IAttribute::setBool, value);
}

bool CAttributes::getBool(const char* attributeName) {
  // A missing flag reads as false, so a setting that should default to true needs an
  // existsAttribute check first.
  return valueOr(getAttributeP(attributeName), &IAttribute::getBool, false);
}

bool CAttributes::getBool(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getBool, false);
}

void CAttributes::setAttribute(int index, bool value) {
  if (IAttribute* a = getAttributeP(index)) a->setBool(value);
}

// Color.
void CAttributes::addColor(const char* attributeName, video::SColor value, bool creationFlag) {
  append(new CColorAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsColor(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // The start value is SColor(0), the same one getColor returns for a missing attribute.
  append(new CColorAttribute(attributeName, video::SColor(0)), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, video::SColor value) {
  // setColor takes SColor as well as SColorf; the value's type selects the version, here and in
  // the SColorf setter below.
  setOrAppend<CColorAttribute>(attributeName, &IAttribute::setColor, value);
}

video::SColor CAttributes::getColor(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getColor, video::SColor(0));
}

video::SColor CAttributes::getColor(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getColor, video::SColor(0));
}

void CAttributes::setAttribute(int index, video::SColor value) {
  if (IAttribute* a = getAttributeP(index)) a->setColor(value);
}

// Colorf.
void CAttributes::addColorf(const char* attributeName, video::SColorf value, bool creationFlag) {
  append(new CColorfAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsColorf(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // The start value is zero in all four components, while getColorf gives a missing attribute a
  // last component of 1.0f. The two cases therefore don't read the same.
  append(new CColorfAttribute(attributeName, video::SColorf(0, 0, 0, 0)), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, video::SColorf value) {
  setOrAppend<CColorfAttribute>(attributeName, &IAttribute::setColor, value);
}

video::SColorf CAttributes::getColorf(const char* attributeName) {
  // The fallback differs from the start value in addStringAsColorf only in the last component,
  // 1.0f instead of 0.
  return valueOr(getAttributeP(attributeName), &IAttribute::getColorf, video::SColorf(0, 0, 0, 1.0f));
}

video::SColorf CAttributes::getColorf(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getColorf, video::SColorf(0, 0, 0, 1.0f));
}

void CAttributes::setAttribute(int index, video::SColorf value) {
  if (IAttribute* a = getAttributeP(index)) a->setColor(value);
}

// Vector2di.
void CAttributes::addVector2di(const char* attributeName, const core::vector2d<int>& value, bool creationFlag) {
  append(new CVector2DIAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsVector2di(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // The int and float vectors have separate attribute classes; this one starts from the vector's
  // default value, which getVector2di also returns for a missing name.
  append(new CVector2DIAttribute(attributeName, core::vector2d<int>()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, const core::vector2d<int>& value) {
  // A new name becomes a CVector2DIAttribute. The element type of the vector passed in selects
  // between this overload and the float one further down.
  setOrAppend<CVector2DIAttribute>(attributeName, &IAttribute::setVector2di, value);
}

core::vector2d<int> CAttributes::getVector2di(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getVector2di, core::vector2d<int>());
}

core::vector2d<int> CAttributes::getVector2di(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getVector2di, core::vector2d<int>());
}

void CAttributes::setAttribute(int index, const core::vector2d<int>& value) {
  // The value's type decides which setter is called, not the type of the attribute at that
  // position.
  if (IAttribute* a = getAttributeP(index)) a->setVector2di(value);
}

// Vector3di.
void CAttributes::addVector3di(const char* attributeName, const core::vector3d<int>& value, bool creationFlag) {
  append(new CVector3DIAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsVector3di(const char* attributeName, const wchar_t* text, bool creationFlag) {
  append(new CVector3DIAttribute(attributeName, core::vector3d<int>()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, const core::vector3d<int>& value) {
  // Replaces the whole vector; to change one component, read the vector, change it and set it
  // again.
  setOrAppend<CVector3DIAttribute>(attributeName, &IAttribute::setVector3di, value);
}

core::vector3d<int> CAttributes::getVector3di(const char* attributeName) {
  // The result is a copy, so writing to it leaves the stored vector as it was.
  return valueOr(getAttributeP(attributeName), &IAttribute::getVector3di, core::vector3d<int>());
}

core::vector3d<int> CAttributes::getVector3di(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getVector3di, core::vector3d<int>());
}

void CAttributes::setAttribute(int index, const core::vector3d<int>& value) {
  if (IAttribute* a = getAttributeP(index)) a->setVector3di(value);
}

// Vector4di.
void CAttributes::addVector4di(const char* attributeName, const core::vector4d<int>& value, bool creationFlag) {
  append(new CVector4DIAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsVector4di(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // The text reaches the attribute only after it has joined the group, so the entry exists
  // whatever the text holds.
  append(new CVector4DIAttribute(attributeName, core::vector4d<int>()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, const core::vector4d<int>& value) {
  setOrAppend<CVector4DIAttribute>(attributeName, &IAttribute::setVector4di, value);
}

core::vector4d<int> CAttributes::getVector4di(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getVector4di, core::vector4d<int>());
}

core::vector4d<int> CAttributes::getVector4di(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getVector4di, core::vector4d<int>());
}

void CAttributes::setAttribute(int index, const core::vector4d<int>& value) {
  // An index beyond the group's attributes leaves everything unchanged; only the overload by name
  // can add a vector.
  if (IAttribute* a = getAttributeP(index)) a->setVector4di(value);
}

// Vector2d.
void CAttributes::addVector2d(const char* attributeName, const core::vector2d<float>& value, bool creationFlag) {
  append(new CVector2DAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsVector2d(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // Starts from the default float vector and leaves the text to CVector2DAttribute.
  append(new CVector2DAttribute(attributeName, core::vector2d<float>()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, const core::vector2d<float>& value) {
  // Changes the first attribute of that name; a duplicate added by addVector2d keeps its value.
  setOrAppend<CVector2DAttribute>(attributeName, &IAttribute::setVector2d, value);
}

core::vector2d<float> CAttributes::getVector2d(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getVector2d, core::vector2d<float>());
}

core::vector2d<float> CAttributes::getVector2d(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getVector2d, core::vector2d<float>());
}

void CAttributes::setAttribute(int index, const core::vector2d<float>& value) {
  if (IAttribute* a = getAttributeP(index)) a->setVector2d(value);
}

// Vector3d.
void CAttributes::addVector3d(const char* attributeName, const core::vector3d<float>& value, bool creationFlag) {
  // Each call appends, so adding the same name twice leaves two attributes, of which getVector3d
  // by name reads the first.
  append(new CVector3DAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsVector3d(const char* attributeName, const wchar_t* text, bool creationFlag) {
  append(new CVector3DAttribute(attributeName, core::vector3d<float>()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, const core::vector3d<float>& value) {
  setOrAppend<CVector3DAttribute>(attributeName, &IAttribute::setVector3d, value);
}

core::vector3d<float> CAttributes::getVector3d(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getVector3d, core::vector3d<float>());
}

core::vector3d<float> CAttributes::getVector3d(int index) {
  // Indexes run over the attributes of all types in the group, not over the vectors alone.
  return valueOr(getAttributeP(index), &IAttribute::getVector3d, core::vector3d<float>());
}

void CAttributes::setAttribute(int index, const core::vector3d<float>& value) {
  if (IAttribute* a = getAttributeP(index)) a->setVector3d(value);
}

// Vector4d.
void CAttributes::addVector4d(const char* attributeName, const core::vector4d<float>& value, bool creationFlag) {
  append(new CVector4DAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsVector4d(const char* attributeName, const wchar_t* text, bool creationFlag) {
  append(new CVector4DAttribute(attributeName, core::vector4d<float>()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, const core::vector4d<float>& value) {
  // A new attribute made here has its creation flag off; addVector4d is the way to set the flag.
  setOrAppend<CVector4DAttribute>(attributeName, &IAttribute::setVector4d, value);
}

core::vector4d<float> CAttributes::getVector4d(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getVector4d, core::vector4d<float>());
}

core::vector4d<float> CAttributes::getVector4d(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getVector4d, core::vector4d<float>());
}

void CAttributes::setAttribute(int index, const core::vector4d<float>& value) {
  if (IAttribute* a = getAttributeP(index)) a->setVector4d(value);
}

// Position2d.
void CAttributes::addPosition2d(const char* attributeName, core::position2d<int> value, bool creationFlag) {
  append(new CPosition2DAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsPosition2d(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // Positions have an attribute class apart from the int vectors, though both hold two ints.
  append(new CPosition2DAttribute(attributeName, core::position2d<int>()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, core::position2d<int> value) {
  // Goes through setPosition, not setVector2di, so an existing attribute of another class is asked
  // for its position form.
  setOrAppend<CPosition2DAttribute>(attributeName, &IAttribute::setPosition, value);
}

core::position2d<int> CAttributes::getPosition2d(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getPosition, core::position2d<int>());
}

core::position2d<int> CAttributes::getPosition2d(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getPosition, core::position2d<int>());
}

void CAttributes::setAttribute(int index, core::position2d<int> value) {
  if (IAttribute* a = getAttributeP(index)) a->setPosition(value);
}

// Rect.
void CAttributes::addRect(const char* attributeName, core::rect<int> value, bool creationFlag) {
  append(new CRectAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsRect(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // Starts from the default rectangle, which is also what getRect gives for a missing name.
  append(new CRectAttribute(attributeName, core::rect<int>()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, core::rect<int> value) {
  setOrAppend<CRectAttribute>(attributeName, &IAttribute::setRect, value);
}

core::rect<int> CAttributes::getRect(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getRect, core::rect<int>());
}

core::rect<int> CAttributes::getRect(int index) {
  // An index out of range gives the default rectangle and not an error.
  return valueOr(getAttributeP(index), &IAttribute::getRect, core::rect<int>());
}

void CAttributes::setAttribute(int index, core::rect<int> value) {
  if (IAttribute* a = getAttributeP(index)) a->setRect(value);
}

// Matrix.
void CAttributes::addMatrix(const char* attributeName, const core::CMatrix4<float>& value, bool creationFlag) {
  append(new CMatrixAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsMatrix(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // Starts from all zeros, so an element the text doesn't set can't hold leftover memory.
  append(new CMatrixAttribute(attributeName, zeroMatrix()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, const core::CMatrix4<float>& value) {
  setOrAppend<CMatrixAttribute>(attributeName, &IAttribute::setMatrix, value);
}

core::CMatrix4<float> CAttributes::getMatrix(const char* attributeName) {
  // The fallback is the matrix's default constructor, not the zero matrix that addStringAsMatrix
  // starts from.
  return valueOr(getAttributeP(attributeName), &IAttribute::getMatrix, core::CMatrix4<float>());
}

core::CMatrix4<float> CAttributes::getMatrix(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getMatrix, core::CMatrix4<float>());
}

void CAttributes::setAttribute(int index, const core::CMatrix4<float>& value) {
  if (IAttribute* a = getAttributeP(index)) a->setMatrix(value);
}

// Quaternion.
void CAttributes::addQuaternion(const char* attributeName, core::quaternion value, bool creationFlag) {
  append(new CQuaternionAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsQuaternion(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // Starts from four zeros, unlike the fallback of getQuaternion.
  append(new CQuaternionAttribute(attributeName, core::quaternion(0, 0, 0, 0)), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, core::quaternion value) {
  setOrAppend<CQuaternionAttribute>(attributeName, &IAttribute::setQuaternion, value);
}

core::quaternion CAttributes::getQuaternion(const char* attributeName) {
  // A missing attribute reads as (0, 1, 0, 0) in constructor order. Code that needs another
  // default has to check existsAttribute first.
  return valueOr(getAttributeP(attributeName), &IAttribute::getQuaternion, core::quaternion(0, 1.0f, 0, 0));
}

core::quaternion CAttributes::getQuaternion(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getQuaternion, core::quaternion(0, 1.0f, 0, 0));
}

void CAttributes::setAttribute(int index, core::quaternion value) {
  if (IAttribute* a = getAttributeP(index)) a->setQuaternion(value);
}

// Box3d.
void CAttributes::addBox3d(const char* attributeName, core::aabbox3d<float> value, bool creationFlag) {
  append(new CBBoxAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsBox3d(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // Starts as a box with both corners at the origin, the same one getBox3d returns for a missing
  // name.
  append(new CBBoxAttribute(attributeName, core::aabbox3d<float>(0, 0, 0, 0, 0, 0)), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, core::aabbox3d<float> value) {
  setOrAppend<CBBoxAttribute>(attributeName, &IAttribute::setBBox, value);
}

core::aabbox3d<float> CAttributes::getBox3d(const char* attributeName) {
  // The fallback can't be told apart from a stored box with both corners at the origin.
  return valueOr(getAttributeP(attributeName), &IAttribute::getBBox, core::aabbox3d<float>(0, 0, 0, 0, 0, 0));
}

core::aabbox3d<float> CAttributes::getBox3d(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getBBox, core::aabbox3d<float>(0, 0, 0, 0, 0, 0));
}

void CAttributes::setAttribute(int index, core::aabbox3d<float> value) {
  if (IAttribute* a = getAttributeP(index)) a->setBBox(value);
}

// Plane3d.
void CAttributes::addPlane3d(const char* attributeName, core::plane3d<float> value, bool creationFlag) {
  append(new CPlaneAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsPlane3d(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // Starts from four zeros, while a missing plane reads as (0, 1, 0, -0.0).
  append(new CPlaneAttribute(attributeName, core::plane3d<float>(0, 0, 0, 0)), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, core::plane3d<float> value) {
  setOrAppend<CPlaneAttribute>(attributeName, &IAttribute::setPlane, value);
}

core::plane3d<float> CAttributes::getPlane3d(const char* attributeName) {
  // The fallback has 1 as the second component of its normal, so it is a usable plane and not an
  // all-zero one.
  return valueOr(getAttributeP(attributeName), &IAttribute::getPlane, core::plane3d<float>(0, 1.0f, 0, -0.0f));
}

core::plane3d<float> CAttributes::getPlane3d(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getPlane, core::plane3d<float>(0, 1.0f, 0, -0.0f));
}

void CAttributes::setAttribute(int index, core::plane3d<float> value) {
  if (IAttribute* a = getAttributeP(index)) a->setPlane(value);
}

// Triangle3d.
void CAttributes::addTriangle3d(const char* attributeName, core::triangle3d<float> value, bool creationFlag) {
  append(new CTriangleAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsTriangle3d(const char* attributeName, const wchar_t* text, bool creationFlag) {
  append(new CTriangleAttribute(attributeName, core::triangle3d<float>()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, core::triangle3d<float> value) {
  // Stores the three corners as one value; there is no call here for a single corner.
  setOrAppend<CTriangleAttribute>(attributeName, &IAttribute::setTriangle, value);
}

core::triangle3d<float> CAttributes::getTriangle3d(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getTriangle, core::triangle3d<float>());
}

core::triangle3d<float> CAttributes::getTriangle3d(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getTriangle, core::triangle3d<float>());
}

void CAttributes::setAttribute(int index, core::triangle3d<float> value) {
  if (IAttribute* a = getAttributeP(index)) a->setTriangle(value);
}

// Line2d.
void CAttributes::addLine2d(const char* attributeName, core::line2d<float> value, bool creationFlag) {
  append(new CLine2dAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsLine2d(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // Starts from the default line, then reads the text.
  append(new CLine2dAttribute(attributeName, core::line2d<float>()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, core::line2d<float> value) {
  // Lines in two and three dimensions use different setters and classes, and the type of value
  // picks the overload.
  setOrAppend<CLine2dAttribute>(attributeName, &IAttribute::setLine2d, value);
}

core::line2d<float> CAttributes::getLine2d(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getLine2d, core::line2d<float>());
}

core::line2d<float> CAttributes::getLine2d(int index) {
  return valueOr(getAttributeP(index), &IAttribute::getLine2d, core::line2d<float>());
}

void CAttributes::setAttribute(int index, core::line2d<float> value) {
  if (IAttribute* a = getAttributeP(index)) a->setLine2d(value);
}

// Line3d.
void CAttributes::addLine3d(const char* attributeName, core::line3d<float> value, bool creationFlag) {
  append(new CLine3dAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsLine3d(const char* attributeName, const wchar_t* text, bool creationFlag) {
  append(new CLine3dAttribute(attributeName, core::line3d<float>()), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, core::line3d<float> value) {
  // A new name becomes a CLine3dAttribute in the current group.
  setOrAppend<CLine3dAttribute>(attributeName, &IAttribute::setLine3d, value);
}

core::line3d<float> CAttributes::getLine3d(const char* attributeName) {
  return valueOr(getAttributeP(attributeName), &IAttribute::getLine3d, core::line3d<float>());
}

core::line3d<float> CAttributes::getLine3d(int index) {
  // Reads the line at that position, or the default line if there is none.
  return valueOr(getAttributeP(index), &IAttribute::getLine3d, core::line3d<float>());
}

void CAttributes::setAttribute(int index, core::line3d<float> value) {
  if (IAttribute* a = getAttributeP(index)) a->setLine3d(value);
}

// Texture.
void CAttributes::addTexture(const char* attributeName, boost::intrusive_ptr<video::ITexture> value, bool creationFlag) {
  // The attribute also gets the driver, which is null if the set was made without one.
  append(new CTextureAttribute(attributeName, value, Driver), creationFlag);
}

void CAttributes::addStringAsTexture(const char* attributeName, const wchar_t* text, bool creationFlag) {
  // Starts without a texture. The attribute receives only the text and the driver, so turning one
  // into a texture is left to CTextureAttribute.
  append(new CTextureAttribute(attributeName, nullptr, Driver), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, boost::intrusive_ptr<video::ITexture> value) {
  // Written out because the constructor needs the driver as a third argument, which setOrAppend
  // doesn't pass. A null texture is set like any other value and doesn't remove the attribute.
  if (IAttribute* a = getAttributeP(attributeName))
    a->setTexture(value);
  else
    append(new CTextureAttribute(attributeName, value, Driver), false);
}

boost::intrusive_ptr<video::ITexture> CAttributes::getTexture(const char* attributeName) {
  // The result holds a reference of its own, so the texture outlives the attribute if need be.
  // Null means no attribute or an attribute without a texture.
  return valueOr<boost::intrusive_ptr<video::ITexture>>(getAttributeP(attributeName), &IAttribute::getTexture, nullptr);
}

boost::intrusive_ptr<video::ITexture> CAttributes::getTexture(int index) {
  return valueOr<boost::intrusive_ptr<video::ITexture>>(getAttributeP(index), &IAttribute::getTexture, nullptr);
}

void CAttributes::setAttribute(int index, boost::intrusive_ptr<video::ITexture> value) {
  if (IAttribute* a = getAttributeP(index)) a->setTexture(value);
}

// Light.
void CAttributes::addLight(const char* attributeName, boost::intrusive_ptr<video::CLight> value, bool creationFlag) {
  // Lights follow the texture pattern, with the driver passed along.
  append(new CLightAttribute(attributeName, value, Driver), creationFlag);
}

void CAttributes::addStringAsLight(const char* attributeName, const wchar_t* text, bool creationFlag) {
  append(new CLightAttribute(attributeName, nullptr, Driver), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, boost::intrusive_ptr<video::CLight> value) {
  // As with textures, the driver argument keeps this out of setOrAppend; an existing attribute
  // keeps its own driver and only gets the new light.
  if (IAttribute* a = getAttributeP(attributeName))
    a->setLight(value);
  else
    append(new CLightAttribute(attributeName, value, Driver), false);
}

boost::intrusive_ptr<video::CLight> CAttributes::getLight(const char* attributeName) {
  // Shares the light with the attribute through a counted pointer; no copy of the light is made
  // here.
  return valueOr<boost::intrusive_ptr<video::CLight>>(getAttributeP(attributeName), &IAttribute::getLight, nullptr);
}

boost::intrusive_ptr<video::CLight> CAttributes::getLight(int index) {
  return valueOr<boost::intrusive_ptr<video::CLight>>(getAttributeP(index), &IAttribute::getLight, nullptr);
}

void CAttributes::setAttribute(int index, boost::intrusive_ptr<video::CLight> value) {
  if (IAttribute* a = getAttributeP(index)) a->setLight(value);
}

// UserPointer.
void CAttributes::addUserPointer(const char* attributeName, void* value, bool creationFlag) {
  // Only the address is handed over. The set doesn't own or free what it points to, so the object
  // has to outlive its use through the attribute.
  append(new CUserPointerAttribute(attributeName, value), creationFlag);
}

void CAttributes::addStringAsUserPointer(const char* attributeName, const wchar_t* text, bool creationFlag) {
  append(new CUserPointerAttribute(attributeName, nullptr), creationFlag)->setString(text);
}

void CAttributes::setAttribute(const char* attributeName, void* value) {
  // A raw pointer to a texture or light would arrive here, since the conversion to void* beats
  // building an intrusive_ptr. Pass an intrusive_ptr to reach those overloads.
  setOrAppend<CUserPointerAttribute>(attributeName, &IAttribute::setUserPointer, value);
}

void* CAttributes::getUserPointer(const char* attributeName) {
  // The caller has to know the real type behind the pointer and cast it back; nothing here records
  // it.
  return valueOr<void*>(getAttributeP(attributeName), &IAttribute::getUserPointer, nullptr);
}

void* CAttributes::getUserPointer(int index) {
  return valueOr<void*>(getAttributeP(index), &IAttribute::getUserPointer, nullptr);
}

void CAttributes::setAttribute(int index, void* value) {
  // Null is stored through setUserPointer like any other address; the attribute stays in the
  // group.
  if (IAttribute* a = getAttributeP(index)) a->setUserPointer(value);
}

}  // namespace io
}  // namespace strova
