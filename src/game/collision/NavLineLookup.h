// The floor selectors' way to the navigation lines: the slot of the line a floor mesh
// names, in the navigation-line manager that exists (-1 when there is none or it holds no
// such line).
//
//   int line = LookUpNavLineIndex("CENTER_ROUTE");    // -1 when there is none
#pragma once

int LookUpNavLineIndex(const char* name);
