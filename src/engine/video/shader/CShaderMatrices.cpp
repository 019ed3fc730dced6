/*
 * Keeps the view, model and projection matrices and computes what derives from them on demand.
 * Storing a source marks its dependents in Dirty; getDerived() later computes a marked matrix and
 * clears its bit. The projection × view product is cached the same way behind a bit of its own.
 * Generations run beside this: they tell users of a source whether its value changed, and come
 * from a counter shared by the whole process.
 */
#include "video/shader/CShaderMatrices.h"

#include <atomic>
#include <cstring>

namespace strova {
namespace video {

namespace {

// Generations a matrix set takes from the process-wide count at a time.
const uint64_t GenerationBlock = 4096;

}  // namespace

uint64_t CShaderMatrices::SGenerationSource::take() {
  // Next equals End in a new source too (0 and 0), so the first call takes a block. The first
  // block of the process has Next = 1 and End = 4097 and yields 1 to 4096; the + 1 keeps 0 unused.
  // Relaxed order is enough because fetch_add alone makes the blocks distinct.
  if (Next == End) {
    static std::atomic<uint64_t> taken(0);
    Next = taken.fetch_add(GenerationBlock, std::memory_order_relaxed) + 1;
    End = Next + GenerationBlock;
  }
  return Next++;
}

CShaderMatrices::CShaderMatrices() : Dirty(0xFFFFFFFFu), ComputeCount(0) { renewGenerations(); }

void CShaderMatrices::renewGenerations() {
  for (uint64_t& generation : Generations) generation = GenerationSource.take();
}

void CShaderMatrices::set(E_TRANSFORMATION_STATE state, const Matrix& matrix) {
  // Compare before the copy below overwrites the old value. Equal bits keep the generation, but
  // the dependents are marked dirty either way.
  if (!core::sameMatrixBits(Sources[state].pointer(), matrix.pointer())) Generations[state] = GenerationSource.take();
  Sources[state] = matrix;
  // Indexed by state, so the entries must follow the enum's order: view, world, projection.
  static const uint32_t dependents[ETS_COUNT] = {ViewDependents | ViewProjectionBit, ModelDependents,
                                                 ProjectionDependents | ViewProjectionBit};
  Dirty |= dependents[state];
}

CShaderMatrices::Matrix& CShaderMatrices::getDerived(E_DERIVED_MATRIX which) {
  const uint32_t bit = 1u << which;
  if (Dirty & bit) {
    compute(which, Derived[which]);
    Dirty &= ~bit;
    ++ComputeCount;
  }
  return Derived[which];
}

void CShaderMatrices::invert(const Matrix& source, Matrix& out) {
  Matrix inverse(Matrix::EM4CONST_NOTHING);
  // A separate target keeps a failed inversion from touching out. getDerived() clears the dirty
  // bit even then, so the old value stays until a source is marked again.
  if (source.getInverse(inverse)) out = inverse;
}

const CShaderMatrices::Matrix& CShaderMatrices::getViewProjection() {
  if (Dirty & ViewProjectionBit) {
    ViewProjection = Sources[ETS_PROJECTION] * Sources[ETS_VIEW];
    Dirty &= ~ViewProjectionBit;
  }
  return ViewProjection;
}

void CShaderMatrices::compute(E_DERIVED_MATRIX which, Matrix& out) {
  const Matrix& view = Sources[ETS_VIEW];
  const Matrix& model = Sources[ETS_WORLD];
  const Matrix& projection = Sources[ETS_PROJECTION];
  switch (which) {
    case EDM_MODEL_VIEW: out = view * model; break;
    case EDM_MODEL_VIEW_PROJECTION: out = getViewProjection() * model; break;
    case EDM_MODEL_INVERSE: invert(model, out); break;
    case EDM_VIEW_INVERSE: invert(view, out); break;
    case EDM_VIEW_PROJECTION_INVERSE: invert(view * projection, out); break;
    case EDM_MODEL_VIEW_INVERSE: invert(view * model, out); break;
    case EDM_MODEL_VIEW_PROJECTION_INVERSE: invert(getViewProjection() * model, out); break;
    // Inverse transposes go through getDerived(), so the inverse is cached and counted as well:
    // after a new model this request adds 2 to ComputeCount. The inverse's bit must therefore be
    // marked whenever its transpose's bit is.
    case EDM_MODEL_INVERSE_TRANSPOSE: out = getDerived(EDM_MODEL_INVERSE).getTransposed(); break;
    case EDM_VIEW_INVERSE_TRANSPOSE: out = getDerived(EDM_VIEW_INVERSE).getTransposed(); break;
    case EDM_VIEW_PROJECTION_INVERSE_TRANSPOSE:
      out = getDerived(EDM_VIEW_PROJECTION_INVERSE).getTransposed();
      break;
    case EDM_MODEL_VIEW_INVERSE_TRANSPOSE: out = getDerived(EDM_MODEL_VIEW_INVERSE).getTransposed(); break;
    case EDM_MODEL_VIEW_PROJECTION_INVERSE_TRANSPOSE:
      out = getDerived(EDM_MODEL_VIEW_PROJECTION_INVERSE).getTransposed();
      break;
    case EDM_MODEL_TRANSPOSE: out = model.getTransposed(); break;
    case EDM_VIEW_TRANSPOSE: out = view.getTransposed(); break;
    case EDM_MODEL_VIEW_TRANSPOSE: out = (view * model).getTransposed(); break;
    case EDM_MODEL_VIEW_PROJECTION_TRANSPOSE: out = (getViewProjection() * model).getTransposed(); break;
    case EDM_PROJECTION_INVERSE: invert(projection, out); break;
    case EDM_PROJECTION_TRANSPOSE: out = projection.getTransposed(); break;
    case EDM_PROJECTION_INVERSE_TRANSPOSE: out = getDerived(EDM_PROJECTION_INVERSE).getTransposed(); break;
    case EDM_COUNT: break;
  }
}

void CShaderMatrices::applyPositionScaleOffset(const float scale[3], const float offset[3]) {
  Matrix& model = Sources[ETS_WORLD];
  // The translation below needs the unscaled columns, hence the copy. With an identity model, x
  // scale 2 and x offset 5, model[0] becomes 2 and model[12] becomes 5, so q = 3 lands at 11. A
  // second call would scale the already scaled model; set the plain one again between draws.
  const Matrix plain = model;
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 4; ++row) model[4 * column + row] = plain[4 * column + row] * scale[column];
  for (int row = 0; row < 4; ++row)
    model[12 + row] = plain[row] * offset[0] + plain[4 + row] * offset[1] + plain[8 + row] * offset[2] +
                      plain[12 + row];
  Dirty |= ModelDependents;
  Generations[ETS_WORLD] = GenerationSource.take();
}

}  // namespace video
}  // namespace strova
