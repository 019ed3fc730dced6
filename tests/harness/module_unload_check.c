/* Lets the stand-in outside library open, use and unload its module, then exits, so that
 * LeakSanitizer judges the module's blocks. The program passes only if the module is still
 * mapped at that point: its frames keep their name and the suppression naming it applies. */
#include <stdio.h>

int outside_loader_run(const char* modulePath);

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <module>\n", argv[0]);
    return 2;
  }
  return outside_loader_run(argv[1]);
}
