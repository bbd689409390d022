#include "plvkey/output/bindings_json.h"

#include "machine/key_legends.h"
#include "plvkey/actions.h"
#include "plvkey/binding_keys.h"
#include "plvkey/output/json_text.h"
#include "state/action_names.h"

namespace tarv::plvkey::output {

namespace {

std::string keyObject(machine::KeyCode code, const EmulatorReach* reach) {
  const machine::KeyLegend* row = machine::findKeyLegend(code);
  std::string out = "{\"code\": " + std::to_string(code) + ", \"group\": " + std::to_string(code >> 3) +
                    ", \"mask\": " + std::to_string(1 << (code & 7));
  if (row != nullptr) {
    out += ", \"legend\": " + jsonString(row->legend) + ", \"name\": " + jsonString(row->asciiName);
  }
  if (reach) {
    std::string hostKeys = "[";
    for (const std::string& hostKey : reach->hostKeysFor(code)) hostKeys += (hostKeys.size() > 1 ? ", " : "") + jsonString(hostKey);
    out += ", \"hostKeys\": " + hostKeys + "]";
  }
  return out + "}";
}

std::string keyArray(const std::vector<machine::KeyCode>& codes, const EmulatorReach* reach = nullptr) {
  std::string out = "[";
  for (std::size_t i = 0; i < codes.size(); ++i) out += (i ? ", " : "") + keyObject(codes[i], reach);
  return out + "]";
}

std::string bindingObject(const keyfile::KeyFileContents& contents, const BindingRef& ref, const EmulatorReach* reach) {
  const keyfile::KeyBinding& binding = bindingAt(contents, ref);
  const BindingKeys keys = bindingKeys(binding);
  const state::Action& action = state::actionOfRow(ref.row);
  return "{\"player\": " + std::to_string(ref.player) + ", \"row\": " + std::to_string(ref.row) +
         ", \"action\": " + jsonString(action.name) + ", \"label\": " + jsonString(action.label) +
         ", \"group\": " + jsonNumber(binding.group) + ", \"mask\": " + jsonNumber(binding.mask) +
         ", \"keys\": " + keyArray(keys.keys, reach) + ", \"valid\": " + (keys.namesKeys() ? "true" : "false") + "}";
}

std::string problemObject(const Problem& problem) {
  std::string refs = "[";
  for (std::size_t i = 0; i < problem.bindings.size(); ++i) {
    const BindingRef& ref = problem.bindings[i];
    // The first piece is made a std::string because two plain literals can't be joined with +.
    refs += std::string(i ? ", " : "") + "{\"player\": " + std::to_string(ref.player) +
            ", \"row\": " + std::to_string(ref.row) + ", \"action\": " + jsonString(state::actionOfRow(ref.row).name) + "}";
  }
  refs += "]";
  return "{\"kind\": " + jsonString(problemKindName(problem.kind)) + ", \"bindings\": " + refs +
         ", \"keys\": " + keyArray(problem.keys) + ", \"message\": " + jsonString(describeProblem(problem)) + "}";
}

// Called once for problems and once for notes with the same list; isNote puts each entry in
// exactly one of the two arrays.
std::string problemArray(const std::vector<Problem>& problems, bool notes) {
  std::string out;
  for (const Problem& problem : problems) {
    if (problem.isNote() != notes) continue;
    out += (out.empty() ? "\n    " : ",\n    ") + problemObject(problem);
  }
  // An empty array stays on one line as "[]", while a filled one gets its closing bracket on a
  // line of its own.
  return out.empty() ? "[]" : "[" + out + "\n  ]";
}

}  // namespace

std::string bindingsJson(std::string_view fileName, const keyfile::KeyFileContents& contents,
                         const std::vector<Problem>& problems, const EmulatorReach* reach) {
  std::string out = "{\n  \"format\": " + std::to_string(kJsonFormat) + ",\n  \"file\": " + jsonString(fileName);
  if (reach) {
    out += ",\n  \"emulator\": {\"name\": " + jsonString(reach->emulator()) +
           ", \"description\": " + jsonString(reach->description()) + "}";
  }
  out += ",\n  \"bindings\": [";
  for (int player = 1; player <= 2; ++player) {
    for (int row = 1; row <= state::kActionCount; ++row) {
      out += (player == 1 && row == 1) ? "\n    " : ",\n    ";
      out += bindingObject(contents, BindingRef{player, row}, reach);
    }
  }
  out += "\n  ],\n  \"spacer\": " + jsonNumber(contents.spacer);
  out += ",\n  \"problems\": " + problemArray(problems, false);
  out += ",\n  \"notes\": " + problemArray(problems, true);
  out += "\n}\n";
  return out;
}

}  // namespace tarv::plvkey::output
