// The pink wireframe fallback's shader: its name, the two GLSL programs (155 and 65
// bytes), and its creation through a GLSL driver's shader manager.
#pragma once

#include <boost/intrusive_ptr.hpp>

namespace strova {
namespace video {

class IShader;
class IVideoDriver;

namespace detail {

extern const char* const PinkShaderName;
extern const char* const PinkVertexProgramName;
extern const char* const PinkFragmentProgramName;
extern const char PinkVertexProgram[];
extern const char PinkFragmentProgram[];
extern const unsigned PinkVertexProgramLength;
extern const unsigned PinkFragmentProgramLength;

// The shader that the driver's GLSL shader manager makes from the two programs; null when
// the driver has no GLSL shader manager.
boost::intrusive_ptr<IShader> createGLSLPinkShader(IVideoDriver* driver);

}  // namespace detail
}  // namespace video
}  // namespace strova
