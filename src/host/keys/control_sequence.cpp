#include "host/keys/control_sequence.h"

namespace tarv::host::keys {

std::string ControlSequence::text() const {
  std::string out = introducer == 'O' ? "SS3 " : "CSI ";
  if (privateMarker) out += privateMarker;
  for (std::size_t i = 0; i < parameterCount; ++i) {
    if (i > 0) out += ';';
    for (std::size_t s = 0; s < parameters[i].count; ++s) {
      if (s > 0) out += ':';
      if (parameters[i].values[s] != kAbsent) out += std::to_string(parameters[i].values[s]);
    }
  }
  for (std::size_t i = 0; i < intermediateCount; ++i) out += intermediates[i];
  out += ' ';
  out += final;
  return out;
}

}  // namespace tarv::host::keys
