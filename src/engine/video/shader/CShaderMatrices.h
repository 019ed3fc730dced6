// The transformation matrices as the shaders see them, with the nineteen matrices derived
// from them computed lazily, each behind its own dirty bit.
//
//   matrices.set(ETS_VIEW, view);                   // marks what depends on the view
//   const Matrix& mvp = matrices.getDerived(CShaderMatrices::EDM_MODEL_VIEW_PROJECTION);
//   matrices.applyPositionScaleOffset(scale, offset);   // one draw of quantized positions
//   matrices.set(ETS_WORLD, base);                  // put the plain model back
//
// "×" below is the engine's matrix product, the right operand acting first: the
// model-view matrix is view × model. The view-projection products are view × projection,
// in that order. A derived matrix is computed only when asked for and only after one of
// its sources changed; an inverse that does not exist (determinant at most 1e-6) leaves the
// previous value. The model-view-projection products start from projection × view, kept
// while the camera stays: a new model costs one product, not two.
//
// Not done here: uploading (the driver's automatic parameters), the projection's
// conversion to OpenGL depth (the caller sets the converted projection).
#pragma once

#include <cstdint>

#include "core/CMatrix4.h"
#include "video/ETransformationStates.h"

namespace strova {
namespace video {

class CShaderMatrices {
 public:
  typedef core::CMatrix4<float> Matrix;

  enum E_DERIVED_MATRIX {
    EDM_MODEL_VIEW = 0,                                  // view × model
    EDM_MODEL_VIEW_PROJECTION,                           // projection × view × model
    EDM_MODEL_INVERSE,
    EDM_VIEW_INVERSE,
    EDM_VIEW_PROJECTION_INVERSE,                         // of view × projection
    EDM_MODEL_VIEW_INVERSE,
    EDM_MODEL_VIEW_PROJECTION_INVERSE,
    EDM_MODEL_INVERSE_TRANSPOSE,
    EDM_VIEW_INVERSE_TRANSPOSE,
    EDM_VIEW_PROJECTION_INVERSE_TRANSPOSE,
    EDM_MODEL_VIEW_INVERSE_TRANSPOSE,
    EDM_MODEL_VIEW_PROJECTION_INVERSE_TRANSPOSE,
    EDM_MODEL_TRANSPOSE,
    EDM_VIEW_TRANSPOSE,
    EDM_MODEL_VIEW_TRANSPOSE,
    EDM_MODEL_VIEW_PROJECTION_TRANSPOSE,
    EDM_PROJECTION_INVERSE,
    EDM_PROJECTION_TRANSPOSE,
    EDM_PROJECTION_INVERSE_TRANSPOSE,
    EDM_COUNT
  };

  // The derived matrices each source feeds.
  static constexpr uint32_t ViewDependents = 0xEF7B;        // bits 0 1 3 4 5 6 8 9 10 11 13 14 15
  static constexpr uint32_t ModelDependents = 0xDCE7;       // bits 0 1 2 5 6 7 10 11 12 14 15
  static constexpr uint32_t ProjectionDependents = 0x78A52; // bits 1 4 6 9 11 15 16 17 18

  // Identity sources; every derived matrix dirty.
  CShaderMatrices();

  // Copies the matrix and marks the derived matrices that depend on it.
  __attribute__((hot)) void set(E_TRANSFORMATION_STATE state, const Matrix& matrix);
  const Matrix& get(E_TRANSFORMATION_STATE state) const { return Sources[state]; }
  Matrix& get(E_TRANSFORMATION_STATE state) { return Sources[state]; }

  // The derived matrix, computed first when its bit is set (the bit is then cleared).
  __attribute__((hot)) Matrix& getDerived(E_DERIVED_MATRIX which);

  // The model matrix of one draw whose positions are stored as q and mean q × scale +
  // offset: model × (scale, then offset). Marks the model's dependents.
  void applyPositionScaleOffset(const float scale[3], const float offset[3]);

  void markDirty(uint32_t bits) { Dirty |= bits; }
  uint32_t getDirtyBits() const { return Dirty; }
  // Derived matrices computed since construction (statistics for tests and benchmarks).
  uint32_t getComputeCount() const { return ComputeCount; }

  // A number that changes whenever the source's value changes (set with a different
  // matrix, a draw's scale and offset) and never comes back: a program that holds the
  // uniforms uploaded at a generation needs no upload while the generation stays.
  // Generations are unique in the process and never 0.
  uint64_t getGeneration(E_TRANSFORMATION_STATE state) const { return Generations[state]; }
  // New generations for every source: what programs hold is no longer known.
  void renewGenerations();

 private:
  __attribute__((hot)) void compute(E_DERIVED_MATRIX which, Matrix& out);
  // projection × view, computed first when its bit is set.
  const Matrix& getViewProjection();
  // The dirty bit of the kept projection × view, past the derived matrices' bits: the view
  // and the projection set it, the model does not.
  static constexpr uint32_t ViewProjectionBit = 1u << EDM_COUNT;
  // Hands out generations no other source in the process had or will have: the next of a
  // block taken from the process-wide count, a new block when this one is used up (one
  // atomic step per block, not per change). A copy starts without a block, so that two
  // sets never hand out the same numbers.
  struct SGenerationSource {
    uint64_t Next = 0;
    uint64_t End = 0;
    SGenerationSource() = default;
    SGenerationSource(const SGenerationSource&) {}
    SGenerationSource& operator=(const SGenerationSource&) { return *this; }
    __attribute__((hot)) uint64_t take();
  };
  // The inverse into out; out keeps its value when there is none.
  static void invert(const Matrix& source, Matrix& out);

  Matrix Sources[ETS_COUNT];
  Matrix Derived[EDM_COUNT];
  Matrix ViewProjection;
  uint32_t Dirty;
  uint32_t ComputeCount;
  uint64_t Generations[ETS_COUNT];
  SGenerationSource GenerationSource;
};

}  // namespace video
}  // namespace strova
