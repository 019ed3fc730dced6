/*
 * Defines the negative powers of ten that weigh fraction digits, indexed by digit count.
 */
#include "core/fast_atof.h"

namespace strova {
namespace core {

const double fast_atof_table[16] = {
    0.0,  0.1,   0.01,  0.001, 0.0001, 0.00001, 0.000001, 0.0000001,
    1e-8, 1e-9,  1e-10, 1e-11, 1e-12,  1e-13,   1e-14,    1e-15,
};

}  // namespace core
}  // namespace strova
