#include "core/fast_atof.h"

namespace strova {
namespace core {

const float fast_atof_table[16] = {
    0.0f,   0.1f,   0.01f,   0.001f,   0.0001f,   0.00001f,   0.000001f,   0.0000001f,
    1e-8f,  1e-9f,  1e-10f,  1e-11f,   1e-12f,    1e-13f,     1e-14f,      1e-15f,
};

}  // namespace core
}  // namespace strova
