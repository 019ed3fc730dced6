// Seed corpus for fuzz_action_disasm: runs of action records of every operand format.
#include <fstream>
#include <string>
#include <vector>

// Writes four hand-made byte runs as records0.bin to records3.bin in the folder given as the first
// argument. The number is the run's place in the table, so a run added in the middle renames those
// after it.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const std::vector<std::vector<unsigned char> > seeds = {
      {0x07, 0x70, 0x85, 0x02, 0x00, 0xAB, 0xCD, 0x00},
      {0x96, 13, 0, 0, 'a', 0, 1, 0, 0, 0xC0, 0x3F, 2, 3, 4, 7, 0x96, 0, 0},
      {0x8E, 17, 0, 'f', 0, 1, 0, 3, 0x01, 0x01, 2, 'a', 0, 5, 0, 0x88, 5, 0, 2, 0, 'a', 0, 'b'},
      {0x81, 2, 0, 1, 0, 0x83, 2, 0, 'h', 'i', 0x99, 2, 0, 0xF0, 0xFF, 0x87, 1, 0, 4},
  };
  for (size_t i = 0; i < seeds.size(); ++i) {
    // The folder must already exist, since an output stream does not create one.
    std::ofstream out(dir + "records" + std::to_string(i) + ".bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
  }
  return 0;
}
