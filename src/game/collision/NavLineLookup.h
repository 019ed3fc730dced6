// The floor selectors' way to the navigation lines: the index of the line a floor mesh
// names. Until the navigation-line manager is installed the lookup answers -1 (no such
// line) and the first call is reported as going nowhere.
//
//   SetNavLineIndexLookup(&lookUpInTheTracksLines);   // the manager installs itself
//   int line = LookUpNavLineIndex("CENTER_ROUTE");    // -1 when there is none
#pragma once

typedef int (*NavLineIndexLookup)(const char* name);
void SetNavLineIndexLookup(NavLineIndexLookup lookup);  // null: back to the waiting answer
int LookUpNavLineIndex(const char* name);
