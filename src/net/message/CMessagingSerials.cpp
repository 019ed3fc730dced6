// The serial tracking that drops duplicates: one fixed window of serials per sender.
#include "net/message/CMessaging.h"

#include "net/message/CMessage.h"

namespace {

// A serial counted from INT32_MIN, so word numbers grow with the serial over the whole range.
uint32_t Offset(int32_t serial) { return static_cast<uint32_t>(serial) ^ 0x80000000u; }
// The upper 26 bits of the offset number a word of 64 serials, the low 6 pick the bit in it.
// Serial -1 has offset 0x7FFFFFFF, so word 33554431, bit 63; serial 0 follows in word 33554432,
// bit 0.
uint32_t WordOf(int32_t serial) { return Offset(serial) >> 6; }
uint64_t BitOf(int32_t serial) { return uint64_t{1} << (Offset(serial) & 63u); }

}  // namespace

CMessaging::tSerialWindow::tSerialWindow() {
  for (uint32_t& tag : tags) tag = NO_TAG;
}

bool CMessaging::tSerialWindow::IsReceived(int32_t serial) const {
  // Words whose numbers differ by a multiple of WORDS share a place, so the bits there mean
  // nothing until the tag matches.
  const uint32_t word = WordOf(serial);
  const unsigned place = word % WORDS;
  return tags[place] == word && (bits[place] & BitOf(serial)) != 0;
}

void CMessaging::tSerialWindow::MarkReceived(int32_t serial) {
  const uint32_t word = WordOf(serial);
  const unsigned place = word % WORDS;
  if (tags[place] != word) {
    // The bits still belong to the word that held this place before; kept, they would report
    // serials that never came.
    tags[place] = word;
    bits[place] = 0;
  }
  bits[place] |= BitOf(serial);
}

size_t CMessaging::tSerialWindow::CountReceived(int64_t from, int64_t to) const {
  size_t count = 0;
  // Goes one word at a time, both ends included: from 10 to 100 the first step takes serials 10 to
  // 63, the second 64 to 100. The 64-bit counter can step past INT32_MAX and so end the loop.
  for (int64_t first = from; first <= to;) {
    const int32_t serial = static_cast<int32_t>(first);
    const int64_t wordEnd = first + (63 - (Offset(serial) & 63u));
    const int64_t last = wordEnd < to ? wordEnd : to;
    const unsigned place = WordOf(serial) % WORDS;
    if (tags[place] == WordOf(serial)) {
      const unsigned low = Offset(serial) & 63u;
      const unsigned span = static_cast<unsigned>(last - first) + 1;
      // Shifting a 64-bit value by 64 is undefined, hence the separate case for a whole word.
      const uint64_t mask = (span == 64 ? ~uint64_t{0} : ((uint64_t{1} << span) - 1)) << low;
      count += static_cast<size_t>(__builtin_popcountll(bits[place] & mask));
    }
    first = last + 1;
  }
  return count;
}

void CMessaging::tSerialWindow::MarkAllReceived() {
  const int64_t start = WindowStart(highest);
  const int64_t from = lowest > start ? lowest : start;
  for (int64_t serial = from; serial <= highest; ++serial) MarkReceived(static_cast<int32_t>(serial));
}

const CMessaging::tSerialWindow* CMessaging::FindWindow(int sender) const {
  auto found = m_serialWindows.find(sender);
  return found != m_serialWindows.end() ? &found->second : nullptr;
}

void CMessaging::UpdateSerials(CMessage& message) {
  CNetMutexLock hold(m_serialLock);
  const int32_t serial = message.GetSerial();
  auto found = m_serialWindows.find(message.GetSender());
  if (found == m_serialWindows.end()) {
    found = m_serialWindows.emplace(message.GetSender(), tSerialWindow()).first;
    // The first serial seen is both ends, so earlier ones do not count as missing. If 5 comes
    // first and 3 next, lowest drops to 3 and 4 is missing until it arrives.
    found->second.highest = serial;
    found->second.lowest = serial;
  }
  tSerialWindow& window = found->second;
  // The window follows the newest serial; what falls below it is taken as received from
  // here on, without being touched.
  if (serial > window.highest) window.highest = serial;
  if (serial < window.lowest) window.lowest = serial;
  // A serial below the window must not be marked: its place may already serve a newer word, whose
  // bits MarkReceived would clear.
  if (!window.Holds(serial)) return;
  ++m_serialWork;
  window.MarkReceived(serial);
}

bool CMessaging::HasMessageBeenQueued(CMessage* message) {
  if (message == nullptr || message->IsLocal()) return false;
  CNetMutexLock hold(m_serialLock);
  const tSerialWindow* window = FindWindow(message->GetSender());
  if (window == nullptr) return false;
  const int32_t serial = message->GetSerial();
  if (serial > window->highest) return false;
  // Older than the window: taken as received, so it is dropped.
  if (serial < WindowStart(window->highest)) return true;
  ++m_serialWork;
  return window->IsReceived(serial);
}

bool CMessaging::IsMissing(int sender, int32_t serial) const {
  const tSerialWindow* window = FindWindow(sender);
  if (window == nullptr || !window->Holds(serial) || serial < window->lowest) return false;
  return !window->IsReceived(serial);
}

size_t CMessaging::GetMissingCount() const {
  size_t count = 0;
  for (const auto& sender : m_serialWindows) {
    const tSerialWindow& window = sender.second;
    const int64_t start = WindowStart(window.highest);
    const int64_t from = window.lowest > start ? window.lowest : start;
    // Both ends count, hence the 1: with 3, 5 and 7 received in a range of 3 to 7, 5 - 3 = 2 are
    // missing.
    count += static_cast<size_t>(window.highest - from + 1) - window.CountReceived(from, window.highest);
  }
  return count;
}

void CMessaging::ForgetSender(int sender) {
  CNetMutexLock hold(m_serialLock);
  // The sender's next message opens a new window at its own serial, so a count that starts over is
  // not dropped as old.
  m_serialWindows.erase(sender);
}
