/*
 * Implements the non-template parts of parameter storage: matrix slots backed by the pool, the
 * near-identity test and texture arrays. A null matrix slot reads as the identity, so flagged
 * identity matrices take no pool entry; storeMatrix and loadMatrix keep this rule between them.
 */
#include "video/material/IMaterialParameters.h"

#include <cmath>

#include "ELogLevel.h"
#include "os/Printer.h"

namespace strova {
namespace video {
namespace detail {

namespace {
const char* valueTypeName(unsigned valueType) {
  // The bound keeps an invalid type out of the name table when an error is logged.
  return valueType < ESPVT_COUNT ? getStringsInternal(static_cast<E_SHADER_PARAMETER_VALUE_TYPE*>(nullptr))[valueType]
                                 : "unknown";
}
}  // namespace

void storeMatrix(unsigned char* slot, const Matrix& matrix) {
  Matrix* own = loadPointer<Matrix>(slot);
  // Only the flag is consulted, so an unflagged matrix with identity values still gets a pooled
  // copy.
  if (matrix.getDefinitelyIdentityMatrix()) {
    givePooledMatrix(own);
    storePointer<Matrix>(slot, nullptr);
    return;
  }
  if (own)
    *own = matrix;
  else
    storePointer(slot, takePooledMatrix(matrix));
}

const Matrix& loadMatrix(const unsigned char* slot) {
  const Matrix* own = loadPointer<Matrix>(slot);
  return own ? *own : core::IdentityMatrix;
}

bool isNearlyIdentity(const Matrix& matrix) {
  if (matrix.getDefinitelyIdentityMatrix()) return true;
  for (int i = 0; i < 16; ++i) {
    const float expected = (i % 5 == 0) ? 1.0f : 0.0f;
    // Written as a negated comparison so that a NaN element also fails. The diagonal elements are
    // 0, 5, 10 and 15.
    if (!(std::fabs(matrix[i] - expected) <= 1e-6f)) return false;
  }
  return true;
}

void setArrayParameter(const SShaderParameterDef& def, unsigned char* first, const TexturePtr* textures, int stride) {
  const int step = stride ? stride : static_cast<int>(sizeof(TexturePtr));
  const unsigned char* source = reinterpret_cast<const unsigned char*>(textures);
  for (uint32_t k = 0; k < def.ArraySize; ++k) {
    const TexturePtr& texture = *reinterpret_cast<const TexturePtr*>(source + static_cast<ptrdiff_t>(k) * step);
    if (texture && getSamplerKind(*texture) != def.ValueType) {
      os::Printer::logf(ELOG_ERROR, "Material Parameter Error: trying to set parameter %s of type %s from type %s",
                        def.Name.get(), valueTypeName(def.ValueType), valueTypeName(getSamplerKind(*texture)));
      // Skips this element alone; the rest of the array is still stored.
      continue;
    }
    assignCounted<ITexture>(first + static_cast<size_t>(k) * SShaderParameterTypeInspection::ValueTypeSize[def.ValueType],
                            texture.get());
  }
}

}  // namespace detail
}  // namespace video
}  // namespace strova
