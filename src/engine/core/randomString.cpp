/*
 * Builds a string by drawing one number per character from the shared generator; zero or negative
 * n gives an empty string without drawing.
 */
#include "core/randomString.h"

#include <cstdlib>

#include "os/RandomSources.h"

namespace strova {
namespace core {

stringc randomString(int n) {
  static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  stringc text;
  if (n <= 0) return text;
  text.reserve(static_cast<unsigned>(n));
  // lrand48 values are never negative, so the index stays within 0 to 61 and never reaches the
  // terminating zero.
  for (int i = 0; i < n; ++i) text += alphabet[os::drawLrand48() % 62];
  return text;
}

}  // namespace core
}  // namespace strova
