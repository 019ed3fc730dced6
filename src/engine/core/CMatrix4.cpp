#include "core/CMatrix4.h"

namespace strova {
namespace core {

constexpr CMatrix4<float> IdentityMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, true);

}  // namespace core
}  // namespace strova
