/* A stand-in for an outside library that opens a module of its own, uses it and unloads it
 * again (as EGL does with the GL driver). Its dlclose is called from inside a shared library,
 * so it reaches whatever definition the process binds, as the real one's does. */
#include <dlfcn.h>
#include <stdio.h>

int outside_loader_run(const char* modulePath) {
  void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
  if (module == NULL) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 2;
  }
  void (*allocate)(void) = (void (*)(void))dlsym(module, "outside_module_allocate");
  if (allocate == NULL) {
    fprintf(stderr, "dlsym: %s\n", dlerror());
    dlclose(module);
    return 2;
  }
  allocate();
  dlclose(module);
  return 0;
}
