#pragma once
// A number read from the key file, or the error number that ends the load.

namespace tarv::keyfile {

struct NumberResult {
  float value = 0.0f;
  int error = 0;  // 0: value is the number
};

}  // namespace tarv::keyfile
