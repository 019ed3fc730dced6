/*
 * Forwards file calls to the shared table m_IOFunc, checking the handle and the table entry first,
 * so an unset back end yields 0 items or -1. FileLimited makes a span of a larger file look like a
 * whole one: it counts its position from 0 and adds m_offset when seeking the handle. Its Read
 * takes the limit from that position but the bytes from wherever the handle stands, so the two
 * have to move together.
 */
#include "files/FileInterface.h"

#include <cstdint>

namespace wum {

WumIOFunctions m_IOFunc = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int FileInterface::Read(void* buffer, int itemSize, int itemCount) {
  if (!buffer || !m_handle || !m_IOFunc.read) return 0;
  return m_IOFunc.read(buffer, itemSize, itemCount, m_handle);
}

int FileInterface::Write(const void* data, int itemSize, int itemCount) {
  if (!data || !m_handle || !m_IOFunc.write) return 0;
  return m_IOFunc.write(data, itemSize, itemCount, m_handle);
}

int FileInterface::Seek(int offset, WumFileSeekOrigin origin) {
  if (!m_handle || !m_IOFunc.seek) return -1;
  return m_IOFunc.seek(m_handle, offset, origin);
}

int FileInterface::Tell() {
  if (!m_handle || !m_IOFunc.tell) return -1;
  return m_IOFunc.tell(m_handle);
}

// Moves the handle to the window's first byte, to match the starting position of 0.
FileLimited::FileLimited(void* handle, int offset, int size) : FileInterface(handle), m_offset(offset), m_size(size) {
  m_limited = true;
  if (m_handle && m_IOFunc.seek) m_IOFunc.seek(m_handle, m_offset, WUM_SEEK_SET);
}

int FileLimited::Read(void* buffer, int itemSize, int itemCount) {
  if (!buffer || !m_handle || !m_IOFunc.read || itemSize <= 0 || itemCount <= 0) return 0;
  int64_t end = static_cast<int64_t>(m_position) + static_cast<int64_t>(itemSize) * itemCount;
  if (end > m_size) {
    // Cuts the request to whole items: in a window of 100 at position 90, five items of 4 bytes
    // become (100 - 90) / 4 = 2.
    itemCount = static_cast<int>((static_cast<int64_t>(m_size) - m_position) / itemSize);
    if (itemCount <= 0) return 0;
  }
  int items = m_IOFunc.read(buffer, itemSize, itemCount, m_handle);
  if (items > 0) m_position += itemSize * items;
  return items;
}

int FileLimited::Seek(int offset, WumFileSeekOrigin origin) {
  int64_t target;
  switch (origin) {
    case WUM_SEEK_SET: target = offset; break;
    case WUM_SEEK_CUR: target = static_cast<int64_t>(m_position) + offset; break;
    case WUM_SEEK_END:
      if (offset > 0) {
        m_position = m_size;
        return -1;
      }
      target = static_cast<int64_t>(m_size) + offset;
      break;
    default: return -1;
  }
  // A target equal to the size is allowed, so seeking to the end and calling Tell measures the
  // window.
  if (target > m_size) {
    m_position = m_size;
    return -1;
  }
  if (target < 0) {
    m_position = -1;
    return -1;
  }
  if (!m_handle || !m_IOFunc.seek) return -1;
  int64_t absolute = static_cast<int64_t>(m_offset) + target;
  if (absolute > INT32_MAX) return -1;
  // The seek is absolute for every origin, because the handle's own end is the archive's, not the
  // window's.
  int result = m_IOFunc.seek(m_handle, static_cast<int>(absolute), WUM_SEEK_SET);
  if (result == 0) m_position = static_cast<int>(target);
  return result;
}

}  // namespace wum
