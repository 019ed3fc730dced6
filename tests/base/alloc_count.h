// Blocks taken from and given back to the host hooks SwfAlloc/SwfFree in this test program.
#pragma once

#include <cstddef>

int swfAllocCount();
int swfFreeCount();
// The largest block asked of SwfAlloc since the last reset.
size_t swfLargestAlloc();
void swfResetLargestAlloc();
// Bytes asked of SwfAlloc since the program started.
size_t swfAllocBytes();
