// One table of a string-pack file (".bar"): the string count, the offsets of the strings
// in the text block and the block itself. A table record is read or skipped at the
// file's current position:
//
//   StringPack pack;
//   pack.Load(file, textSize, 1);     // loads unless already loaded; any other mode skips
//   const char* text = pack.GetString(3);
//
// Loading checks the record against the bytes the file has left before allocating, and
// the text block always ends with a zero: an offset at or past the block's end answers
// the empty text, an index at or past the table's own count "ERR: INDEX OVER LIMIT!!!".
// Render thread only.
#pragma once

#include <cstdint>

namespace strova {
namespace io {
class IReadFile;
}
}  // namespace strova

extern const char kStringNotLoaded[];     // "!!NOT LOADED!!"
extern const char kStringIndexOverLimit[];  // "ERR: INDEX OVER LIMIT!!!"

class StringPack {
 public:
  StringPack() {}
  virtual ~StringPack();
  StringPack(const StringPack&) = delete;
  StringPack& operator=(const StringPack&) = delete;

  // 0, or -1 for a size of 0 (nothing read), a count that cannot be read, a record that
  // runs past the file or offsets that cannot be allocated; -2 when the text cannot be.
  int Load(strova::io::IReadFile* file, int size, int mode);
  void Unload();
  // "!!NOT LOADED!!" when not loaded; index -1: the block from its first byte.
  const char* GetString(int index) const {
    if (!m_text) return kStringNotLoaded;
    if (static_cast<unsigned>(index) < m_count) {
      const uint16_t offset = m_offsets[index];
      return m_text + (offset < m_size ? offset : m_size);
    }
    return index == -1 ? m_text : kStringIndexOverLimit;
  }

  bool IsLoaded() const { return m_text != nullptr; }
  uint16_t GetCount() const { return m_count; }

 private:
  uint16_t m_count = 0;
  uint16_t* m_offsets = nullptr;
  char* m_text = nullptr;
  uint32_t m_size = 0;  // bytes of the text block, its closing zero not counted
};
