#include "ps/PSManager.h"

namespace strova {
namespace ps {

PSManager& PSManager::getInstance() {
  static PSManager instance;
  return instance;
}

}  // namespace ps
}  // namespace strova
