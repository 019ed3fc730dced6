// Wires the material renderer manager into the video driver's service hooks: a driver
// created without a renderer manager then makes its own, deletes it with itself, and asks
// it for built-in material instances and for the release of what nobody uses.
#pragma once

namespace strova {
namespace video {
namespace detail {

// Fills the renderer manager's entries of videoDriverServiceHooks that are still empty.
void installMaterialRendererManagerServices();

}  // namespace detail
}  // namespace video
}  // namespace strova
