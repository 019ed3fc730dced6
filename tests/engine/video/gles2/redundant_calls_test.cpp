// What a draw leaves out because OpenGL already holds it: the matrix uniforms a program
// holds for the current transforms and the attribute pointers an attribute already has.
// The recorder asks OpenGL before each state call whether it repeats what OpenGL holds;
// the pixels show that what was left out was really held.
#include <GLES2/gl2.h>

#include <string>

#include "engine/video/gles2/GLDriverFixture.h"
#include "video/gles2/CGLSLShader.h"

namespace strova {
namespace video {
namespace test {
namespace {

const uint32_t Red = rgba(255, 0, 0, 255), Green = rgba(0, 255, 0, 255), Black = rgba(0, 0, 0, 255);

class RedundantCallsTest : public GLDriverFixture {
 protected:
  // A quad over the left half of the screen in colour, drawn once in a frame of its own.
  std::vector<STestVertex> leftHalf(uint32_t colour) {
    const uint32_t colours[4] = {colour, colour, colour, colour};
    return quad(-1, 1, 0, -1, colours);
  }
  void frame(const boost::intrusive_ptr<CMaterial>& m, const boost::intrusive_ptr<CVertexStreams>& s) {
    driver()->beginScene();
    driver()->clearBuffers(3);
    driver()->setMaterial(m, 0, nullptr);
    driver()->draw(s, strip(4), nullptr, nullptr);
    driver()->endScene();
  }
  uint32_t left() const { return pixel(readScreen(), Width, Width / 4, Height / 2); }
  uint32_t right() const { return pixel(readScreen(), Width, 3 * Width / 4, Height / 2); }
  static core::CMatrix4<float> shiftedRight() {
    core::CMatrix4<float> m;
    m.setTranslation(core::vector3d<float>(1, 0, 0));
    return m;
  }
};

TEST_F(RedundantCallsTest, ARepeatedDrawSetsNothingOpenGLHolds) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  ASSERT_TRUE(m);
  boost::intrusive_ptr<CVertexStreams> s = streams(leftHalf(Red));
  frame(m, s);
  calls().clear();
  frame(m, s);
  EXPECT_EQ(0u, calls().repeats());
  EXPECT_EQ(0u, calls().count("glUniformMatrix4fv"));
  EXPECT_EQ(0u, calls().count("glVertexAttribPointer"));
  EXPECT_EQ(1u, calls().count("glDrawArrays"));
  EXPECT_EQ(0u, driver()->getFrameStatistics().RedundantStateCalls);
  EXPECT_TRUE(near(Red, left(), 1));
}

// A colour the streams do not carry takes the attribute's constant default: set once, not
// again while the attribute holds it, and again after a draw read the colour from an array
// (OpenGL ES 2 leaves the constant undefined then, though Mesa keeps it).
TEST_F(RedundantCallsTest, AnAttributeConstantIsSetOnceWhileTheAttributeHoldsIt) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  ASSERT_TRUE(m);
  boost::intrusive_ptr<CVertexStreams> plain = streams(leftHalf(Red), 1u << EVA_POSITION);
  boost::intrusive_ptr<CVertexStreams> coloured = streams(leftHalf(Green));
  frame(m, plain);
  const uint32_t constant = left();
  calls().clear();
  frame(m, plain);
  EXPECT_EQ(0u, calls().count("glVertexAttrib4f"));
  EXPECT_EQ(0u, calls().repeats());
  EXPECT_EQ(constant, left());

  frame(m, coloured);
  EXPECT_TRUE(near(Green, left(), 1));
  calls().clear();
  frame(m, plain);
  EXPECT_EQ(1u, calls().count("glVertexAttrib4f"));
  // The coloured draw read the attribute from its array, which leaves its current value
  // undefined in OpenGL ES 2: setting it again is needed, not a repeat.
  EXPECT_EQ(0u, calls().repeats());
  EXPECT_EQ(constant, left());
}

TEST_F(RedundantCallsTest, AChangedTransformIsUploadedOnceAndAnEqualOneNotAtAll) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  ASSERT_TRUE(m);
  boost::intrusive_ptr<CVertexStreams> s = streams(leftHalf(Red));
  frame(m, s);
  struct Step {
    core::CMatrix4<float> World;
    unsigned int Uploads;
    bool OnTheRight;
  } steps[] = {{shiftedRight(), 1, true}, {shiftedRight(), 0, true}, {core::CMatrix4<float>(), 1, false}};
  for (const Step& step : steps) {
    driver()->setTransform(ETS_WORLD, step.World);
    calls().clear();
    frame(m, s);
    EXPECT_EQ(step.Uploads, calls().count("glUniformMatrix4fv"));
    EXPECT_EQ(0u, calls().repeats());
    EXPECT_EQ(step.Uploads, driver()->getFrameStatistics().StateChanges);
    EXPECT_TRUE(near(step.OnTheRight ? Black : Red, left(), 1));
    EXPECT_TRUE(near(step.OnTheRight ? Red : Black, right(), 1));
  }
}

TEST_F(RedundantCallsTest, EachProgramKeepsTheTransformsItWasGiven) {
  boost::intrusive_ptr<CMaterial> first = material(program("first", ColourVertex, ColourFragment));
  boost::intrusive_ptr<CMaterial> second = material(program("second", ColourVertex, ColourFragment));
  ASSERT_TRUE(first && second);
  boost::intrusive_ptr<CVertexStreams> red = streams(leftHalf(Red)), green = streams(leftHalf(Green));
  frame(first, red);
  frame(second, green);
  // The second program sees the move; the first program still holds the old matrix.
  driver()->setTransform(ETS_WORLD, shiftedRight());
  frame(second, green);
  EXPECT_TRUE(near(Green, right(), 1));
  calls().clear();
  frame(first, red);
  EXPECT_EQ(1u, calls().count("glUniformMatrix4fv"));
  EXPECT_EQ(0u, calls().repeats());
  EXPECT_TRUE(near(Red, right(), 1));
  EXPECT_TRUE(near(Black, left(), 1));
}

// A program keeps every uniform value it was given: a transform that went elsewhere and
// came back without a draw in between, and a sampler's unit, are not set again; a value
// that changed is.
TEST_F(RedundantCallsTest, AUniformValueTheProgramHoldsIsNotSetAgain) {
  boost::intrusive_ptr<CMaterial> m = material(program("textured", TexturedVertex, TexturedFragment));
  ASSERT_TRUE(m);
  boost::intrusive_ptr<CVertexStreams> s = streams(leftHalf(Red));
  frame(m, s);
  const uint32_t drawn = left();
  driver()->setTransform(ETS_WORLD, shiftedRight());
  driver()->setTransform(ETS_WORLD, core::CMatrix4<float>());
  calls().clear();
  frame(m, s);
  EXPECT_EQ(0u, calls().repeats());
  for (const std::string& name : calls().repeatedFunctions()) ADD_FAILURE() << name << " set what OpenGL held";
  EXPECT_EQ(0u, calls().count("glUniformMatrix4fv"));
  EXPECT_EQ(0u, calls().count("glUniform1i") + calls().count("glUniform1iv"));
  EXPECT_EQ(drawn, left());
  // The move itself is uploaded once.
  driver()->setTransform(ETS_WORLD, shiftedRight());
  calls().clear();
  frame(m, s);
  EXPECT_EQ(1u, calls().count("glUniformMatrix4fv"));
  EXPECT_EQ(0u, calls().repeats());
  EXPECT_EQ(drawn, right());
}

TEST_F(RedundantCallsTest, AnAttributeIsPointedAgainAtABufferMadeAfterItsOwnWasDeleted) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  ASSERT_TRUE(m);
  boost::intrusive_ptr<CVertexStreams> s = streams(leftHalf(Red));
  frame(m, s);
  // OpenGL resets an attribute's binding to a deleted buffer; a new buffer may get its name.
  s.reset();
  boost::intrusive_ptr<CVertexStreams> again = streams(leftHalf(Green));
  calls().clear();
  frame(m, again);
  EXPECT_GE(calls().count("glVertexAttribPointer"), 2u);
  EXPECT_EQ(0u, calls().repeats());
  EXPECT_TRUE(near(Green, left(), 1));
}

TEST_F(RedundantCallsTest, AfterAStateCacheResetTheProgramAndAttributesAreSetAgain) {
  boost::intrusive_ptr<IShader> shader = program("colour", ColourVertex, ColourFragment);
  boost::intrusive_ptr<CMaterial> m = material(shader);
  ASSERT_TRUE(m);
  boost::intrusive_ptr<CVertexStreams> s = streams(leftHalf(Red));
  frame(m, s);
  // Behind the driver's back: the matrix moves the quad off screen, the attributes point
  // nowhere useful.
  const GLuint name = static_cast<CGLSLShader*>(shader.get())->getProgram();
  glUseProgram(name);
  const float away[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
  glUniformMatrix4fv(glGetUniformLocation(name, "modelviewprojection"), 1, GL_FALSE, away);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glVertexAttribPointer(static_cast<GLuint>(glGetAttribLocation(name, "color")), 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  driver()->resetStateCache();
  frame(m, s);
  EXPECT_TRUE(near(Red, left(), 1));
}

// The counter of redundant state calls holds the last values of each state and target,
// the per-draw ones (states without a target, the two buffer bindings) in a table and the
// others in a map: both must count a repeat, a change, and a repeat after the state was
// forgotten (a deleted buffer, a context touched behind the driver) alike.
TEST_F(RedundantCallsTest, EveryStateAndTargetCountsRepeatsAlikeAndForgetsOnlyItsOwnState) {
  typedef CCommonGLDriverBase D;
  struct Case {
    D::E_ISSUED_STATE State;
    uint32_t Target;
    D::E_ISSUED_STATE Other;  // another state, whose forgetting must leave this one held
  } cases[] = {{D::EIS_BIND_BUFFER, GL_ARRAY_BUFFER, D::EIS_PROGRAM},
               {D::EIS_BIND_BUFFER, GL_ELEMENT_ARRAY_BUFFER, D::EIS_PROGRAM},
               {D::EIS_PROGRAM, 0, D::EIS_BIND_BUFFER},
               {D::EIS_FRONT_FACE, 0, D::EIS_BIND_TEXTURE},
               {D::EIS_ENABLE, GL_BLEND, D::EIS_BIND_BUFFER},
               {D::EIS_BIND_TEXTURE, (1u << 16) | GL_TEXTURE_2D, D::EIS_FRONT_FACE},
               {D::EIS_BIND_BUFFER, 0x1234, D::EIS_PROGRAM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.State << " target " << c.Target);
    driver()->forgetIssuedState();
    driver()->resetFrameStatistics();
    const struct {
      uint32_t Value;
      int Forget;  // 0 nothing, 1 this state, 2 the other state
      unsigned int Redundant;
    } steps[] = {{7, 0, 0}, {7, 0, 1}, {8, 0, 1}, {8, 2, 2}, {8, 1, 2}, {8, 0, 3}, {8, 0, 4}};
    unsigned int calls = 0;
    for (const auto& step : steps) {
      if (step.Forget == 1) driver()->forgetIssuedState(c.State);
      if (step.Forget == 2) driver()->forgetIssuedState(c.Other);
      driver()->countStateCall(c.State, c.Target, step.Value);
      ++calls;
      EXPECT_EQ(step.Redundant, driver()->getFrameStatistics().RedundantStateCalls);
      EXPECT_EQ(calls, driver()->getFrameStatistics().StateChanges);
    }
    // Another target of the same state is held apart.
    driver()->countStateCall(c.State, c.Target + 1, 8);
    EXPECT_EQ(4u, driver()->getFrameStatistics().RedundantStateCalls);
  }
  driver()->resetStateCache();
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
