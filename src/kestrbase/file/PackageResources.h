// Resources packed in the application package, served by the Java resource loader.
// The file layer sits below the JNI boundary, so the JNI layer installs the source once
// the loader's method ids are known; until then every resource is missing.
#pragma once

struct SPackageResourceSource {
  // Byte length of a packed resource; 0 or less means missing.
  int (*getLength)(const char* name);
  // The whole resource in a new malloc'd block (caller frees), its length in *outLength;
  // null when Java gave nothing.
  unsigned char* (*getFull)(const char* name, int* outLength);
};

// Installs the source (null removes it); the pointed-to record must outlive its use.
void SetPackageResourceSource(const SPackageResourceSource* source);
const SPackageResourceSource* GetPackageResourceSource();
