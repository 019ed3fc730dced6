// Levels of engine log messages. A logger passes a message whose level is at least its
// own; a logger at ELOG_NONE passes nothing.
#pragma once

namespace strova {

enum ELOG_LEVEL : int {
  ELOG_DEBUG = 0,
  ELOG_INFORMATION = 1,
  ELOG_WARNING = 2,
  ELOG_ERROR = 3,
  ELOG_NONE = 4
};

}  // namespace strova
