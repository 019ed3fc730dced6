/*
 * Tracks the order open on each thread; a scope restores the outer one when it ends.
 */
#include "scene/CAnimationPassOrder.h"

namespace strova {
namespace scene {

namespace {

thread_local CAnimationPassOrder* CurrentOrder = nullptr;

}  // namespace

CAnimationPassOrder::Scope::Scope(CAnimationPassOrder& order) : Order(order), Outer(CurrentOrder) {
  // Recording still holds the order swapped out of Last by the previous scope.
  Order.Recording.clear();
  Order.Cursor = 0;
  CurrentOrder = &Order;
}

CAnimationPassOrder::Scope::~Scope() {
  Order.Last.swap(Order.Recording);
  CurrentOrder = Outer;
}

CAnimationPassOrder* CAnimationPassOrder::current() { return CurrentOrder; }

}  // namespace scene
}  // namespace strova
