// Blocks taken from and given back to the host hooks SwfAlloc/SwfFree in this test program.
#pragma once

int swfAllocCount();
int swfFreeCount();
