// Held calls reach the function table's own entries with their arguments (uniform values as
// they were when held) in the order they were made: before the first call of another kind,
// before a draw made outside a hold scope, when the held list is full, and at the end; a
// table assigned whole while calls were held takes them at the next scope.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "video/gles2/GLFunctionPointerSet.h"
#include "video/gles2/GLHeldCalls.h"

namespace strova {
namespace video {
namespace test {
namespace {

using detail::CHeldGLCalls;
using detail::CProgrammableGLFunctionPointerSet;

std::vector<std::string> Log;

std::string join(const char* name, std::initializer_list<long long> values) {
  std::string out = std::string(name) + "(";
  for (long long v : values) out += std::to_string(v) + ",";
  return out + ")";
}

void GL_APIENTRY logBindBuffer(GLenum target, GLuint buffer) { Log.push_back(join("bind", {target, buffer})); }
void GL_APIENTRY logBindTexture(GLenum target, GLuint texture) { Log.push_back(join("texture", {target, texture})); }
void GL_APIENTRY logPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                            const void* pointer) {
  Log.push_back(join("pointer", {index, size, type, normalized, stride, reinterpret_cast<intptr_t>(pointer)}));
}
void GL_APIENTRY logEnable(GLuint index) { Log.push_back(join("enable", {index})); }
void GL_APIENTRY logDisable(GLuint index) { Log.push_back(join("disable", {index})); }
void GL_APIENTRY logDrawArrays(GLenum mode, GLint first, GLsizei count) {
  Log.push_back(join("arrays", {mode, first, count}));
}
void GL_APIENTRY logDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  Log.push_back(join("elements", {mode, count, type, reinterpret_cast<intptr_t>(indices)}));
}
void GL_APIENTRY logMatrix(GLint location, GLsizei count, GLboolean transpose, const GLfloat* v) {
  Log.push_back(join("matrix", {location, count, transpose, static_cast<long long>(v[0]), static_cast<long long>(v[15])}));
}
void GL_APIENTRY logUniform4fv(GLint location, GLsizei count, const GLfloat* v) {
  std::vector<long long> values{location, count};
  for (GLsizei i = 0; i < 4 * count; ++i) values.push_back(static_cast<long long>(v[i]));
  std::string out = "uniform4f(";
  for (long long x : values) out += std::to_string(x) + ",";
  Log.push_back(out + ")");
}
void GL_APIENTRY logUniform2iv(GLint location, GLsizei count, const GLint* v) {
  Log.push_back(join("uniform2i", {location, count, count > 0 ? v[0] : -1, count > 0 ? v[1] : -1}));
}

class HeldGLCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log.clear();
    Saved = detail::glFunctions();
    CProgrammableGLFunctionPointerSet& gl = detail::glFunctions();
    gl.glBindBuffer = &logBindBuffer;
    gl.glBindTexture = &logBindTexture;
    gl.glVertexAttribPointer = &logPointer;
    gl.glEnableVertexAttribArray = &logEnable;
    gl.glDisableVertexAttribArray = &logDisable;
    gl.glDrawArrays = &logDrawArrays;
    gl.glDrawElements = &logDrawElements;
    gl.glUniformMatrix4fv = &logMatrix;
    gl.glUniform4fv = &logUniform4fv;
    gl.glUniform2iv = &logUniform2iv;
  }
  void TearDown() override {
    CHeldGLCalls::makeHeldCalls();
    detail::glFunctions() = Saved;
  }
  const CProgrammableGLFunctionPointerSet& gl() { return detail::glFunctions(); }

  CProgrammableGLFunctionPointerSet Saved;
};

TEST_F(HeldGLCallsTest, HeldCallsComeInOrderWithTheirValuesBeforeACallOfAnotherKind) {
  GLfloat matrix[16] = {};
  matrix[0] = 2;
  matrix[15] = 3;
  GLfloat colours[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const GLint pair[2] = {9, 10};
  {
    CHeldGLCalls::CHoldScope hold;
    gl().glUniformMatrix4fv(4, 1, GL_FALSE, matrix);
    gl().glBindBuffer(GL_ARRAY_BUFFER, 7);
    gl().glVertexAttribPointer(1, 3, GL_FLOAT, GL_TRUE, 12, reinterpret_cast<const void*>(16));
    gl().glEnableVertexAttribArray(1);
    gl().glDisableVertexAttribArray(2);
    gl().glUniform4fv(5, 2, colours);
    gl().glUniform2iv(6, 1, pair);
    gl().glDrawArrays(GL_TRIANGLES, 3, 6);
    gl().glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(8));
  }
  // The values the calls were made with, not what their memory holds later.
  matrix[0] = matrix[15] = 0;
  colours[0] = colours[7] = 0;
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(9u, CHeldGLCalls::getHeldCallCount());

  gl().glBindTexture(GL_TEXTURE_2D, 11);
  const std::vector<std::string> expected = {
      join("matrix", {4, 1, 0, 2, 3}),
      join("bind", {GL_ARRAY_BUFFER, 7}),
      join("pointer", {1, 3, GL_FLOAT, 1, 12, 16}),
      join("enable", {1}),
      join("disable", {2}),
      "uniform4f(5,2,1,2,3,4,5,6,7,8,)",
      join("uniform2i", {6, 1, 9, 10}),
      join("arrays", {GL_TRIANGLES, 3, 6}),
      join("elements", {GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, 8}),
      join("texture", {GL_TEXTURE_2D, 11}),
  };
  EXPECT_EQ(expected, Log);
  EXPECT_EQ(0u, CHeldGLCalls::getHeldCallCount());
  // The table's own entries are back.
  EXPECT_EQ(&logDrawArrays, gl().glDrawArrays);
  EXPECT_EQ(&logBindTexture, gl().glBindTexture);
}

// A state call waits behind the held ones wherever it is made; a draw made outside a scope
// may read client memory, so it is made at once, after them.
TEST_F(HeldGLCallsTest, StateCallsWaitOutsideAScopeButADrawIsMadeAtOnce) {
  {
    CHeldGLCalls::CHoldScope hold;
    gl().glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  gl().glBindBuffer(GL_ARRAY_BUFFER, 2);
  gl().glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, reinterpret_cast<const void*>(4));
  EXPECT_TRUE(Log.empty());
  {
    CHeldGLCalls::CHoldScope none(false);
    gl().glDrawArrays(GL_LINES, 0, 2);
  }
  EXPECT_EQ((std::vector<std::string>{join("arrays", {GL_TRIANGLES, 0, 3}), join("bind", {GL_ARRAY_BUFFER, 2}),
                                      join("pointer", {0, 2, GL_FLOAT, 0, 8, 4}), join("arrays", {GL_LINES, 0, 2})}),
            Log);
}

// A full list is made at once; the draws that follow in the scope go straight through.
TEST_F(HeldGLCallsTest, EveryDrawOfALongRunArrivesInOrder) {
  const int draws = 1000;
  {
    CHeldGLCalls::CHoldScope hold;
    for (int i = 0; i < draws; ++i) {
      const GLfloat matrix[16] = {static_cast<GLfloat>(i)};
      gl().glUniformMatrix4fv(0, 1, GL_FALSE, matrix);
      gl().glDrawArrays(GL_TRIANGLES, i, 3);
    }
  }
  CHeldGLCalls::makeHeldCalls();
  ASSERT_EQ(static_cast<size_t>(2 * draws), Log.size());
  for (int i = 0; i < draws; ++i) {
    EXPECT_EQ(join("matrix", {0, 1, 0, i, 0}), Log[2 * i]);
    EXPECT_EQ(join("arrays", {GL_TRIANGLES, i, 3}), Log[2 * i + 1]);
  }
}

// Calls OpenGL would refuse or whose values cannot be copied are made at once, after the
// held ones, with the arguments given.
TEST_F(HeldGLCallsTest, AUniformCallThatCannotBeCopiedIsMadeAtOnce) {
  std::vector<GLfloat> many(4 * 4096, 1.0f);
  {
    CHeldGLCalls::CHoldScope hold;
    gl().glDrawArrays(GL_TRIANGLES, 0, 3);
    gl().glUniform2iv(2, -1, nullptr);
    EXPECT_EQ(2u, Log.size());
  }
  {
    CHeldGLCalls::CHoldScope hold;
    gl().glDrawArrays(GL_LINES, 0, 2);
    gl().glUniform4fv(1, 4096, many.data());
    EXPECT_EQ(4u, Log.size());
  }
  ASSERT_EQ(4u, Log.size());
  EXPECT_EQ(join("arrays", {GL_TRIANGLES, 0, 3}), Log[0]);
  EXPECT_EQ(join("uniform2i", {2, -1, -1, -1}), Log[1]);
  EXPECT_EQ(join("arrays", {GL_LINES, 0, 2}), Log[2]);
  EXPECT_EQ(0u, Log[3].find("uniform4f(1,4096,1,"));
}

// A table put back whole while calls were held (a test's recorder taken out) gets them at
// the next scope, before that scope's calls.
TEST_F(HeldGLCallsTest, ATableAssignedWholeTakesTheHeldCallsAtTheNextScope) {
  const CProgrammableGLFunctionPointerSet logging = gl();
  {
    CHeldGLCalls::CHoldScope hold;
    gl().glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  detail::glFunctions() = logging;
  {
    CHeldGLCalls::CHoldScope hold;
    gl().glDrawArrays(GL_POINTS, 1, 1);
  }
  CHeldGLCalls::makeHeldCalls();
  EXPECT_EQ((std::vector<std::string>{join("arrays", {GL_TRIANGLES, 0, 3}), join("arrays", {GL_POINTS, 1, 1})}), Log);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
