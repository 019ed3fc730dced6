/*
 * Appends stored entries to the write file in one forward pass without seeking back, since size
 * and checksum are known before a local header goes out. Adding an entry also builds its 46-byte
 * central record in memory; closing writes these records, each followed by its name, and then the
 * end record. The running write offset starts at 0 and gives each entry its position, and at close
 * it is where the directory begins.
 */
#include "io/CZipWriter.h"

#include <boost/crc.hpp>
#include <cstring>

namespace strova {
namespace io {

namespace {
const unsigned kLocalSignature = 0x04034b50;
const unsigned kCentralSignature = 0x02014b50;
const unsigned kEndSignature = 0x06054b50;
const unsigned kVersion = 10;
// Entries carry a fixed time stamp, 1980-01-01 00:00, so equal input gives equal bytes.
const unsigned kDosTime = 0;
// Day sits in the low five bits and month above it, with the year counted from 1980 higher up:
// month 1, day 1 is 33.
const unsigned kDosDate = (1 << 5) | 1;
}  // namespace

CZipWriter::CZipWriter(IWriteFile* file)
    : IReferenceCounted(1), m_file(file), m_closed(false), m_writeOffset(0), m_directorySize(0) {}

CZipWriter::~CZipWriter() { close(); }

void CZipWriter::put16(unsigned char* p, unsigned v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void CZipWriter::put32(unsigned char* p, unsigned v) {
  put16(p, v & 0xFFFF);
  put16(p + 2, v >> 16);
}

int CZipWriter::addNewFile(const char* name, const void* data, unsigned size) {
  if (m_closed || !m_file || !name) return 0;
  size_t nameLength = std::strlen(name);
  if (nameLength > 0xFFFF) return 0;
  boost::crc_32_type crc;
  // With size 0 the data pointer is not touched, so it may be null, and the checksum is 0.
  if (size) crc.process_bytes(data, size);
  unsigned checksum = crc.checksum();

  unsigned char local[30] = {};
  put32(local, kLocalSignature);
  put16(local + 4, kVersion);
  put16(local + 6, 0);
  put16(local + 8, 0);
  put16(local + 10, kDosTime);
  put16(local + 12, kDosDate);
  put32(local + 14, checksum);
  put32(local + 18, size);
  put32(local + 22, size);
  put16(local + 26, static_cast<unsigned>(nameLength));
  put16(local + 28, 0);

  unsigned char central[46] = {};
  put32(central, kCentralSignature);
  put16(central + 4, kVersion);
  put16(central + 6, kVersion);
  put16(central + 8, 0);
  put16(central + 10, 0);
  put16(central + 12, kDosTime);
  put16(central + 14, kDosDate);
  put32(central + 16, checksum);
  put32(central + 20, size);
  put32(central + 24, size);
  put16(central + 28, static_cast<unsigned>(nameLength));
  // extra, comment, disk, internal and external attributes stay 0
  put32(central + 42, m_writeOffset);
  m_directory.insert(m_directory.end(), central, central + sizeof(central));
  m_names.push_back(core::stringc(name, nameLength));
  // Both totals move only after the central record took the old offset. A 5-byte name with 100
  // bytes of data adds 51 here and 135 to the offset.
  m_directorySize += static_cast<unsigned>(nameLength) + 46;
  m_writeOffset += static_cast<unsigned>(nameLength) + size + 30;

  m_file->write(local, sizeof(local));
  m_file->write(name, static_cast<unsigned>(nameLength));
  return size ? m_file->write(data, size) : 0;
}

int CZipWriter::addNewFile(const char* name, IReadFile* file) {
  if (!file) return 0;
  long size = file->getSize();
  if (size < 0) return 0;
  unsigned char* buffer = new unsigned char[size ? size : 1];
  file->seek(0, false);
  int got = file->read(buffer, static_cast<unsigned>(size));
  // The entry is as long as what was really read, which may be less than the size asked for.
  int written = addNewFile(name, buffer, got > 0 ? static_cast<unsigned>(got) : 0);
  delete[] buffer;
  return written;
}

void CZipWriter::close() {
  if (m_closed) return;
  // Set before anything is written, so a second close, such as the destructor's, adds nothing, and
  // later additions are refused.
  m_closed = true;
  if (!m_file) return;
  for (size_t i = 0; i < m_names.size(); ++i) {
    // Record i and name i come from the same addNewFile call.
    m_file->write(m_directory.data() + i * 46, 46);
    m_file->write(m_names[i].data(), static_cast<unsigned>(m_names[i].size()));
  }
  unsigned char end[22] = {};
  put32(end, kEndSignature);
  put16(end + 8, static_cast<unsigned>(m_names.size()));
  put16(end + 10, static_cast<unsigned>(m_names.size()));
  put32(end + 12, m_directorySize);
  put32(end + 16, m_writeOffset);
  m_file->write(end, sizeof(end));
  m_file->flush();
}

}  // namespace io
}  // namespace strova
