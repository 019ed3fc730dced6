// Builds a mesh set from a shape's outline: the closed outlines of every fill style go
// through GLU with the odd winding rule, every stroked path becomes a line strip, and each
// sub-shape (the paths between new-shape markers) becomes one layer.
#pragma once

#include "base/array.h"
#include "swfcore/tessellate/shape_path.h"

namespace swfcore {

class mesh_set;
class shape_character_def;

// fill_style_count and line_style_count are the sizes of the shape's style arrays, which the
// paths' 1-based indices name. A tolerance that is not positive counts as 1.0.
void execute_tesselate(mesh_set* set, int fill_style_count, int line_style_count, const array<path>& paths,
                       float error_tolerance);

// The shape's outline with its own style counts.
void execute_tesselate(mesh_set* set, const shape_character_def* shape, float error_tolerance);

}  // namespace swfcore
