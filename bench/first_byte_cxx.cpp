// A C++ program that does nothing but write one byte as main begins and wait for a key:
// linked with the C++ runtime as tarv is (shared libstdc++, which a use of exceptions keeps
// among its libraries), so the time from spawn to its byte is what loading that runtime
// costs before a program's own code runs (startup_time.py).
#include <unistd.h>

#include <stdexcept>

int main(int argc, char**) {
  if (::write(1, "x", 1) != 1) return 1;
  try {
    if (argc > 99) throw std::runtime_error("never");
  } catch (const std::exception&) {
    return 2;
  }
  char key;
  return ::read(0, &key, 1) == 1 ? 0 : 1;
}
