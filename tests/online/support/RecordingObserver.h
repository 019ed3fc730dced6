// An observer that writes down every call it gets, one line each:
//   "network", "timeout <id>", "success <id> <length> <rest or (null)>", "failure <id> <code>",
//   "download <code>".
#pragma once

#include <string>
#include <vector>

#include "online/web/OrbixObserver.h"

namespace onlinetest {

class RecordingObserver : public OrbixObserver {
 public:
  void OnNetworkError() override { calls.push_back("network"); }
  void OnRequestTimeout(int functionId) override { calls.push_back("timeout " + std::to_string(functionId)); }
  void OnRequestSuccess(int functionId, const char* rest, int length) override {
    calls.push_back("success " + std::to_string(functionId) + " " + std::to_string(length) + " " +
                    (rest != nullptr ? std::string(rest, static_cast<size_t>(length > 0 ? length : 0)) : "(null)"));
  }
  void OnRequestFailure(int functionId, int errorCode) override {
    calls.push_back("failure " + std::to_string(functionId) + " " + std::to_string(errorCode));
  }
  void OnDownloadError(int code) override { calls.push_back("download " + std::to_string(code)); }

  std::vector<std::string> calls;
};

}  // namespace onlinetest
