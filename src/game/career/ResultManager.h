// The values a finished race produced, by result type, from the win page to the result
// screens.
//
//   results->SetResult(RESULT_TAKEDOWN, 1500);
//   int cash = results->GetResult(RESULT_CAREER_CASH);   // 0 when never set
#pragma once

#include <map>

#include "platform/hub/Singleton.h"

enum ResultType {
  RESULT_PRIZE,
  RESULT_TAKEDOWN,
  RESULT_DRIFT,
  RESULT_JUMP,
  RESULT_WRECK,
  RESULT_OTHER,
  RESULT_TOTAL,
  RESULT_CAREER_CASH,
};

class ResultManager : public Singleton<ResultManager> {
 public:
  void SetResult(int type, int value) { m_results[type] = value; }
  // A type never set reads 0 and is held from then on with value 0.
  int GetResult(int type) { return m_results[type]; }

 private:
  std::map<int, int> m_results;
};
