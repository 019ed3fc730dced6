// In-place heap sort, ascending under the element type's operator<. The heap is one-based:
// element k of the heap is array[k - 1]. Not stable.
#pragma once

#include <utility>

namespace strova {
namespace core {

// Sinks heap element `element` (one-based) of a heap of `count` elements.
template <typename T>
inline void heapsink(T* array, int element, int count) {
  while (2 * element <= count) {
    int child = 2 * element;
    if (child + 1 <= count && array[child - 1] < array[child]) ++child;
    if (!(array[element - 1] < array[child - 1])) return;
    std::swap(array[element - 1], array[child - 1]);
    element = child;
  }
}

template <typename T>
inline void heapsort(T* array, int count) {
  if (count < 2) return;
  // Build the heap from the middle down to the first element, then move the largest to
  // the end of the unsorted part and sink the new first one.
  for (int element = count / 2; element >= 1; --element) heapsink(array, element, count);
  for (int unsorted = count; unsorted > 1; --unsorted) {
    std::swap(array[0], array[unsorted - 1]);
    heapsink(array, 1, unsorted - 1);
  }
}

}  // namespace core
}  // namespace strova
