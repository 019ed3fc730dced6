// The scrambling scheme of the asset-name map and of the files reached through it.
//
// The map file is text scrambled with a running one-byte key and ends in a fixed
// six-character marker; every data-folder file reached through the map has its first
// four bytes stored raised by a fixed amount per position. The program and the tool
// that prepares the data files share this header, so the values live only here.
#pragma once

namespace strova {
namespace io {

struct SObfuscationScheme {
  // The key the game registers its map with.
  static constexpr unsigned char Key = 0x5B;
  // The unscrambled map text ends in these six characters (no ':' nor line end in it).
  static constexpr char Marker[7] = "~K9Q~#";
  static constexpr int MarkerLength = 6;
  // Amount added to each of the first four bytes of a mapped file, by position.
  static constexpr unsigned char RestoreAmounts[4] = {0x3D, 0xA7, 0x19, 0xC4};
};

// The running key that unscrambles the map text byte by byte. The writer turns a text
// byte t into the stored byte (t + current()) mod 256 and then feeds that stored byte
// through unscramble() so that both sides move the key alike.
class SObfuscationRunningKey {
 public:
  // key must not be 0.
  explicit SObfuscationRunningKey(unsigned char key) : m_key(key), m_running(key), m_index(0) {
    m_history[0] = m_history[1] = m_history[2] = 0;
  }

  int current() const { return m_running; }

  unsigned char unscramble(unsigned char stored) {
    int v = static_cast<signed char>(stored) - m_running;
    if (v < 0) v += 256;
    int slot = static_cast<int>(m_index % 3);
    m_history[slot] = static_cast<signed char>(v);
    int r = ((v / 2) * (v % 2)) % m_key;
    int sum = m_history[0] + m_history[1] + m_history[2];
    int next = (sum / 3 + (slot - 1) * r + m_running) % 256;
    if (next < 0) next += 256;
    m_running = next;
    ++m_index;
    return static_cast<unsigned char>(v);
  }

  unsigned char scramble(unsigned char text) {
    unsigned char stored = static_cast<unsigned char>((text + m_running) & 0xFF);
    unscramble(stored);
    return stored;
  }

 private:
  int m_key;
  int m_running;
  unsigned long m_index;
  signed char m_history[3];
};

}  // namespace io
}  // namespace strova
