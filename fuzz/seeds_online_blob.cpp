// Seed corpus for fuzz_online_blob: request texts and their blobs.
#include <string>
#include <vector>

#include "online/encoding/SSEncDec.h"
#include "support/TempDataFolder.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const char* texts[] = {"f|1|i|7|v|1.0.2|", "f|15|i|7|u|player|p|pw|", "", "abc"};
  int n = 0;
  for (const char* text : texts) {
    const std::string plain(text);
    kestrtest::writeWholeFile(dir + "text" + std::to_string(n), std::vector<unsigned char>(plain.begin(), plain.end()));
    // The blob is a heap array that this code owns, so it is copied into a string before delete[]
    // releases it.
    char* blob = SSEncDec_String2Blob(text);
    const std::string coded(blob);
    delete[] blob;
    // n advances only here, after both files are written, so text2 and blob2 come from the same
    // entry, the empty string.
    kestrtest::writeWholeFile(dir + "blob" + std::to_string(n++), std::vector<unsigned char>(coded.begin(), coded.end()));
  }
  return 0;
}
