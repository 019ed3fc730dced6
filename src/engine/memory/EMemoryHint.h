// The hint carried with every engine allocation. The hooks ignore it.
#pragma once

namespace strova {
namespace memory {

enum E_MEMORY_HINT : int {
  EMH_DEFAULT = 0,
  // The loaded binary scene file image.
  EMH_SCENE_FILE = 1024
};

}  // namespace memory
}  // namespace strova
