/*
 * Hands out one function-local static log object, built on first use.
 */
#include "net/core/NetLog.h"

CNetLog* CNetLog::GetInstance() {
  static CNetLog instance;
  return &instance;
}

CNetLog* GetNetLog() { return CNetLog::GetInstance(); }
