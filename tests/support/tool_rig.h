#pragma once
// The whole tool on the headless machine, in a directory of its own with a real key file.
// Step boundaries are counted (each pollEvents pumps the host once or, after a wait, twice),
// so a test can act at the n-th one.

#include <functional>
#include <optional>
#include <string>

#include "app/tool.h"
#include "screen_test_kit.h"
#include "scratch_directory.h"

namespace tarv::testing {

// 1P row r holds r,10r; the spacer line 5,5; 2P row r holds 20+r,100+r.
inline std::string canonicalKeyFile() {
  std::string text;
  for (int r = 1; r <= 8; ++r) text += std::to_string(r) + "," + std::to_string(10 * r) + "\r\n";
  text += "5,5\r\n";
  for (int r = 1; r <= 8; ++r) text += std::to_string(20 + r) + "," + std::to_string(100 + r) + "\r\n";
  return text;
}

// The key file's line n (1-17) replaced by `line` (CR LF added).
inline std::string withLine(const std::string& file, int n, const std::string& line) {
  std::size_t begin = 0;
  for (int i = 1; i < n; ++i) begin = file.find("\r\n", begin) + 2;
  const std::size_t end = file.find("\r\n", begin);
  return file.substr(0, begin) + line + file.substr(end);
}

struct ToolRig : kit::Rig {
  ScratchWorkingDirectory directory;
  state::RunState state;
  int boundaries = 0;
  // Called at every step-boundary pump with its 1-based number.
  std::function<void(int)> atBoundary;

  explicit ToolRig(const std::optional<std::string>& keyFile = canonicalKeyFile()) {
    if (keyFile) directory.write("plv_key.dat", *keyFile);
    host.onPump = [this](platform::run::Host::PumpPoint where) {
      if (where != platform::run::Host::PumpPoint::StepBoundary) return;
      ++boundaries;
      if (atBoundary) atBoundary(boundaries);
    };
  }

  kit::RunEnd run() { return kit::runUntilEnd([this] { app::runTool(state); }); }
  std::string keyFile() const { return directory.read("plv_key.dat"); }

  // The text VRAM as it stood when scripted batch n had just arrived.
  std::optional<machine::TextVram> screenAtBatch;
  void keepScreenAtBatch(int n) {
    auto previous = atBoundary;
    atBoundary = [this, n, previous](int i) {
      if (previous) previous(i);
      if (!screenAtBatch && host.waits >= n) screenAtBatch = machine.vram;
    };
  }

  void script(std::initializer_list<kit::Batch> batches) {
    for (const kit::Batch& b : batches) host.script(b);
  }
};

// The key strokes that take the highlight from 1P row 1 to a cell.
inline std::vector<kit::Batch> movesTo(int playerColumn, int row) {
  std::vector<kit::Batch> moves;
  if (playerColumn == 2) moves.push_back(kit::tap(kit::kRightKey));
  for (int r = 1; r < row; ++r) moves.push_back(kit::tap(kit::kDownKey));
  return moves;
}

}  // namespace tarv::testing
