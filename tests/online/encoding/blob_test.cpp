// The request code: lengths, round trips, and agreement with the stand-in's own decoder
// and encoder, written in Python from the code's rules.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "online/encoding/SSEncDec.h"
#include "online/support/StandIn.h"
#include "support/TempDataFolder.h"

namespace {

size_t expectedSymbols(size_t n) { return n == 0 ? 0 : (8 * n + 5) / 6 + (n % 3 == 0 ? 1 : 0); }

bool isAlphabet(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_'; }

TEST(OnlineBlob, EveryLengthRoundTrips) {
  std::mt19937 random(7);
  for (size_t n = 0; n <= 300; ++n) {
    std::vector<unsigned char> bytes(n);
    for (auto& b : bytes) b = static_cast<unsigned char>(random());
    char* blob = SSEncDec_ByteArray2Blob(bytes.data(), static_cast<int>(n));
    ASSERT_NE(blob, nullptr);
    const size_t m = std::strlen(blob);
    EXPECT_EQ(m, expectedSymbols(n)) << n;
    for (size_t k = 0; k < m; ++k) EXPECT_TRUE(isAlphabet(blob[k])) << n;
    unsigned char* back = nullptr;
    EXPECT_EQ(SSEncDec_Blob2ByteArray(&back, blob), static_cast<int>(n));
    EXPECT_EQ(std::vector<unsigned char>(back, back + n), bytes) << n;
    EXPECT_EQ(back[n], 0);
    delete[] back;
    delete[] blob;
  }
}

TEST(OnlineBlob, SymbolsOfShortInputs) {
  char* one = SSEncDec_ByteArray2Blob(reinterpret_cast<const unsigned char*>("\xC5"), 1);
  ASSERT_STREQ(one, std::string({SSEncDec_GetCharFromKeyByIndex(0x05), SSEncDec_GetCharFromKeyByIndex(3)}).c_str());
  delete[] one;
  const struct {
    int bytes;
    size_t symbols;
  } lengths[] = {{2, 3}, {3, 5}, {4, 6}, {6, 9}};
  for (const auto& l : lengths) {
    char* blob = SSEncDec_String2Blob(std::string(static_cast<size_t>(l.bytes), 'q').c_str());
    EXPECT_EQ(std::strlen(blob), l.symbols);
    if (l.bytes % 3 == 0) {
      EXPECT_EQ(SSEncDec_GetKeyFromChar(blob[l.symbols - 1]), 0);
    }
    delete[] blob;
  }
  const struct {
    const char* blob;
    int bytes;
  } decodes[] = {{"01234", 3}, {"01", 1}, {"", 0}};
  for (const auto& d : decodes) {
    unsigned char* out = nullptr;
    EXPECT_EQ(SSEncDec_Blob2ByteArray(&out, d.blob), d.bytes);
    EXPECT_EQ(out[d.bytes], 0);
    delete[] out;
  }
  char* empty = SSEncDec_String2Blob("");
  EXPECT_STREQ(empty, "");
  delete[] empty;
  // Outside the alphabet: 0.
  EXPECT_EQ(SSEncDec_GetKeyFromChar('%'), 0);
  EXPECT_EQ(SSEncDec_GetKeyFromChar('\0'), 0);
  for (int v = 0; v < 64; ++v) EXPECT_EQ(SSEncDec_GetKeyFromChar(SSEncDec_GetCharFromKeyByIndex(v)), v);
}

std::string hexOf(const std::vector<unsigned char>& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

TEST(OnlineBlob, PythonCodecAgreesBothWays) {
  kestrtest::TempDataFolder folder;
  std::mt19937 random(11);
  std::vector<std::vector<unsigned char>> inputs;
  std::string commands;
  for (int i = 0; i < 1000; ++i) {
    std::vector<unsigned char> bytes(random() % 200);
    for (auto& b : bytes) b = static_cast<unsigned char>(random());
    inputs.push_back(bytes);
    char* blob = SSEncDec_ByteArray2Blob(bytes.data(), static_cast<int>(bytes.size()));
    commands += "encode " + hexOf(bytes) + "\n";
    commands += "decode " + std::string(blob) + "\n";
    delete[] blob;
  }
  folder.write("commands", commands);
  ASSERT_EQ(kestrtest::runCommand("cd '" + onlinetest::standInFolder() + "' && /usr/bin/python3 blobcodec.py < '" +
                                  folder.file("commands") + "' > '" + folder.file("answers") + "'"),
            0);
  std::ifstream answers(folder.file("answers"));
  for (size_t i = 0; i < inputs.size(); ++i) {
    std::string pythonBlob, pythonHex;
    ASSERT_TRUE(std::getline(answers, pythonBlob));
    ASSERT_TRUE(std::getline(answers, pythonHex));
    char* ours = SSEncDec_ByteArray2Blob(inputs[i].data(), static_cast<int>(inputs[i].size()));
    EXPECT_EQ(pythonBlob, ours) << i;
    EXPECT_EQ(pythonHex, hexOf(inputs[i])) << i;
    unsigned char* decoded = nullptr;
    const int n = SSEncDec_Blob2ByteArray(&decoded, pythonBlob.c_str());
    EXPECT_EQ(std::vector<unsigned char>(decoded, decoded + n), inputs[i]) << i;
    delete[] decoded;
    delete[] ours;
  }
}

}  // namespace
