// The transformation states a driver keeps: view, model (world) and projection.
#pragma once

namespace strova {
namespace video {

enum E_TRANSFORMATION_STATE { ETS_VIEW = 0, ETS_WORLD = 1, ETS_PROJECTION = 2, ETS_COUNT };

}  // namespace video
}  // namespace strova
