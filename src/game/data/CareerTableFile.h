// The whole content of a career table ("file01c.bin", "file01e.bin"), opened by name
// through the hub's engine file system from the data folder; empty when it is missing.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> ReadCareerTableFile(const char* name);
