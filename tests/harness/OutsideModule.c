/* A stand-in for an outside library's module (a GL driver) that allocates and is unloaded
 * before the process ends: one block it keeps in a static and one it drops. */
#include <stdlib.h>

static void* kept;

void outside_module_allocate(void) {
  kept = realloc(NULL, 128);
  void* volatile dropped = realloc(NULL, 128);
  (void)dropped;
}
