// The debug text overlay: any code puts a line on the screen for the current frame with
// PrintScreen; PrintScreenDraw, near the end of the hub's render, draws every queued line
// once, oldest first, with the GUI skin's default font, and forgets it. A line that
// should stay on screen is printed every frame. Render thread only.
#pragma once

#include <cstdint>

enum ePrintColor : int {
  PRINT_COLOR_BLACK = 0,
  PRINT_COLOR_WHITE = 1,
  PRINT_COLOR_BLUE = 2,
  PRINT_COLOR_GREEN = 3,
  PRINT_COLOR_RED = 4,
  PRINT_COLOR_CYAN = 5,
};

void PrintScreen(const wchar_t* text, int x, int y, ePrintColor colour);
// Each byte becomes one wide character; null queues an empty line.
void PrintScreen(const char* text, int x, int y, ePrintColor colour);
void PrintScreenDraw();
// Lines waiting for the next PrintScreenDraw.
int PrintScreenPending();
