// The service's alphabet of the request code: symbol value i is kAlphabet[i]. This order
// is a setting shared with the service (its decoder uses the same table); letters, digits
// and two marks that a URL query carries unescaped.
#include "online/encoding/SSEncDec.h"

namespace {

const char kAlphabet[65] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";

// The inverse table, 0 for characters outside the alphabet.
struct InverseTable {
  unsigned char value[256];
  InverseTable() : value() {
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
  }
};

const InverseTable& inverse() {
  static const InverseTable table;
  return table;
}

}  // namespace

char SSEncDec_GetCharFromKeyByIndex(int value) { return kAlphabet[value & 63]; }

int SSEncDec_GetKeyFromChar(char character) { return inverse().value[static_cast<unsigned char>(character)]; }
