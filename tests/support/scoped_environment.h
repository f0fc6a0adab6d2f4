// An environment variable set, or unset, for the life of one object, and
// restored after it.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace chipplan::support {

class ScopedEnvironment {
 public:
  // A null value unsets the variable.
  ScopedEnvironment(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = getenv(name_.c_str())) saved_ = old;
    set(value);
  }
  ~ScopedEnvironment() { set(saved_ ? saved_->c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void set(const char* value) {
    if (value != nullptr)
      setenv(name_.c_str(), value, 1);
    else
      unsetenv(name_.c_str());
  }
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace chipplan::support
