/*
 * Weighs each sample against the two inputs and two outputs before it, with coefficients that init
 * must set first, as they start at 0.
 */
#include "platform/input/glFilter.h"

#include <climits>
#include <cmath>

#include "platform/hub/GameHeader.h"

glFilter::glFilter() : b0(0), b1(0), b2(0), a1(0), a2(0), x1(0), x2(0), y1(0), y2(0), count(0) {}

void glFilter::init(float cutoff, float sampleRate, int k) {
  const float pi = 3.14159265358979f;
  float K = std::tan(pi * cutoff / sampleRate);
  float d = 2.0f * std::cos((2 * k + 1) * pi / 8.0f) * K;
  float K2 = K * K;
  float n = K2 + d + 1.0f;
  b0 = K2 / n;
  b2 = b0;
  b1 = 2.0f * b0;
  a1 = 2.0f * (K2 - 1.0f) / n;
  a2 = (K2 - d + 1.0f) / n;
  // The next two samples refill the history, so values from before init are not used.
  count = 0;
}

float glFilter::filter(float x) {
  float y = x;
  if (count >= 2) y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  y2 = y1;
  x1 = x;
  y1 = y;
  // Stopping at INT_MAX avoids signed overflow in a long run.
  if (count < INT_MAX) ++count;
  return y;
}
