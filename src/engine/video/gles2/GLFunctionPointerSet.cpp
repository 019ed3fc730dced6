/*
 * Fills the table of OpenGL ES entry points from the linked library and owns its single
 * process-wide instance.
 */
#include "video/gles2/GLFunctionPointerSet.h"

namespace strova {
namespace video {
namespace detail {

void CProgrammableGLFunctionPointerSet::fillFromLibrary() {
// Inside the member function the bare name is the pointer member; the leading :: selects the
// library function of the same name.
#define STROVA_GL_FILL(ret, name, params, args) name = &::name;
  STROVA_GL_FUNCTIONS(STROVA_GL_FILL)
#undef STROVA_GL_FILL
}

namespace {
CProgrammableGLFunctionPointerSet makeLibrarySet() {
  CProgrammableGLFunctionPointerSet set;
  set.fillFromLibrary();
  return set;
}
}  // namespace

// The set is built on the first call and already filled when returned, so code that runs during
// static initialisation can use it too.
CProgrammableGLFunctionPointerSet& glFunctions() {
  static CProgrammableGLFunctionPointerSet set = makeLibrarySet();
  return set;
}

// Overwrites the entries in place, so references obtained earlier from glFunctions() stay valid
// and see the restored pointers.
void resetGLFunctions() { glFunctions().fillFromLibrary(); }

}  // namespace detail
}  // namespace video
}  // namespace strova
