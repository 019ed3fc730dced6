// The work a CPU task carries: a function object wrapped as a runnable.
#pragma once

namespace strova {
namespace task {

class IRunnable {
 public:
  virtual ~IRunnable() {}
  virtual void run() = 0;
};

// Owns a copy of the function object and calls it from run.
template <typename T>
class SFunction : public IRunnable {
 public:
  explicit SFunction(const T& function) : m_function(function) {}
  void run() override { m_function(); }

 private:
  T m_function;
};

}  // namespace task
}  // namespace strova
