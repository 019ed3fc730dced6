// One second-order section of a fourth-order Butterworth low-pass filter, designed with
// the bilinear transform: init (cutoff, sampleRate, k) with k = 0 or 1 picks the section;
// two sections in a row make the whole fourth-order filter. The first two samples pass
// through unchanged and fill the history.
#pragma once

class glFilter {
 public:
  glFilter();
  void init(float cutoff, float sampleRate, int k);
  float filter(float x);

  float b0, b1, b2, a1, a2;
  float x1, x2;  // previous inputs
  float y1, y2;  // previous outputs
  int count;     // samples seen since init
};
