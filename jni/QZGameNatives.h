// Values the activity's natives store for the render thread.
#pragma once

// Last orientation reading: x, the negated y, z. Nothing reads them.
extern float mOrientationX;
extern float mOrientationY;
extern float mOrientationZ;

// nativeCanInterrupt's answer: 1 for the whole life of the process.
extern const int mTimeCallbackFinished;

