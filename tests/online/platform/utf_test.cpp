// The UTF-8 / UCS-2 pairs against Python's codecs over the whole BMP (surrogates aside).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "online/platform/ZQ_API.h"
#include "support/TempDataFolder.h"

namespace {

struct BmpTexts {
  std::vector<unsigned short> units;  // 1..0xFFFF without surrogates
  std::string utf8;                   // Python's UTF-8 of the same text
};

BmpTexts pythonBmp() {
  kestrtest::TempDataFolder folder;
  const std::string script =
      "import sys\n"
      "t = ''.join(chr(u) for u in range(1, 0x10000) if not 0xD800 <= u <= 0xDFFF)\n"
      "open(sys.argv[1], 'wb').write(t.encode('utf-16-le'))\n"
      "open(sys.argv[2], 'wb').write(t.encode('utf-8'))\n";
  folder.write("bmp.py", script);
  BmpTexts texts;
  if (kestrtest::runCommand("/usr/bin/python3 '" + folder.file("bmp.py") + "' '" + folder.file("u16") + "' '" +
                            folder.file("u8") + "'") != 0)
    return texts;
  const std::vector<unsigned char> u16 = folder.read("u16");
  texts.units.resize(u16.size() / 2);
  std::memcpy(texts.units.data(), u16.data(), texts.units.size() * 2);
  const std::vector<unsigned char> u8 = folder.read("u8");
  texts.utf8.assign(u8.begin(), u8.end());
  return texts;
}

TEST(OnlineUtf, BothPairsAgreeWithPythonOnTheBmp) {
  const BmpTexts bmp = pythonBmp();
  ASSERT_EQ(bmp.units.size(), 0xFFFFu - 0x800u);
  const int count = static_cast<int>(bmp.units.size());

  std::vector<char> utf8(bmp.units.size() * 3 + 1);
  EXPECT_EQ(ConvertUnicodeToUTF8(utf8.data(), bmp.units.data(), count), static_cast<int>(bmp.utf8.size()));
  EXPECT_EQ(std::string(utf8.data()), bmp.utf8);

  std::vector<unsigned short> units(bmp.units.size() + 1, 0xAAAA);
  EXPECT_EQ(ConvertUTF8ToUnicode(units.data(), bmp.utf8.data(), static_cast<int>(bmp.utf8.size())), count);
  EXPECT_EQ(std::vector<unsigned short>(units.begin(), units.end() - 1), bmp.units);
  EXPECT_EQ(units.back(), 0);

  // The old pair: zero-terminated texts, the UCS-2 source at an odd address.
  std::vector<unsigned char> odd(bmp.units.size() * 2 + 3, 0);
  std::memcpy(odd.data() + 1, bmp.units.data(), bmp.units.size() * 2);
  EXPECT_EQ(ConvertUnicodeToUTF8_Old(nullptr, odd.data() + 1), static_cast<int>(bmp.utf8.size()) + 1);
  std::vector<char> oldUtf8(bmp.utf8.size() + 1, 'x');
  EXPECT_EQ(ConvertUnicodeToUTF8_Old(oldUtf8.data(), odd.data() + 1), static_cast<int>(bmp.utf8.size()));
  EXPECT_EQ(std::string(oldUtf8.data()), bmp.utf8);
  std::vector<unsigned short> oldUnits(bmp.units.size() + 1, 0x5555);
  UTF8ToUnicode_Old(oldUnits.data(), bmp.utf8.c_str());
  EXPECT_EQ(std::vector<unsigned short>(oldUnits.begin(), oldUnits.end() - 1), bmp.units);
  EXPECT_EQ(oldUnits.back(), 0x5555) << "the old decoder writes no terminator";

  unsigned short* made = nullptr;
  EXPECT_EQ(TranslateUtf82Unicode(&made, bmp.utf8.data(), static_cast<int>(bmp.utf8.size()), 1), count);
  EXPECT_EQ(std::memcmp(made, bmp.units.data(), bmp.units.size() * 2), 0);
  delete[] made;
  char* text = nullptr;
  EXPECT_EQ(TranslateUnicode2Utf8(&text, bmp.units.data(), count, 1), static_cast<int>(bmp.utf8.size()));
  EXPECT_EQ(std::string(text), bmp.utf8);
  delete[] text;
}

TEST(OnlineUtf, LongAndBrokenSequences) {
  // 4- to 6-byte sequences keep their low 16 bits; a cut sequence or a lead announcing more
  // than 5 bytes does not read past the terminator.
  unsigned short out[8];
  std::memset(out, 0, sizeof(out));
  UTF8ToUnicode_Old(out, "\xF0\x9F\x98\x80" "a");  // U+1F600
  EXPECT_EQ(out[0], 0xF600);
  EXPECT_EQ(out[1], 'a');
  std::memset(out, 0, sizeof(out));
  UTF8ToUnicode_Old(out, "\xFC\x80\x80\x80\x80\x81");  // a 6-byte form of 1
  EXPECT_EQ(out[0], 1);
  std::memset(out, 0, sizeof(out));
  UTF8ToUnicode_Old(out, "\xFE" "b");
  EXPECT_EQ(out[0], 0xFE);
  EXPECT_EQ(out[1], 'b');
  std::memset(out, 0, sizeof(out));
  UTF8ToUnicode_Old(out, "\xE2\x82");
  EXPECT_EQ(out[0], 0xFFFD);
  EXPECT_EQ(out[1], 0);
  // The new decoder: a cut 3-byte sequence gives the replacement for its first byte, and
  // the byte after it is a unit of its own.
  EXPECT_EQ(ConvertUTF8ToUnicode(out, "a\xE2\x82", 3), 3);
  EXPECT_EQ(out[1], 0xFFFD);
  EXPECT_EQ(out[2], 0x82);
}

}  // namespace
