// Seeds for fuzz_jni_text: plain names, each length of character, the encoded NUL and a
// surrogate pair, and a few broken forms.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string seeds[] = {"N000", "caf\xc3\xa9", "\xe2\x82\xac", "\xc0\x80", "\xed\xa0\x81\xed\xb0\x80",
                               "\xf0\x9f\x98\x80", "\xc3", "\xe0\x80\xaf"};
  int i = 0;
  for (const std::string& s : seeds) std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary) << s;
  return 0;
}
