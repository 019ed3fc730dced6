// The network log object: one static instance that the root updates once per frame. It
// keeps nothing on this platform.
#pragma once

class CNetLog {
 public:
  virtual ~CNetLog() = default;
  virtual void Update() {}

  static CNetLog* GetInstance();
};

CNetLog* GetNetLog();
