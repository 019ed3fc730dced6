// Names inside archives: how pak and zip readers bring the names asked of them to the
// form their sorted entry lists hold, and find an entry by it.
//
// Each reader keeps its own entry type and its own order (pak compares names as signed
// bytes, zip as the string type does); only the lookup around them is shared.
#pragma once

#include <algorithm>

#include "core/SAllocator.h"

namespace strova {
namespace io {

// Turns A-Z into a-z and leaves every other byte as it is.
void lowerAscii(core::stringc& text);

// The name a request is looked up by: lower-cased when the archive ignores case; when it
// ignores paths, cut to what follows the last '/' or '\' (a separator at the very start
// stays part of the name).
core::stringc archiveLookupName(const char* fileName, bool ignoreCase, bool ignorePaths);

// Index of the entry whose simpleFileName is name in a list sorted by less, or -1.
template <class TList, class TLess>
int findSortedEntry(const TList& list, const core::stringc& name, TLess less) {
  typename TList::value_type probe;
  probe.simpleFileName = name;
  auto it = std::lower_bound(list.begin(), list.end(), probe, less);
  if (it == list.end() || it->simpleFileName != name) return -1;
  return static_cast<int>(it - list.begin());
}

}  // namespace io
}  // namespace strova
