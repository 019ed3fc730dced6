/* Test programs keep every shared module loaded until the process ends.
 *
 * Outside libraries unload modules they opened (EGL unloads the GL driver when its last
 * display is terminated). A block such a module leaked is then reported by LeakSanitizer at
 * exit with an "<unknown module>" frame, which no suppression can name, so whether a test
 * program passes would depend on which driver a machine happens to load and whether it leaks.
 * Linked into a program, this definition takes the place of the C library's dlclose for every
 * module in the process; modules stay mapped, their frames keep their names and the
 * suppressions for outside libraries match them. Leaks in the project's own code are still
 * reported: nothing here hides an allocation. */

int dlclose(void* handle) {
  (void)handle;
  return 0;
}
