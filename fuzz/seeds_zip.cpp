// Seed corpus for fuzz_zip: archives from the writers (stored, deflated, descriptors).
#include <string>
#include <vector>

#include "io/CMemoryWriteFile.h"
#include "io/CZipWriter.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  std::string dir = std::string(argv[1]) + "/";
  strova::io::CMemoryWriteFile out(0);
  strova::io::CZipWriter* zip = new strova::io::CZipWriter(&out);
  // The temporary from patternBytes lives until the call returns, so the pointer is valid for the
  // whole of it.
  zip->addNewFile("textures/Car.TGA", patternBytes(200, 1).data(), 200);
  zip->addNewFile("a.txt", "hello", 5);
  // The writer is released before the buffer is read, so that it has finished with out by then.
  zip->drop();
  writeWholeFile(dir + "stored.zip", std::vector<unsigned char>(out.getBuffer(), out.getBuffer() + out.getBufferSize()));

  std::vector<unsigned char> text = textBytes(600, 2);
  // 8 is the ZIP method number for deflate.
  RawEntry deflated{"maps/level.txt", rawDeflate(text), 8};
  deflated.uncompressedSize = static_cast<unsigned>(text.size());
  writeWholeFile(dir + "deflated.zip", writeRawLocalEntries({deflated, {"b.bin", patternBytes(40, 3)}}));

  // Sizes after the data, in a signed descriptor.
  RawEntry streamed{"s.txt", rawDeflate(text), 8, 8};
  // The sizes in the local header are zeroed while the data stays, as the descriptor behind the
  // data carries them.
  streamed.compressedSize = 0;
  streamed.uncompressedSize = 0;
  std::vector<unsigned char> bytes = writeRawLocalEntries({streamed});
  // The compressed size comes from the data itself, since the field was just set to zero.
  unsigned c = static_cast<unsigned>(streamed.data.size()), u = static_cast<unsigned>(text.size());
  // The signature, a zero checksum and the two sizes, low byte first: 600 becomes 0x58, 0x02. Only
  // the low 16 bits of a size are written, so both must stay below 65536.
  unsigned char descriptor[16] = {0x50, 0x4b, 0x07, 0x08, 0, 0, 0, 0,
                                  static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8), 0, 0,
                                  static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8), 0, 0};
  // Appending at the end puts the descriptor right behind the data because this archive has a
  // single entry.
  bytes.insert(bytes.end(), descriptor, descriptor + 16);
  writeWholeFile(dir + "descriptor.zip", bytes);
  return 0;
}
