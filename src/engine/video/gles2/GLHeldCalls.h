// The calls of repeat draws held back and made in runs. A frame of many nodes of one
// material spends most of its time in OpenGL's long draw path and the driver's short one
// taking turns: each evicts the other's code and data from the first-level caches at every
// draw. A draw made in a hold scope is kept, and so, from then on, are the uniform (with
// copies of the values), buffer-binding and attribute-array calls made through the function
// table; they are made later, one after another. The table's other entries, a draw outside
// a scope and the end of the scene make the held calls first. OpenGL thus receives the same
// calls with the same arguments in the same order, only later.
//
//   {
//     detail::CHeldGLCalls::CHoldScope hold;   // the repeat draw's calls are kept
//     ... uniforms, binding, pointers, draw through glFunctions() ...
//   }
//   ... glFunctions().glBindTexture(...)        // the held calls are made, then this one
//   detail::CHeldGLCalls::makeHeldCalls();       // when the driver goes
//
// Only a draw whose arrays and indices all come from buffer objects may be drawn in a
// scope: OpenGL reads the memory a draw reaches when the draw is made. The table belongs
// to the thread that draws; its entries are assigned between frames, when nothing is held.
#pragma once

#include "video/gles2/GLFunctionPointerSet.h"

namespace strova {
namespace video {
namespace detail {

class CHeldGLCalls {
 public:
  class CHoldScope {
   public:
    // Holds nothing when `hold` is false.
    explicit CHoldScope(bool hold = true);
    ~CHoldScope();
    CHoldScope(const CHoldScope&) = delete;
    CHoldScope& operator=(const CHoldScope&) = delete;

   private:
    bool Holds;
  };

  // Makes every held call through the table's own entries, which are put back first.
  static void makeHeldCalls();
  static unsigned int getHeldCallCount();
};

}  // namespace detail
}  // namespace video
}  // namespace strova
