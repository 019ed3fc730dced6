// String-pack files held in memory and opened through a layer that counts the bytes read,
// for the string manager's opener:
//
//   menutest::packFiles()["UK.bar"] = kestrtest::writeStringPack(tables);
//   StringManager::SetPackOpener(&menutest::openWritten);
//
// or the game's string manager over the ten sample packs, in English:
//
//   menutest::SampleStrings strings;   // kestrtest::sampleString(1, table, index) texts
#pragma once

#include <map>
#include <string>
#include <vector>

#include "io/CMemoryReadFile.h"
#include "io/IReadFile.h"
#include "menu/StringManager.h"
#include "support/StringPackWriter.h"

namespace menutest {

inline std::map<std::string, std::vector<unsigned char>>& packFiles() {
  static std::map<std::string, std::vector<unsigned char>> s_files;
  return s_files;
}
inline long& bytesRead() {
  static long s_bytes = 0;
  return s_bytes;
}

// A memory file that counts the bytes read through it.
class CountingFile : public strova::io::IReadFile {
 public:
  explicit CountingFile(strova::io::IReadFile* inner) : m_inner(inner) {}
  ~CountingFile() override { m_inner->drop(); }
  int read(void* buffer, unsigned size) override {
    const int got = m_inner->read(buffer, size);
    bytesRead() += got;
    return got;
  }
  bool readAsync(void*, unsigned, strova::io::ReadAsyncCallback, void*) override { return false; }
  bool readAsync(void*, unsigned, long, strova::io::ReadAsyncCallback, void*) override { return false; }
  bool seek(long pos, bool relative) override { return m_inner->seek(pos, relative); }
  strova::io::IReadFile* clone(bool keep) override { return m_inner->clone(keep); }
  long getSize() const override { return m_inner->getSize(); }
  long getPos() const override { return m_inner->getPos(); }
  const strova::core::stringc& getFileName() const override { return m_inner->getFileName(); }
  const strova::core::stringc& getFullPath() const override { return m_inner->getFullPath(); }

 private:
  strova::io::IReadFile* m_inner;
};

inline strova::io::IReadFile* openWritten(const char* name) {
  auto it = packFiles().find(name);
  if (it == packFiles().end()) return nullptr;
  return new CountingFile(strova::io::createMemoryReadFile(it->second.data(), static_cast<long>(it->second.size()),
                                                           name, false));
}

// The string manager made over the sample packs for the scope of a test, and gone after it.
class SampleStrings {
 public:
  SampleStrings() {
    packFiles().clear();
    for (int language = 0; language <= 9; ++language)
      packFiles()[kestrtest::kSamplePackFiles[language]] =
          kestrtest::writeStringPack(kestrtest::sampleStringTables(language));
    StringManager::SetPackOpener(&openWritten);
    StringManager::CreateStringManager()->InitStrings(1);
  }
  ~SampleStrings() {
    StringManager::DestroyStringManager();
    StringManager::SetPackOpener(nullptr);
    packFiles().clear();
  }
  SampleStrings(const SampleStrings&) = delete;
  SampleStrings& operator=(const SampleStrings&) = delete;
};

}  // namespace menutest
