// Typed access to a block of shader parameter values, shared by the three owners of such
// blocks: material renderers (default values), materials (their own values) and the
// global parameter manager (frame-wide values).
//
//   m->setParameter(id, 0, 2.5f);              // value type must be "float"
//   m->setParameterCvt(id, 0, SColorf(...));   // any type that converts: float4, color
//   m->setParameter(id, textures, 0);          // a whole array, stride 0 = sizeof(T)
//   m->setParameterElement(id, 1, 2, 0.5f);    // one component of one element
//
// Each parameter's elements lie back to back at its definition's Index in the owner's
// block, without alignment. "float4x4" elements refer to matrices of the matrix pool (none
// means identity), sampler and "light" elements hold counted references: the block owns
// them, and every overwrite, drop or reset gives them back.
//
// The owner (TOwner, deriving from this) supplies:
//   const SShaderParameterDef* getParameterDef(uint16_t id) const;  // null when none
//   uint16_t getParameterDefCount() const;                          // ids to walk
//   unsigned char* getParameterBlock();  const unsigned char* getParameterBlock() const;
//   void setDirty();                                                // a value changed
// A definition without a name counts as none. Every operation returns false, storing and
// logging nothing, for an unknown id, a value type the form does not take, or an index,
// component or array index out of range.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "core/CMatrix4.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vector4d.h"
#include "io/IAttributes.h"
#include "video/CLight.h"
#include "video/ITexture.h"
#include "video/PooledMatrix.h"
#include "video/SColor.h"
#include "video/shader/SShaderParameterDef.h"
#include "video/shader/SShaderParameterTypeInspection.h"

namespace strova {
namespace video {
namespace detail {

typedef boost::intrusive_ptr<ITexture> TexturePtr;
typedef boost::intrusive_ptr<CLight> LightPtr;
typedef core::CMatrix4<float> Matrix;

// The element types of the value overloads and their value types.
template <typename T>
struct SIsValidSetMaterialParamaterOverload : std::false_type {};
// Ties a C++ type to exactly one value type. The template overloads are enabled by this trait, so
// a type that is not listed, such as Matrix, takes no part in them and has functions of its own.
// TexturePtr is listed under the 2D sampler although it serves every sampler kind; accepts and
// acceptsValue deal with the other kinds.
#define STROVA_PARAMETER_ELEMENT(T, VT)                                    \
  template <>                                                              \
  struct SIsValidSetMaterialParamaterOverload<T> : std::true_type {        \
    static const unsigned ValueType = VT;                                  \
  };
STROVA_PARAMETER_ELEMENT(int, ESPVT_INT)
STROVA_PARAMETER_ELEMENT(core::vector2d<int>, ESPVT_INT2)
STROVA_PARAMETER_ELEMENT(core::vector3d<int>, ESPVT_INT3)
STROVA_PARAMETER_ELEMENT(core::vector4d<int>, ESPVT_INT4)
STROVA_PARAMETER_ELEMENT(float, ESPVT_FLOAT)
STROVA_PARAMETER_ELEMENT(core::vector2d<float>, ESPVT_FLOAT2)
STROVA_PARAMETER_ELEMENT(core::vector3d<float>, ESPVT_FLOAT3)
STROVA_PARAMETER_ELEMENT(core::vector4d<float>, ESPVT_FLOAT4)
STROVA_PARAMETER_ELEMENT(SColor, ESPVT_COLOR)
STROVA_PARAMETER_ELEMENT(SColorf, ESPVT_COLORF)
STROVA_PARAMETER_ELEMENT(TexturePtr, ESPVT_SAMPLER2D)
STROVA_PARAMETER_ELEMENT(LightPtr, ESPVT_LIGHT)
#undef STROVA_PARAMETER_ELEMENT

// The component types of setParameterElement and their base value types.
template <typename T>
struct SIsValidSetMaterialParameterElementOverload : std::false_type {};
// Components are matched on their base type, with no conversion: an int can't be written into a
// float vector this way.
template <>
struct SIsValidSetMaterialParameterElementOverload<unsigned char> : std::true_type {
  static const unsigned BaseType = ESPVT_UBYTE;
};
template <>
struct SIsValidSetMaterialParameterElementOverload<int> : std::true_type {
  static const unsigned BaseType = ESPVT_INT;
};
template <>
struct SIsValidSetMaterialParameterElementOverload<float> : std::true_type {
  static const unsigned BaseType = ESPVT_FLOAT;
};

// Value element types stored by value (everything but textures and lights).
template <typename T>
struct SIsPlainElement
    : std::integral_constant<bool, SIsValidSetMaterialParamaterOverload<T>::value &&
                                       !std::is_same<T, TexturePtr>::value && !std::is_same<T, LightPtr>::value> {};

// The sampler value type of a texture: "sampler2D" plus the texture's type.
inline unsigned getSamplerKind(const ITexture& texture) { return ESPVT_SAMPLER2D + texture.getType(); }

// Reference slots of a block.
template <typename P>
inline P* loadPointer(const unsigned char* slot) {
  // Slots are packed without alignment, so the pointer is copied out as bytes instead of being
  // read through a cast, which would be undefined on an odd address.
  P* p;
  std::memcpy(&p, slot, sizeof(p));
  return p;
}
template <typename P>
inline void storePointer(unsigned char* slot, P* p) {
  // The overwritten pointer is not released; callers that own a reference through it deal with
  // that themselves.
  std::memcpy(slot, &p, sizeof(p));
}

// Stores a counted object into a slot: the new one is grabbed before the old one is
// released (which may destroy it).
template <typename P>
inline void assignCounted(unsigned char* slot, P* object) {
  // If the slot already holds this object as its last reference, dropping first would destroy it
  // before the new grab. Grabbing first takes the count from 1 to 2 and back to 1. Null is skipped
  // on either side, so the same function also clears a slot.
  if (object) object->grab();
  P* old = loadPointer<P>(slot);
  storePointer(slot, object);
  if (old) old->drop();
}

// A "float4x4" slot: an identity-flagged matrix gives the pooled one back, any other is
// copied into the slot's pooled matrix (taking one when the slot has none).
void storeMatrix(unsigned char* slot, const Matrix& matrix);
// The result refers to the slot's pooled matrix or to the shared identity, so copy it before the
// slot is next written or dropped.
const Matrix& loadMatrix(const unsigned char* slot);

// Stores an array of textures into the elements of a sampler parameter; an element whose
// texture is of another sampler kind keeps its texture, with a log line.
void setArrayParameter(const SShaderParameterDef& def, unsigned char* first, const TexturePtr* textures, int stride);

// A matrix read from attributes counts as the identity when flagged, or when its diagonal
// is within 1e-6 of 1 and every other element within 1e-6 of 0.
bool isNearlyIdentity(const Matrix& matrix);

// The element conversions of the converting forms.
template <typename T>
inline void setParameterAt(unsigned storedType, unsigned char* element, const T& value) {
  // T fixes the caller's type at compile time, while the stored type is known only at run time.
  // The two must be a convertible pair; accepts checks that before this is reached.
  convertElement(SIsValidSetMaterialParamaterOverload<T>::ValueType, &value, storedType, element);
}
template <typename T>
inline void getParameterAt(unsigned storedType, const unsigned char* element, T& value) {
  convertElement(storedType, element, SIsValidSetMaterialParamaterOverload<T>::ValueType, &value);
}

// A layer between a parameter owner and its base class that holds no data and reaches the
// definitions and the block through owner(). The typed calls end in getElement, setElement,
// getArray or setArray; the untyped ones pick T from a run-time value type and then join the same
// path. That path checks definition, type and index before it touches the block. Set calls report
// through setDirty; the attribute, drop, grab and initialising calls don't.
template <class TOwner, class TBase>
class IMaterialParameters : public TBase {
  typedef SShaderParameterTypeInspection Inspect;

 public:
  // ---- one element ---------------------------------------------------------------------

  template <typename T>
  typename std::enable_if<SIsValidSetMaterialParamaterOverload<T>::value, bool>::type getParameter(
      uint16_t id, uint32_t index, T& value) const {
    return getElement(id, index, value, false);
  }
  template <typename T>
  typename std::enable_if<SIsValidSetMaterialParamaterOverload<T>::value, bool>::type setParameter(
      uint16_t id, uint32_t index, const T& value) {
    return setElement(id, index, value, false);
  }
  template <typename T>
  typename std::enable_if<SIsValidSetMaterialParamaterOverload<T>::value, bool>::type getParameterCvt(
      uint16_t id, uint32_t index, T& value) const {
    return getElement(id, index, value, true);
  }
  template <typename T>
  typename std::enable_if<SIsValidSetMaterialParamaterOverload<T>::value, bool>::type setParameterCvt(
      uint16_t id, uint32_t index, const T& value) {
    return setElement(id, index, value, true);
  }

  // ---- whole arrays (element k of the caller's array at k * stride; 0 = sizeof(T)) ----

  template <typename T>
  typename std::enable_if<SIsValidSetMaterialParamaterOverload<T>::value, bool>::type getParameter(
      uint16_t id, T* values, int stride) const {
    // No count is passed, so the caller's array must have room for ArraySize elements.
    return getArray(id, values, stride, false);
  }
  template <typename T>
  typename std::enable_if<SIsValidSetMaterialParamaterOverload<T>::value, bool>::type setParameter(
      uint16_t id, const T* values, int stride) {
    // Textures are checked one by one: an element of the wrong kind is skipped and logged, and the
    // call still returns true.
    return setArray(id, values, stride, false);
  }
  template <typename T>
  typename std::enable_if<SIsValidSetMaterialParamaterOverload<T>::value, bool>::type getParameterCvt(
      uint16_t id, T* values, int stride) const {
    // Stride lets the values sit inside larger structures: with a stride of 32, element 2 is
    // written at byte 64.
    return getArray(id, values, stride, true);
  }
  template <typename T>
  typename std::enable_if<SIsValidSetMaterialParamaterOverload<T>::value, bool>::type setParameterCvt(
      uint16_t id, const T* values, int stride) {
    return setArray(id, values, stride, true);
  }

  // ---- matrices ("float4x4" only; the converting forms do the same) ---------------------

  bool getParameter(uint16_t id, uint32_t index, Matrix& value) const {
    // A matrix slot is a pointer, so it can't go through the generic element path, which copies
    // values.
    const SShaderParameterDef* d = matrixDef(id);
    if (!d || index >= d->ArraySize) return false;
    value = loadMatrix(element(*d, index));
    return true;
  }
  bool setParameter(uint16_t id, uint32_t index, const Matrix& value) {
    const SShaderParameterDef* d = matrixDef(id);
    if (!d || index >= d->ArraySize) return false;
    // Called without comparing old and new, so storing an equal matrix still marks the owner as
    // changed.
    owner()->setDirty();
    storeMatrix(element(*d, index), value);
    return true;
  }
  bool getParameter(uint16_t id, Matrix& value) const { return getParameter(id, 0u, value); }
  bool setParameter(uint16_t id, const Matrix& value) { return setParameter(id, 0u, value); }
  // Templates so that a literal 0 index never reads as a null matrix array.
  template <typename M>
  typename std::enable_if<std::is_same<M, Matrix>::value, bool>::type getParameter(uint16_t id, M* values,
                                                                                    int stride) const {
    const SShaderParameterDef* d = matrixDef(id);
    if (!d) return false;
    const int step = stride ? stride : static_cast<int>(sizeof(Matrix));
    // Slots without a pooled matrix yield the identity, so every element of the caller's array is
    // written.
    for (uint32_t k = 0; k < d->ArraySize; ++k) *at(values, k, step) = loadMatrix(element(*d, k));
    return true;
  }
  template <typename M>
  typename std::enable_if<std::is_same<M, Matrix>::value, bool>::type setParameter(uint16_t id, const M* values,
                                                                                    int stride) {
    const SShaderParameterDef* d = matrixDef(id);
    if (!d) return false;
    owner()->setDirty();
    const int step = stride ? stride : static_cast<int>(sizeof(Matrix));
    for (uint32_t k = 0; k < d->ArraySize; ++k) storeMatrix(element(*d, k), *at(values, k, step));
    return true;
  }
  bool getParameterCvt(uint16_t id, uint32_t index, Matrix& value) const { return getParameter(id, index, value); }
  bool setParameterCvt(uint16_t id, uint32_t index, const Matrix& value) { return setParameter(id, index, value); }
  bool getParameterCvt(uint16_t id, Matrix& value) const { return getParameter(id, value); }
  bool setParameterCvt(uint16_t id, const Matrix& value) { return setParameter(id, value); }
  template <typename M>
  typename std::enable_if<std::is_same<M, Matrix>::value, bool>::type getParameterCvt(uint16_t id, M* values,
                                                                                       int stride) const {
    return getParameter(id, values, stride);
  }
  template <typename M>
  typename std::enable_if<std::is_same<M, Matrix>::value, bool>::type setParameterCvt(uint16_t id, const M* values,
                                                                                       int stride) {
    return setParameter(id, values, stride);
  }

  // ---- one component of one element ----------------------------------------------------

  template <typename T>
  typename std::enable_if<SIsValidSetMaterialParameterElementOverload<T>::value, bool>::type setParameterElement(
      uint16_t id, uint32_t arrayIndex, uint8_t component, T value) {
    const SShaderParameterDef* d = def(id);
    // Component and array index are checked separately, because an overlarge component would
    // otherwise land in the next element: component 3 of a float3 is component 0 of the one after.
    if (!d || Inspect::ValueTypeBaseType[d->ValueType] != SIsValidSetMaterialParameterElementOverload<T>::BaseType ||
        component >= Inspect::ValueTypeArraySize[d->ValueType] || arrayIndex >= d->ArraySize)
      return false;
    // A matrix slot holds a pointer, so a write at the byte offset computed below would damage
    // that pointer.
    if (d->ValueType == ESPVT_FLOAT4X4) return setMatrixComponent(*d, arrayIndex, component, value);
    // Components lie back to back across elements. For a float3, component 1 of element 2 is (2 *
    // 3 + 1) * 4 = 28 bytes past Index.
    unsigned char* p = block() + d->Index +
                       (static_cast<size_t>(arrayIndex) * Inspect::ValueTypeArraySize[d->ValueType] + component) *
                           sizeof(T);
    // Copied out first, since the address may be unaligned. The comparison is by value and not by
    // bytes: 0.0 and -0.0 count as equal, and a NaN counts as a change.
    T old;
    std::memcpy(&old, p, sizeof(T));
    if (old != value) owner()->setDirty();
    std::memcpy(p, &value, sizeof(T));
    return true;
  }

  // ---- untyped: the caller's data has value type valueType -----------------------------

  bool getParameter(uint16_t id, uint32_t index, E_SHADER_PARAMETER_VALUE_TYPE valueType, void* value) const {
    // valueType must describe what value really points to, because the pointer is cast to that
    // type without a check. For samplers and lights that means a TexturePtr or LightPtr, not a raw
    // object pointer.
    return dispatchElement(id, index, valueType, value, false, false);
  }
  bool setParameter(uint16_t id, uint32_t index, E_SHADER_PARAMETER_VALUE_TYPE valueType, const void* value) {
    // The const is cast away only to share one dispatcher; with set true the data is read, not
    // written.
    return dispatchElement(id, index, valueType, const_cast<void*>(value), true, false);
  }
  bool getParameterCvt(uint16_t id, uint32_t index, E_SHADER_PARAMETER_VALUE_TYPE valueType, void* value) const {
    return dispatchElement(id, index, valueType, value, false, true);
  }
  bool setParameterCvt(uint16_t id, uint32_t index, E_SHADER_PARAMETER_VALUE_TYPE valueType, const void* value) {
    return dispatchElement(id, index, valueType, const_cast<void*>(value), true, true);
  }
  bool getParameter(uint16_t id, E_SHADER_PARAMETER_VALUE_TYPE valueType, void* values, int stride) const {
    return dispatchArray(id, valueType, values, stride, false, false);
  }
  bool setParameter(uint16_t id, E_SHADER_PARAMETER_VALUE_TYPE valueType, const void* values, int stride) {
    return dispatchArray(id, valueType, const_cast<void*>(values), stride, true, false);
  }
  bool getParameterCvt(uint16_t id, E_SHADER_PARAMETER_VALUE_TYPE valueType, void* values, int stride) const {
    return dispatchArray(id, valueType, values, stride, false, true);
  }
  bool setParameterCvt(uint16_t id, E_SHADER_PARAMETER_VALUE_TYPE valueType, const void* values, int stride) {
    return dispatchArray(id, valueType, const_cast<void*>(values), stride, true, true);
  }

  // ---- references held by the block ----------------------------------------------------

  // Gives back every pooled matrix, texture and light of the parameter; its elements are
  // left with none.
  void dropParameter(uint16_t id) {
    // Plain values hold no references, so their bytes are left as they are.
    const SShaderParameterDef* d = def(id);
    if (!d || !Inspect::isReference(d->ValueType)) return;
    for (uint32_t k = 0; k < d->ArraySize; ++k) {
      unsigned char* slot = element(*d, k);
      if (d->ValueType == ESPVT_FLOAT4X4) {
        givePooledMatrix(loadPointer<Matrix>(slot));
        // Without this the slot would still point to a matrix that has gone back to the pool; null
        // makes it read as the identity.
        storePointer<Matrix>(slot, nullptr);
      } else if (d->ValueType == ESPVT_LIGHT) {
        assignCounted<CLight>(slot, nullptr);
      } else {
        assignCounted<ITexture>(slot, nullptr);
      }
    }
  }
  // The definitions and the block must still be readable here, so an owner being destroyed has to
  // call this before it gives up either.
  void dropParameters() {
    for (uint16_t id = 0, n = owner()->getParameterDefCount(); id < n; ++id) dropParameter(id);
  }
  // Makes a block copied byte for byte from another one own its references: each pooled
  // matrix is duplicated, each texture and light grabbed once more.
  void grabParameters() {
    // Must run once, right after the byte copy and before any write to or drop of the new block;
    // otherwise the copy would release references that belong to the source.
    for (uint16_t id = 0, n = owner()->getParameterDefCount(); id < n; ++id) {
      const SShaderParameterDef* d = def(id);
      if (!d || !Inspect::isReference(d->ValueType)) continue;
      for (uint32_t k = 0; k < d->ArraySize; ++k) {
        unsigned char* slot = element(*d, k);
        if (d->ValueType == ESPVT_FLOAT4X4) {
          Matrix* shared = loadPointer<Matrix>(slot);
          // A matrix can't be shared the way a texture is, because storeMatrix writes into the
          // slot's own matrix and would change the other block too.
          if (shared) storePointer(slot, takePooledMatrix(*shared));
        } else if (d->ValueType == ESPVT_LIGHT) {
          // Counted objects stay shared; only the count rises, so the slot itself isn't rewritten.
          if (CLight* light = loadPointer<CLight>(slot)) light->grab();
        } else if (ITexture* texture = loadPointer<ITexture>(slot)) {
          texture->grab();
        }
      }
    }
  }
  // ---- attribute form ------------------------------------------------------------------

  // Every parameter in id order, each as its own group (see serializeParameter).
  void serializeAttributes(io::IAttributes* attributes) const {
    for (uint16_t id = 0, n = owner()->getParameterDefCount(); id < n; ++id) serializeParameter(attributes, id);
  }
  // The values only, read back by position; setDirty is not called.
  void deserializeAttributes(io::IAttributes* attributes) {
    // The definitions must match those used for writing, since groups are entered by parameter
    // name and values are taken by position.
    for (uint16_t id = 0, n = owner()->getParameterDefCount(); id < n; ++id) deserializeParameter(attributes, id);
  }
  // A group named by the parameter: "Type", "Value Type", "Array Size", then one attribute
  // per element ("value" for a single one, "[0]", "[1]"... otherwise).
  void serializeParameter(io::IAttributes* attributes, uint16_t id) const {
    const SShaderParameterDef* d = def(id);
    if (!d) return;
    attributes->push(d->Name.get());
    attributes->addEnum("Type", d->Type, getStringsInternal(static_cast<E_SHADER_PARAMETER_TYPE*>(nullptr)), true);
    attributes->addEnum("Value Type", d->ValueType,
                        getStringsInternal(static_cast<E_SHADER_PARAMETER_VALUE_TYPE*>(nullptr)), true);
    // These three attributes take positions 0 to 2, and deserializeParameter starts at 3 because
    // of that; adding or removing one here would shift every value.
    attributes->addInt("Array Size", static_cast<int>(d->ArraySize), true);
    for (uint32_t k = 0; k < d->ArraySize; ++k) {
      // Sixteen bytes hold the longest index name: "[4294967295]" is 12 characters plus the
      // terminator.
      char name[16];
      if (d->ArraySize == 1)
        std::strcpy(name, "value");
      else
        std::snprintf(name, sizeof(name), "[%u]", k);
      writeElementAttribute(attributes, name, d->ValueType, element(*d, k));
    }
    attributes->pop();
  }
  // Goes by position and not by the written element names. The stored type, value type and array
  // size are not looked at; the current definition decides how many elements are read and as what.
  void deserializeParameter(io::IAttributes* attributes, uint16_t id) {
    const SShaderParameterDef* d = def(id);
    if (!d) return;
    attributes->push(d->Name.get());
    // For an array of 4, the values come from positions 3 to 6.
    for (uint32_t k = 0; k < d->ArraySize; ++k)
      readElementAttribute(attributes, static_cast<int>(3 + k), d->ValueType, element(*d, k));
    attributes->pop();
  }

  // Sets element 0 of every parameter to its neutral value (numbers 0, "float4" and
  // "colorf" ones, "color" white, matrices identity, no texture or light); later elements
  // and "float2x2" and "float3x3" values stay.
  void initParametersToIdentity() {
    // The reference cases go through the storing helpers, so that whatever the slot held is given
    // back. The slots must therefore hold valid pointers or null beforehand, as they do in a
    // zeroed block.
    for (uint16_t id = 0, n = owner()->getParameterDefCount(); id < n; ++id) {
      const SShaderParameterDef* d = def(id);
      if (!d || d->ArraySize == 0) continue;
      unsigned char* slot = element(*d, 0);
      switch (d->ValueType) {
        case ESPVT_FLOAT2X2:
        case ESPVT_FLOAT3X3:
          break;
        case ESPVT_FLOAT4:
        case ESPVT_COLORF: {
          const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
          std::memcpy(slot, ones, sizeof(ones));
          break;
        }
        case ESPVT_COLOR:
          std::memset(slot, 0xFF, 4);
          break;
        case ESPVT_FLOAT4X4:
          storeMatrix(slot, core::IdentityMatrix);
          break;
        case ESPVT_LIGHT:
          assignCounted<CLight>(slot, nullptr);
          break;
        default:
          // Samplers need the counted path; the remaining types are cleared over their table size.
          // All-zero bytes read as 0 for int and as 0.0 for IEEE floats.
          if (isSamplerValueType(d->ValueType))
            assignCounted<ITexture>(slot, nullptr);
          else
            std::memset(slot, 0, Inspect::ValueTypeSize[d->ValueType]);
          break;
      }
    }
  }

 protected:
  // The static casts hold only when TOwner derives from this very instantiation.
  TOwner* owner() { return static_cast<TOwner*>(this); }
  const TOwner* owner() const { return static_cast<const TOwner*>(this); }
  unsigned char* block() { return owner()->getParameterBlock(); }
  const unsigned char* block() const { return owner()->getParameterBlock(); }

  const SShaderParameterDef* def(uint16_t id) const {
    // The one gate to a definition: unknown ids, unnamed definitions and invalid value types all
    // come back as null. Callers index the size tables with ValueType right after this, so they
    // rely on the type check made here.
    const SShaderParameterDef* d = owner()->getParameterDef(id);
    return d && d->isValid() && Inspect::isValueType(d->ValueType) ? d : nullptr;
  }
  const SShaderParameterDef* matrixDef(uint16_t id) const {
    const SShaderParameterDef* d = def(id);
    return d && d->ValueType == ESPVT_FLOAT4X4 ? d : nullptr;
  }
  unsigned char* element(const SShaderParameterDef& d, uint32_t k) {
    // Index and the sizes are in bytes, and k isn't checked here. With Index 3, element 2 of a
    // float3 array starts at 3 + 2 * 12 = 27; such odd addresses are why values are moved with
    // memcpy.
    return block() + d.Index + static_cast<size_t>(k) * Inspect::ValueTypeSize[d.ValueType];
  }
  const unsigned char* element(const SShaderParameterDef& d, uint32_t k) const {
    return block() + d.Index + static_cast<size_t>(k) * Inspect::ValueTypeSize[d.ValueType];
  }

 private:
  template <typename V>
  static V loadValue(const unsigned char* p) {
    // V must be a type that can be copied as plain bytes, as it is filled straight from an address
    // that may be unaligned.
    V v;
    std::memcpy(static_cast<void*>(&v), p, sizeof(V));
    return v;
  }
  template <typename V>
  static void storeValue(unsigned char* p, const V& v) {
    std::memcpy(p, static_cast<const void*>(&v), sizeof(V));
  }

  static void writeElementAttribute(io::IAttributes* a, const char* name, unsigned valueType, const unsigned char* p) {
    switch (valueType) {
      case ESPVT_INT: a->addInt(name, loadValue<int>(p), false); break;
      case ESPVT_INT2: a->addVector2di(name, loadValue<core::vector2d<int>>(p), false); break;
      case ESPVT_INT3: a->addVector3di(name, loadValue<core::vector3d<int>>(p), false); break;
      case ESPVT_INT4: a->addVector4di(name, loadValue<core::vector4d<int>>(p), false); break;
      case ESPVT_FLOAT: a->addFloat(name, loadValue<float>(p), false); break;
      case ESPVT_FLOAT2: a->addVector2d(name, loadValue<core::vector2d<float>>(p), false); break;
      case ESPVT_FLOAT3: a->addVector3d(name, loadValue<core::vector3d<float>>(p), false); break;
      case ESPVT_FLOAT4: a->addVector4d(name, loadValue<core::vector4d<float>>(p), false); break;
      // Writes the matrix itself and not the pool pointer; an empty slot is written as the
      // identity.
      case ESPVT_FLOAT4X4: a->addMatrix(name, loadMatrix(p), false); break;
      case ESPVT_SAMPLER2D:
      case ESPVT_SAMPLER3D:
      case ESPVT_SAMPLERCUBE:
      // The temporary TexturePtr holds its own reference during the call, and the block's
      // reference isn't touched. A null slot is passed on as an empty pointer.
      case ESPVT_SAMPLERRECT: a->addTexture(name, TexturePtr(loadPointer<ITexture>(p)), false); break;
      case ESPVT_COLOR: a->addColor(name, loadValue<SColor>(p), false); break;
      case ESPVT_COLORF: a->addColorf(name, loadValue<SColorf>(p), false); break;
      case ESPVT_LIGHT: a->addLight(name, LightPtr(loadPointer<CLight>(p)), false); break;
      default: break;  // "ubyte", "float2x2", "float3x3": nothing
    }
  }

  static void readElementAttribute(io::IAttributes* a, int position, unsigned valueType, unsigned char* p) {
    switch (valueType) {
      case ESPVT_INT: storeValue(p, a->getInt(position)); break;
      case ESPVT_INT2: storeValue(p, a->getVector2di(position)); break;
      case ESPVT_INT3: storeValue(p, a->getVector3di(position)); break;
      case ESPVT_INT4: storeValue(p, a->getVector4di(position)); break;
      case ESPVT_FLOAT: storeValue(p, a->getFloat(position)); break;
      case ESPVT_FLOAT2: storeValue(p, a->getVector2d(position)); break;
      case ESPVT_FLOAT3: storeValue(p, a->getVector3d(position)); break;
      case ESPVT_FLOAT4: storeValue(p, a->getVector4d(position)); break;
      case ESPVT_FLOAT4X4: {
        const Matrix m = a->getMatrix(position);
        // Small rounding errors vanish here: a diagonal element read as 0.9999995 is off by 5e-7,
        // within the limit, so the exact identity is stored if the other elements pass too.
        storeMatrix(p, isNearlyIdentity(m) ? core::IdentityMatrix : m);
        break;
      }
      case ESPVT_SAMPLER2D:
      case ESPVT_SAMPLER3D:
      case ESPVT_SAMPLERCUBE:
      // The returned smart pointer lives until the end of the statement, so the object is still
      // there when assignCounted grabs it.
      case ESPVT_SAMPLERRECT: assignCounted<ITexture>(p, a->getTexture(position).get()); break;
      case ESPVT_COLOR: storeValue(p, a->getColor(position)); break;
      case ESPVT_COLORF: storeValue(p, a->getColorf(position)); break;
      case ESPVT_LIGHT: assignCounted<CLight>(p, a->getLight(position).get()); break;
      default: break;  // the position is consumed, nothing stored
    }
  }

  template <typename T>
  static T* at(T* values, uint32_t k, int stride) {
    // Steps in bytes, so the stride may exceed the element size or be negative. The signed cast
    // matters for the latter: with k 1 and stride -16 the offset is -16, where 32-bit unsigned
    // arithmetic would give 4294967280.
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(values) + static_cast<ptrdiff_t>(k) * stride);
  }
  template <typename T>
  static const T* at(const T* values, uint32_t k, int stride) {
    return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(values) + static_cast<ptrdiff_t>(k) * stride);
  }

  // Whether a parameter of stored value type takes T (plain: T's own type; converting:
  // any type that converts with it). Textures: any sampler when reading.
  template <typename T>
  static bool accepts(unsigned stored, bool convert) {
    const unsigned vt = SIsValidSetMaterialParamaterOverload<T>::ValueType;
    // Textures ignore the convert flag and pass for any sampler type; when writing, acceptsValue
    // or setArrayParameter then compares the texture's actual kind.
    if (std::is_same<T, TexturePtr>::value) return isSamplerValueType(stored);
    // Reading and writing ask the same question in the same order, stored type first, so a pair is
    // either usable both ways or not at all.
    return convert ? Inspect::converts(stored, vt) : stored == vt;
  }

  template <typename T>
  bool getElement(uint16_t id, uint32_t index, T& value, bool convert) const {
    const SShaderParameterDef* d = def(id);
    // On failure the caller's value stays as it was, so a default set beforehand survives.
    if (!d || !accepts<T>(d->ValueType, convert) || index >= d->ArraySize) return false;
    readOne(d->ValueType, element(*d, index), value);
    return true;
  }

  template <typename T>
  bool setElement(uint16_t id, uint32_t index, const T& value, bool convert) {
    const SShaderParameterDef* d = def(id);
    if (!d || !accepts<T>(d->ValueType, convert) || index >= d->ArraySize) return false;
    // Runs before writeOne, so a rejected texture leaves both the slot and the dirty state as they
    // were.
    if (!acceptsValue(*d, value)) return false;
    writeOne(d->ValueType, element(*d, index), value);
    return true;
  }

  // Types other than TexturePtr take this overload; a TexturePtr picks the plain function after
  // it, since a non-template wins over a template on an equal match.
  template <typename T>
  static bool acceptsValue(const SShaderParameterDef&, const T&) {
    return true;
  }
  static bool acceptsValue(const SShaderParameterDef& d, const TexturePtr& texture) {
    // An empty pointer passes for every sampler type, which is how a texture is cleared.
    return !texture || getSamplerKind(*texture) == d.ValueType;
  }

  template <typename T>
  static typename std::enable_if<SIsPlainElement<T>::value>::type readOne(unsigned stored, const unsigned char* p,
                                                                           T& value) {
    getParameterAt(stored, p, value);
  }
  // Assigning the raw pointer makes value take its own reference and release what it held, so the
  // result outlives a later change of the slot.
  static void readOne(unsigned, const unsigned char* p, TexturePtr& value) { value = loadPointer<ITexture>(p); }
  static void readOne(unsigned, const unsigned char* p, LightPtr& value) { value = loadPointer<CLight>(p); }

  template <typename T>
  typename std::enable_if<SIsPlainElement<T>::value>::type writeOne(unsigned stored, unsigned char* p, const T& value) {
    // Sixteen bytes fit the largest plain types, four ints or four floats. The value is converted
    // into this buffer first, so that old and new contents can be compared before the slot is
    // overwritten.
    unsigned char converted[16];
    setParameterAt(stored, converted, value);
    // The owner is told before the new bytes land, so during setDirty the block still holds the
    // old value.
    if (elementsDiffer(stored, converted, p, std::is_same<T, SColorf>::value)) owner()->setDirty();
    std::memcpy(p, converted, Inspect::ValueTypeSize[stored]);
  }
  void writeOne(unsigned, unsigned char* p, const TexturePtr& value) {
    // Objects are compared by address; setting the same texture again reports no change.
    if (loadPointer<ITexture>(p) != value.get()) owner()->setDirty();
    assignCounted<ITexture>(p, value.get());
  }
  void writeOne(unsigned, unsigned char* p, const LightPtr& value) {
    if (loadPointer<CLight>(p) != value.get()) owner()->setDirty();
    assignCounted<CLight>(p, value.get());
  }

  template <typename T>
  bool getArray(uint16_t id, T* values, int stride, bool convert) const {
    const SShaderParameterDef* d = def(id);
    if (!d || !accepts<T>(d->ValueType, convert)) return false;
    const int step = stride ? stride : static_cast<int>(sizeof(T));
    // Equal types and tight packing allow one copy of the whole run. Textures and lights must not
    // take this path, because copying pointer bytes would bypass their reference counts.
    if (SIsPlainElement<T>::value && step == static_cast<int>(sizeof(T)) &&
        d->ValueType == SIsValidSetMaterialParamaterOverload<T>::ValueType) {
      std::memcpy(static_cast<void*>(values), element(*d, 0), static_cast<size_t>(d->ArraySize) * sizeof(T));
      return true;
    }
    for (uint32_t k = 0; k < d->ArraySize; ++k) readOne(d->ValueType, element(*d, k), *at(values, k, step));
    return true;
  }

  template <typename T>
  bool setArray(uint16_t id, const T* values, int stride, bool convert) {
    const SShaderParameterDef* d = def(id);
    if (!d || !accepts<T>(d->ValueType, convert)) return false;
    // Reported without comparing, so a whole-array call marks the owner as changed even if every
    // element was equal.
    owner()->setDirty();
    const int step = stride ? stride : static_cast<int>(sizeof(T));
    storeArray(*d, values, step);
    return true;
  }

  template <typename T>
  typename std::enable_if<SIsPlainElement<T>::value>::type storeArray(const SShaderParameterDef& d, const T* values,
                                                                      int step) {
    // For matching packed data, such as three float4 elements, this is one copy of 48 bytes.
    if (step == static_cast<int>(sizeof(T)) && d.ValueType == SIsValidSetMaterialParamaterOverload<T>::ValueType) {
      std::memcpy(element(d, 0), static_cast<const void*>(values), static_cast<size_t>(d.ArraySize) * sizeof(T));
      return;
    }
    for (uint32_t k = 0; k < d.ArraySize; ++k) setParameterAt(d.ValueType, element(d, k), *at(values, k, step));
  }
  void storeArray(const SShaderParameterDef& d, const TexturePtr* values, int step) {
    setArrayParameter(d, element(d, 0), values, step);
  }
  void storeArray(const SShaderParameterDef& d, const LightPtr* values, int step) {
    // An empty entry clears its slot, and a light listed twice is grabbed once for each slot.
    for (uint32_t k = 0; k < d.ArraySize; ++k) assignCounted<CLight>(element(d, k), at(values, k, step)->get());
  }

  bool setMatrixComponent(const SShaderParameterDef& d, uint32_t arrayIndex, uint8_t component, float value) {
    unsigned char* slot = element(d, arrayIndex);
    Matrix* m = loadPointer<Matrix>(slot);
    // A slot without a matrix means the identity, so it needs a real one before a component can be
    // written. This happens even when value equals the identity's own component.
    if (!m) {
      m = takePooledMatrix(core::IdentityMatrix);
      // Nothing has been stored yet when the pool gives no matrix, so the slot goes on reading as
      // the identity.
      if (!m) return false;
      storePointer(slot, m);
    }
    // Read through a const matrix, since the non-const access used for the write also clears the
    // identity flag.
    if ((*static_cast<const Matrix*>(m))[component] != value) owner()->setDirty();
    (*m)[component] = value;  // clears the identity flag
    return true;
  }
  // Needed so that setParameterElement compiles for unsigned char and int. For float both
  // overloads fit equally well and the non-template one wins.
  template <typename T>
  bool setMatrixComponent(const SShaderParameterDef&, uint32_t, uint8_t, T) {
    return false;
  }

  template <typename T>
  bool transferElement(uint16_t id, uint32_t index, void* value, bool set, bool convert) {
    if (set) return setElement(id, index, *static_cast<const T*>(value), convert);
    return static_cast<const IMaterialParameters*>(this)->getElement(id, index, *static_cast<T*>(value), convert);
  }
  template <typename T>
  bool transferArray(uint16_t id, void* values, int stride, bool set, bool convert) {
    if (set) return setArray(id, static_cast<const T*>(values), stride, convert);
    return static_cast<const IMaterialParameters*>(this)->getArray(id, static_cast<T*>(values), stride, convert);
  }

  bool dispatchElement(uint16_t id, uint32_t index, unsigned valueType, void* value, bool set, bool convert) const {
    // The reading calls come from const methods, so one const dispatcher serves both directions
    // and casts const away. The calls that pass set as true are made in non-const methods, so a
    // const owner is never written.
    IMaterialParameters* self = const_cast<IMaterialParameters*>(this);
    switch (valueType) {
      case ESPVT_INT: return self->transferElement<int>(id, index, value, set, convert);
      case ESPVT_INT2: return self->transferElement<core::vector2d<int>>(id, index, value, set, convert);
      case ESPVT_INT3: return self->transferElement<core::vector3d<int>>(id, index, value, set, convert);
      case ESPVT_INT4: return self->transferElement<core::vector4d<int>>(id, index, value, set, convert);
      case ESPVT_FLOAT: return self->transferElement<float>(id, index, value, set, convert);
      case ESPVT_FLOAT2: return self->transferElement<core::vector2d<float>>(id, index, value, set, convert);
      case ESPVT_FLOAT3: return self->transferElement<core::vector3d<float>>(id, index, value, set, convert);
      case ESPVT_FLOAT4: return self->transferElement<core::vector4d<float>>(id, index, value, set, convert);
      // Matrices have no transfer template, so they go to the matrix overloads, and convert plays
      // no part.
      case ESPVT_FLOAT4X4:
        return set ? self->setParameter(id, index, *static_cast<const Matrix*>(value))
                   : getParameter(id, index, *static_cast<Matrix*>(value));
      // These types share TexturePtr. When setting, the texture's own kind is compared with the
      // definition, not with this valueType.
      case ESPVT_SAMPLER2D:
      case ESPVT_SAMPLER3D:
      case ESPVT_SAMPLERCUBE:
      case ESPVT_SAMPLERRECT: return self->transferElement<TexturePtr>(id, index, value, set, convert);
      case ESPVT_COLOR: return self->transferElement<SColor>(id, index, value, set, convert);
      case ESPVT_COLORF: return self->transferElement<SColorf>(id, index, value, set, convert);
      case ESPVT_LIGHT: return self->transferElement<LightPtr>(id, index, value, set, convert);
      // Value types without a C++ element type, such as ubyte and float2x2, end here along with
      // invalid ones.
      default: return false;
    }
  }

  bool dispatchArray(uint16_t id, unsigned valueType, void* values, int stride, bool set, bool convert) const {
    IMaterialParameters* self = const_cast<IMaterialParameters*>(this);
    switch (valueType) {
      case ESPVT_INT: return self->transferArray<int>(id, values, stride, set, convert);
      case ESPVT_INT2: return self->transferArray<core::vector2d<int>>(id, values, stride, set, convert);
      case ESPVT_INT3: return self->transferArray<core::vector3d<int>>(id, values, stride, set, convert);
      case ESPVT_INT4: return self->transferArray<core::vector4d<int>>(id, values, stride, set, convert);
      case ESPVT_FLOAT: return self->transferArray<float>(id, values, stride, set, convert);
      case ESPVT_FLOAT2: return self->transferArray<core::vector2d<float>>(id, values, stride, set, convert);
      case ESPVT_FLOAT3: return self->transferArray<core::vector3d<float>>(id, values, stride, set, convert);
      case ESPVT_FLOAT4: return self->transferArray<core::vector4d<float>>(id, values, stride, set, convert);
      // The cast to a typed Matrix pointer selects the matrix array templates, which are enabled
      // for exactly that type.
      case ESPVT_FLOAT4X4:
        return set ? self->setParameter(id, static_cast<const Matrix*>(values), stride)
                   : getParameter(id, static_cast<Matrix*>(values), stride);
      case ESPVT_SAMPLER2D:
      case ESPVT_SAMPLER3D:
      case ESPVT_SAMPLERCUBE:
      case ESPVT_SAMPLERRECT: return self->transferArray<TexturePtr>(id, values, stride, set, convert);
      case ESPVT_COLOR: return self->transferArray<SColor>(id, values, stride, set, convert);
      case ESPVT_COLORF: return self->transferArray<SColorf>(id, values, stride, set, convert);
      case ESPVT_LIGHT: return self->transferArray<LightPtr>(id, values, stride, set, convert);
      default: return false;
    }
  }
};

}  // namespace detail
}  // namespace video
}  // namespace strova
