#pragma once
// A named axis read every physics step without a look-up by name each time: the first read
// that finds the axis keeps where its value lives. Until the axis is set it reads 0 and looks
// again once another axis has been added; another Input (a new engine, a copy) is looked up
// afresh.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/input.h"

namespace sky {

class AxisReader {
 public:
  explicit AxisReader(std::string_view name) : name_(name) {}

  // The same answer as input.axis(name).
  float read(const Input& input) {
    if (&input != input_ || input.serial() != serial_) {
      input_ = &input;
      serial_ = input.serial();
      value_ = nullptr;
      missingAt_ = kNotLooked;
    }
    if (value_ != nullptr) return *value_;
    if (input.axisCount() == missingAt_) return 0.0f;  // no axis added since it was missing
    value_ = input.axisValue(name_);
    if (value_ != nullptr) return *value_;
    missingAt_ = input.axisCount();
    return 0.0f;
  }

 private:
  std::string name_;
  const Input* input_ = nullptr;
  uint64_t serial_ = 0;
  const float* value_ = nullptr;
  static constexpr size_t kNotLooked = static_cast<size_t>(-1);
  size_t missingAt_ = kNotLooked;  // the axis count when the axis was last not found
};

}  // namespace sky
