// The shader-side matrices against glm: every derived matrix, the dirty bits each source
// sets, the lazy computation and the per-draw position scale and offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "video/shader/CShaderMatrices.h"

namespace strova {
namespace video {
namespace {

typedef CShaderMatrices::Matrix Matrix;

// Both libraries keep the elements column by column with the translation in 12-14.
Matrix fromGlm(const glm::mat4& m) {
  Matrix out(Matrix::EM4CONST_NOTHING);
  const float* p = glm::value_ptr(m);
  for (int i = 0; i < 16; ++i) out[i] = p[i];
  return out;
}

void expectNear(const glm::mat4& expected, const Matrix& actual, const char* what) {
  const float* e = glm::value_ptr(expected);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(e[i], actual[i], 1e-4f) << what << " element " << i;
}

struct MatrixSet {
  glm::mat4 view = glm::lookAt(glm::vec3(3, 4, 5), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
  glm::mat4 model = glm::scale(glm::rotate(glm::translate(glm::mat4(1), glm::vec3(1, -2, 0.5f)), 0.7f,
                                           glm::vec3(0.2f, 1, 0.3f)),
                               glm::vec3(2, 1.5f, 0.5f));
  glm::mat4 projection = glm::perspective(0.9f, 1.5f, 0.5f, 80.0f);
};

TEST(ShaderMatricesTest, EveryDerivedMatrixMatchesGlm) {
  MatrixSet s;
  CShaderMatrices m;
  m.set(ETS_VIEW, fromGlm(s.view));
  m.set(ETS_WORLD, fromGlm(s.model));
  m.set(ETS_PROJECTION, fromGlm(s.projection));
  const glm::mat4 mv = s.view * s.model;
  const glm::mat4 mvp = s.projection * mv;
  const glm::mat4 vp = s.view * s.projection;  // the view-projection order the shaders get
  const glm::mat4 expected[CShaderMatrices::EDM_COUNT] = {
      mv,
      mvp,
      glm::inverse(s.model),
      glm::inverse(s.view),
      glm::inverse(vp),
      glm::inverse(mv),
      glm::inverse(mvp),
      glm::transpose(glm::inverse(s.model)),
      glm::transpose(glm::inverse(s.view)),
      glm::transpose(glm::inverse(vp)),
      glm::transpose(glm::inverse(mv)),
      glm::transpose(glm::inverse(mvp)),
      glm::transpose(s.model),
      glm::transpose(s.view),
      glm::transpose(mv),
      glm::transpose(mvp),
      glm::inverse(s.projection),
      glm::transpose(s.projection),
      glm::transpose(glm::inverse(s.projection)),
  };
  for (int i = 0; i < CShaderMatrices::EDM_COUNT; ++i) {
    const std::string what = "derived matrix " + std::to_string(i);
    expectNear(expected[i], m.getDerived(static_cast<CShaderMatrices::E_DERIVED_MATRIX>(i)), what.c_str());
  }
  EXPECT_EQ(0u, m.getDirtyBits() & 0x7FFFFu);
}

TEST(ShaderMatricesTest, EachSourceMarksItsDependents) {
  struct Case {
    E_TRANSFORMATION_STATE State;
    std::vector<int> Bits;
  } cases[] = {
      {ETS_VIEW, {0, 1, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15}},
      {ETS_WORLD, {0, 1, 2, 5, 6, 7, 10, 11, 12, 14, 15}},
      {ETS_PROJECTION, {1, 4, 6, 9, 11, 15, 16, 17, 18}},
  };
  for (const Case& c : cases) {
    CShaderMatrices m;
    for (int i = 0; i < CShaderMatrices::EDM_COUNT; ++i) m.getDerived(static_cast<CShaderMatrices::E_DERIVED_MATRIX>(i));
    m.set(c.State, Matrix());
    uint32_t expected = 0;
    for (int b : c.Bits) expected |= 1u << b;
    EXPECT_EQ(expected, m.getDirtyBits() & 0x7FFFFu) << "state " << c.State;
  }
}

TEST(ShaderMatricesTest, ADerivedMatrixIsComputedOnceUntilASourceChanges) {
  MatrixSet s;
  CShaderMatrices m;
  m.set(ETS_PROJECTION, fromGlm(s.projection));
  m.getDerived(CShaderMatrices::EDM_MODEL_VIEW_PROJECTION_INVERSE);
  const uint32_t computed = m.getComputeCount();
  m.getDerived(CShaderMatrices::EDM_MODEL_VIEW_PROJECTION_INVERSE);
  EXPECT_EQ(computed, m.getComputeCount());

  // Only the model changes: the projection inverse stays clean, the products do not.
  m.getDerived(CShaderMatrices::EDM_PROJECTION_INVERSE);
  m.getDerived(CShaderMatrices::EDM_MODEL_VIEW);
  m.set(ETS_WORLD, fromGlm(s.model));
  EXPECT_FALSE(m.getDirtyBits() & (1u << CShaderMatrices::EDM_PROJECTION_INVERSE));
  EXPECT_TRUE(m.getDirtyBits() & (1u << CShaderMatrices::EDM_MODEL_VIEW));
  EXPECT_TRUE(m.getDirtyBits() & (1u << CShaderMatrices::EDM_MODEL_VIEW_PROJECTION));
  expectNear(s.model, m.getDerived(CShaderMatrices::EDM_MODEL_VIEW), "model view with an identity view");
}

TEST(ShaderMatricesTest, AGenerationChangesWithItsSourcesValueOnly) {
  MatrixSet s;
  CShaderMatrices m, other;
  // Generations are unique across sets and never 0.
  for (int state = 0; state < ETS_COUNT; ++state) {
    const E_TRANSFORMATION_STATE t = static_cast<E_TRANSFORMATION_STATE>(state);
    EXPECT_NE(0u, m.getGeneration(t));
    EXPECT_NE(m.getGeneration(t), other.getGeneration(t));
  }
  const uint64_t view = m.getGeneration(ETS_VIEW), projection = m.getGeneration(ETS_PROJECTION);
  m.set(ETS_WORLD, fromGlm(s.model));
  const uint64_t model = m.getGeneration(ETS_WORLD);
  m.set(ETS_WORLD, fromGlm(s.model));  // the same value again
  EXPECT_EQ(model, m.getGeneration(ETS_WORLD));
  EXPECT_EQ(view, m.getGeneration(ETS_VIEW));
  EXPECT_EQ(projection, m.getGeneration(ETS_PROJECTION));

  const float scale[3] = {2, 2, 2}, offset[3] = {1, 0, 0};
  m.applyPositionScaleOffset(scale, offset);
  const uint64_t scaled = m.getGeneration(ETS_WORLD);
  EXPECT_NE(model, scaled);
  m.set(ETS_WORLD, fromGlm(s.model));  // back to the plain model: a newer generation again
  EXPECT_NE(scaled, m.getGeneration(ETS_WORLD));
  EXPECT_NE(model, m.getGeneration(ETS_WORLD));

  const uint64_t before = m.getGeneration(ETS_VIEW);
  m.renewGenerations();
  EXPECT_NE(before, m.getGeneration(ETS_VIEW));
}

// Two drivers' sets change their models on two threads at once, and one set is copied
// halfway: no generation comes twice, whichever set or thread gave it.
TEST(ShaderMatricesTest, GenerationsStayUniqueAcrossSetsThreadsAndCopies) {
  const int changes = 10000;  // more than a set takes from the shared count at a time
  std::vector<uint64_t> seen[2];
  auto run = [&](std::vector<uint64_t>& out) {
    CShaderMatrices m;
    std::unique_ptr<CShaderMatrices> copy;
    for (int i = 0; i < changes; ++i) {
      Matrix model;
      model[12] = static_cast<float>(i + 1);
      CShaderMatrices& target = copy && (i & 1) ? *copy : m;
      target.set(ETS_WORLD, model);
      out.push_back(target.getGeneration(ETS_WORLD));
      if (i == changes / 2) copy.reset(new CShaderMatrices(m));
    }
  };
  std::thread first(run, std::ref(seen[0]));
  std::thread second(run, std::ref(seen[1]));
  first.join();
  second.join();
  std::vector<uint64_t> all(seen[0]);
  all.insert(all.end(), seen[1].begin(), seen[1].end());
  std::sort(all.begin(), all.end());
  EXPECT_NE(0u, all.front());
  EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end())) << "a generation came twice";
}

TEST(ShaderMatricesTest, ASingularMatrixKeepsThePreviousInverse) {
  CShaderMatrices m;
  const glm::mat4 model = glm::translate(glm::mat4(1), glm::vec3(1, 2, 3));
  m.set(ETS_WORLD, fromGlm(model));
  expectNear(glm::inverse(model), m.getDerived(CShaderMatrices::EDM_MODEL_INVERSE), "first inverse");
  m.set(ETS_WORLD, fromGlm(glm::scale(glm::mat4(1), glm::vec3(0, 1, 1))));
  expectNear(glm::inverse(model), m.getDerived(CShaderMatrices::EDM_MODEL_INVERSE), "kept inverse");
}

TEST(ShaderMatricesTest, PositionScaleAndOffsetActBeforeTheModel) {
  MatrixSet s;
  CShaderMatrices m;
  m.set(ETS_WORLD, fromGlm(s.model));
  m.getDerived(CShaderMatrices::EDM_MODEL_INVERSE);
  const float scale[3] = {0.5f, 2.0f, 4.0f};
  const float offset[3] = {-1.0f, 3.0f, 0.25f};
  m.applyPositionScaleOffset(scale, offset);
  const glm::mat4 expected = s.model * glm::translate(glm::mat4(1), glm::vec3(offset[0], offset[1], offset[2])) *
                             glm::scale(glm::mat4(1), glm::vec3(scale[0], scale[1], scale[2]));
  expectNear(expected, m.get(ETS_WORLD), "scaled model");
  EXPECT_EQ(CShaderMatrices::ModelDependents, m.getDirtyBits() & CShaderMatrices::ModelDependents);
}

}  // namespace
}  // namespace video
}  // namespace strova
