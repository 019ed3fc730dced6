/*
 * Keeps at most one condition per room attribute and tests rooms against them. A setter checks its
 * input, removes the old condition, appends the new one and sets the mask bit, so a bit is set
 * exactly when its vector holds a condition. TestRoomAttributes() goes through the integer
 * conditions and then the byte strings, and stops at the first that fails.
 */
#include "net/matching/CRoomSearchFilter.h"

#include <android/log.h>

#include <algorithm>
#include <cstring>

namespace {

bool ValidInt(int attribute) { return attribute >= 0 && attribute < ROOM_ATTRIBUTES_INT_COUNT; }
bool ValidBin(int attribute) { return attribute >= 0 && attribute < ROOM_ATTRIBUTES_BIN_COUNT; }

template <typename Condition>
void RemoveCondition(std::vector<Condition>& conditions, uint32_t& mask, int attribute) {
  // remove_if moves the kept conditions forward in their order and erase cuts off the rest. With
  // no match nothing changes. Callers check the attribute first, because it is also used as a
  // shift count.
  conditions.erase(std::remove_if(conditions.begin(), conditions.end(),
                                  [attribute](const Condition& c) { return c.attribute == attribute; }),
                   conditions.end());
  mask &= ~(1u << attribute);
}

}  // namespace

void CRoomSearchFilter::Clear() {
  m_intConditions.clear();
  m_binConditions.clear();
  m_intMask = 0;
  m_binMask = 0;
}

void CRoomSearchFilter::SetSearchAttributeInt(tROOM_ATTRIBUTES_INT attribute, ROOM_SEARCH_OPERATOR op, int value) {
  if (!ValidInt(attribute)) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "search condition on room attribute int %d refused", attribute);
    return;
  }
  // With conditions on 2 and 5, setting 2 again leaves the order 5, 2.
  RemoveCondition(m_intConditions, m_intMask, attribute);
  m_intConditions.push_back(tSearchFilterInt{attribute, op, value});
  m_intMask |= 1u << attribute;
}

bool CRoomSearchFilter::SetSearchAttributeBin(tROOM_ATTRIBUTES_BIN attribute, ROOM_SEARCH_OPERATOR op,
                                              const void* data, int length) {
  if (!ValidBin(attribute)) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "search condition on room attribute bin %d refused", attribute);
    return false;
  }
  // A negative length must be refused here, since the cast to size_t below would turn it into a
  // huge one. Length 0 is allowed, even with a null pointer, and describes an empty string.
  if (length < 0 || length > MAX_BIN_CONDITION || (data == nullptr && length > 0)) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "search condition of %d bytes refused: at most %d", length,
                        static_cast<int>(MAX_BIN_CONDITION));
    return false;
  }
  RemoveCondition(m_binConditions, m_binMask, attribute);
  // The empty braces fill the value with zeros, so the bytes after a short condition are defined
  // when the struct is copied.
  tSearchFilterBin condition{attribute, op, {}, length};
  if (length > 0) std::memcpy(condition.value, data, static_cast<size_t>(length));
  m_binConditions.push_back(condition);
  m_binMask |= 1u << attribute;
  return true;
}

void CRoomSearchFilter::EraseSearchAttributeInt(tROOM_ATTRIBUTES_INT attribute) {
  if (ValidInt(attribute)) RemoveCondition(m_intConditions, m_intMask, attribute);
}

void CRoomSearchFilter::EraseSearchAttributeBin(tROOM_ATTRIBUTES_BIN attribute) {
  if (ValidBin(attribute)) RemoveCondition(m_binConditions, m_binMask, attribute);
}

bool CRoomSearchFilter::IsFilterActive(tROOM_ATTRIBUTES_INT attribute) const {
  return ValidInt(attribute) && (m_intMask >> attribute & 1);
}

bool CRoomSearchFilter::IsFilterActive(tROOM_ATTRIBUTES_BIN attribute) const {
  return ValidBin(attribute) && (m_binMask >> attribute & 1);
}

// The room's value is the left operand: room 5 against condition 3 passes with
// ROOM_SEARCH_GREATER.
bool CRoomSearchFilter::TestIntValues(int roomValue, int conditionValue, ROOM_SEARCH_OPERATOR op) {
  switch (op) {
    case ROOM_SEARCH_EQUAL: return roomValue == conditionValue;
    case ROOM_SEARCH_NOT_EQUAL: return roomValue != conditionValue;
    case ROOM_SEARCH_LESS: return roomValue < conditionValue;
    case ROOM_SEARCH_LESS_OR_EQUAL: return roomValue <= conditionValue;
    case ROOM_SEARCH_GREATER: return roomValue > conditionValue;
    case ROOM_SEARCH_GREATER_OR_EQUAL: return roomValue >= conditionValue;
  }
  // An operator outside the enum fails the condition.
  return false;
}

bool CRoomSearchFilter::TestBinValues(const void* roomBytes, int roomLength, const void* conditionBytes,
                                      int conditionLength, ROOM_SEARCH_OPERATOR op) {
  // The lengths are compared first, so memcmp never reads past the shorter string, and two empty
  // strings are equal without a call to it.
  const bool equal = roomLength == conditionLength &&
                     (roomLength <= 0 || std::memcmp(roomBytes, conditionBytes, static_cast<size_t>(roomLength)) == 0);
  return op == ROOM_SEARCH_EQUAL ? equal : !equal;
}

// A filter without conditions lets every room pass.
bool CRoomSearchFilter::TestRoomAttributes(const CRoomAttributes& attributes) const {
  for (const tSearchFilterInt& condition : m_intConditions) {
    const auto attribute = static_cast<tROOM_ATTRIBUTES_INT>(condition.attribute);
    // This test must come before the value is read. A missing attribute reads as 0 and would
    // otherwise pass a condition such as less than 10.
    if (!attributes.IsAttibuteActive(attribute)) return false;
    if (!TestIntValues(attributes.GetAttributeInt(attribute), condition.value, condition.op)) return false;
  }
  for (const tSearchFilterBin& condition : m_binConditions) {
    const auto attribute = static_cast<tROOM_ATTRIBUTES_BIN>(condition.attribute);
    if (!attributes.IsAttibuteActive(attribute)) return false;
    // The buffer holds the longest attribute, not just the 64 bytes of a condition. A 100-byte
    // room string therefore keeps its length of 100 and cannot be cut down to equal a 64-byte
    // condition.
    uint8_t bytes[CRoomAttributes::MAX_BIN_SIZE];
    const unsigned int length = attributes.GetAttributeBin(attribute, bytes, sizeof bytes);
    if (!TestBinValues(bytes, static_cast<int>(length), condition.value, condition.length, condition.op)) return false;
  }
  return true;
}
