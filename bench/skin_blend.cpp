// The CPU skin technique's blend of 20,000 vertices of four influences each (positions and
// normals through their strides, joint indices and weights from the weight records)
// against a plain glm loop of the same linear blend over arrays.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "collada/skin/CColladaSoftwareSkinTechnique.h"

using namespace strova;

namespace {

// Both blends draw on one fixture that stores the same joints, vertices and weights twice: as
// strided byte and float buffers for the skin technique, and as glm arrays for the reference. Each
// benchmark writes to its own output arrays and leaves the inputs untouched, so each iteration
// repeats identical work. A weight record takes (4 + 1) * 4 = 20 bytes: four one-byte joint
// indices, then four floats.
const unsigned int kVertices = 20000, kJoints = 16, kInfluences = 4, kRecord = (kInfluences + 1) * 4;

struct Fixture {
  Fixture() {
    matrices.resize(kJoints);
    glmMatrices.resize(kJoints);
    for (unsigned int j = 0; j < kJoints; ++j) {
      core::CMatrix4<float>& m = matrices[j];
      const float c = 0.9f + 0.01f * j, s = 0.1f * j;
      // Column by column, with the translation in elements 12 to 14. Joint 3 gets c = 0.93, s =
      // 0.3 and the translation (0.3, -0.6, 0.3).
      const float values[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0.1f * j, -0.2f * j, 0.3f, 1};
      for (int k = 0; k < 16; ++k) m[k] = values[k];
      // glm::mat4 is also stored by columns, so a straight copy gives the same transform without a
      // transpose.
      std::memcpy(&glmMatrices[j][0][0], values, sizeof(values));
    }
    positions.resize(3 * kVertices);
    normals.resize(3 * kVertices);
    outPositions.resize(3 * kVertices);
    outNormals.resize(3 * kVertices);
    records.resize(size_t(kRecord) * kVertices);
    glmIn.resize(kVertices);
    glmNormals.resize(kVertices);
    glmOut.resize(kVertices);
    glmOutNormals.resize(kVertices);
    indices.resize(kVertices);
    weights.resize(kVertices);
    for (unsigned int v = 0; v < kVertices; ++v) {
      const float p[3] = {0.001f * v, 1.0f - 0.0005f * v, 0.25f}, n[3] = {0, 0, 1};
      std::memcpy(&positions[3 * v], p, sizeof(p));
      std::memcpy(&normals[3 * v], n, sizeof(n));
      glmIn[v] = glm::vec3(p[0], p[1], p[2]);
      glmNormals[v] = glm::vec3(0, 0, 1);
      const float w[4] = {0.4f, 0.3f, 0.2f, 0.1f};
      for (unsigned int k = 0; k < 4; ++k) {
        // Steps of 5 modulo 16 give each vertex four different joints: vertex 14 gets 14, 3, 8 and
        // 13. The result stays below kJoints, so it is a valid matrix index and fits a byte.
        const unsigned char joint = static_cast<unsigned char>((v + 5 * k) % kJoints);
        records[size_t(kRecord) * v + k] = joint;
        indices[v][k] = joint;
      }
      // Weights follow the four index bytes. For vertex 1 the joints fill bytes 20 to 23 and the
      // weights bytes 24 to 39. They add up to 1, so the blend is a weighted average.
      std::memcpy(&records[size_t(kRecord) * v + 4], w, sizeof(w));
      weights[v] = glm::vec4(w[0], w[1], w[2], w[3]);
    }
  }
  std::vector<core::CMatrix4<float>> matrices;
  std::vector<glm::mat4> glmMatrices;
  std::vector<float> positions, normals, outPositions, outNormals;
  std::vector<unsigned char> records;
  std::vector<glm::vec3> glmIn, glmNormals, glmOut, glmOutNormals;
  std::vector<glm::u8vec4> indices;
  std::vector<glm::vec4> weights;
};

Fixture& fixture() {
  // Built once, on the first call, which both benchmarks make before their timed loops.
  static Fixture f;
  return f;
}

void BM_SoftwareSkinBlend(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // Each stride of 12 is three packed floats, matching the 3 * kVertices sizing of the buffers.
    collada::detail::blendSkinnedVertices(
        f.matrices.data(), kInfluences, f.records.data(), kRecord,
        reinterpret_cast<const unsigned char*>(f.positions.data()), 12,
        reinterpret_cast<unsigned char*>(f.outPositions.data()), 12,
        reinterpret_cast<const unsigned char*>(f.normals.data()), 12,
        reinterpret_cast<unsigned char*>(f.outNormals.data()), 12, kVertices);
    benchmark::DoNotOptimize(f.outPositions.data());
    // Makes the compiler treat the output as read, so the stores cannot be dropped as dead.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kVertices);
}

void BM_GlmLinearBlend(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    for (unsigned int v = 0; v < kVertices; ++v) {
      // The w of 1 lets the translation act on positions; normals go through the 3x3 part below,
      // which leaves it out.
      const glm::vec4 p(f.glmIn[v], 1.0f);
      glm::vec3 sum(0), normal(0);
      for (unsigned int k = 0; k < kInfluences; ++k) {
        const glm::mat4& m = f.glmMatrices[f.indices[v][k]];
        sum += f.weights[v][k] * glm::vec3(m * p);
        normal += f.weights[v][k] * (glm::mat3(m) * f.glmNormals[v]);
      }
      // The blended normal is stored as summed, without being scaled back to unit length.
      f.glmOut[v] = sum;
      f.glmOutNormals[v] = normal;
    }
    benchmark::DoNotOptimize(f.glmOut.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kVertices);
}

BENCHMARK(BM_SoftwareSkinBlend)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlmLinearBlend)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_SoftwareSkinBlend", "BM_GlmLinearBlend"}});
}
