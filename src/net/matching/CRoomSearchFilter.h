// CRoomSearchFilter: the conditions a searching device puts on room attributes; a room is
// listed only when its attributes pass every one. Integer conditions compare the room's
// value (left) with the condition's; byte-string conditions test equality (operator 0)
// or its negation (any other operator). An attribute the room lacks fails any condition.
#pragma once

#include "net/matching/CRoomAttributes.h"

#include <cstdint>
#include <vector>

enum ROOM_SEARCH_OPERATOR : int {
  ROOM_SEARCH_EQUAL = 0,
  ROOM_SEARCH_NOT_EQUAL = 1,
  ROOM_SEARCH_LESS = 2,
  ROOM_SEARCH_LESS_OR_EQUAL = 3,
  ROOM_SEARCH_GREATER = 4,
  ROOM_SEARCH_GREATER_OR_EQUAL = 5
};

class CRoomSearchFilter {
 public:
  enum { MAX_BIN_CONDITION = 64 };

  struct tSearchFilterInt {
    int attribute;
    ROOM_SEARCH_OPERATOR op;
    int value;
  };

  struct tSearchFilterBin {
    int attribute;
    ROOM_SEARCH_OPERATOR op;
    uint8_t value[MAX_BIN_CONDITION];
    int length;
  };

  CRoomSearchFilter() = default;
  CRoomSearchFilter(const CRoomSearchFilter& other) = default;
  CRoomSearchFilter& operator=(const CRoomSearchFilter& other) = default;
  void Copy(const CRoomSearchFilter& other) { *this = other; }

  virtual ~CRoomSearchFilter() = default;
  virtual void Clear();

  // A condition on an attribute that has one replaces it and moves to the end.
  void SetSearchAttributeInt(tROOM_ATTRIBUTES_INT attribute, ROOM_SEARCH_OPERATOR op, int value);
  // Refuses (log line, filter unchanged) more than 64 bytes.
  bool SetSearchAttributeBin(tROOM_ATTRIBUTES_BIN attribute, ROOM_SEARCH_OPERATOR op, const void* data, int length);
  void EraseSearchAttributeInt(tROOM_ATTRIBUTES_INT attribute);
  void EraseSearchAttributeBin(tROOM_ATTRIBUTES_BIN attribute);
  bool IsFilterActive(tROOM_ATTRIBUTES_INT attribute) const;
  bool IsFilterActive(tROOM_ATTRIBUTES_BIN attribute) const;

  static bool TestIntValues(int roomValue, int conditionValue, ROOM_SEARCH_OPERATOR op);
  static bool TestBinValues(const void* roomBytes, int roomLength, const void* conditionBytes, int conditionLength,
                            ROOM_SEARCH_OPERATOR op);
  bool TestRoomAttributes(const CRoomAttributes& attributes) const;

  const std::vector<tSearchFilterInt>& GetIntConditions() const { return m_intConditions; }
  const std::vector<tSearchFilterBin>& GetBinConditions() const { return m_binConditions; }
  uint32_t GetIntMask() const { return m_intMask; }
  uint32_t GetBinMask() const { return m_binMask; }

 private:
  std::vector<tSearchFilterInt> m_intConditions;
  std::vector<tSearchFilterBin> m_binConditions;
  uint32_t m_intMask = 0;
  uint32_t m_binMask = 0;
};
