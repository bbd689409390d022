// Any bytes as an emulator's config file: every reader returns, in bounded time and memory,
// results within the file's bounds, and problems whose lines are the file's and whose
// messages hold no raw control byte. The first byte chooses the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "keymap/config/ascii_text.h"
#include "keymap/config/config_problems.h"
#include "keymap/config/dosbox_x_conf.h"
#include "keymap/config/dosbox_x_mapper.h"
#include "keymap/config/mame_cfg.h"
#include "keymap/config/np2kai_ini.h"
#include "keymap/config/np2kai_key_txt.h"
#include "keymap/config/tarv_settings.h"

namespace {

using namespace tarv::keymap::config;

void check(bool condition) {
  if (!condition) std::abort();
}

// `lines`: the lines problems may name; `bytes`: the text's size, which bounds their number.
void checkProblems(const ConfigProblems& problems, std::size_t lines, std::size_t bytes) {
  check(problems.size() <= 2 * bytes + 2);
  for (const ConfigProblem& p : problems) {
    check(p.line <= lines);
    check(!p.message.empty() && p.message.size() < 400);
    for (const char c : p.message) {
      const auto b = static_cast<unsigned char>(c);
      check(b >= 0x20 && b != 0x7F);
    }
  }
}

void checkSequence(const MameSequence& s) {
  std::size_t tokens = 0;
  for (const auto& group : s.alternatives) {
    check(!group.empty() && group.back() != "NOT");
    tokens += group.size();
  }
  check(tokens <= 16);
  check(!(s.isDefault && s.none) && (s.alternatives.empty() || (!s.isDefault && !s.none)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  ConfigProblems problems;
  switch (data[0] % 7) {
    case 0: {
      const Np2kaiIni ini = readNp2kaiIni(text, data[0] & 0x80 ? "NekoProjectIIkai" : "NekoProject21kai", problems);
      check(!ini.f12Copy || *ini.f12Copy < 256);
      check(!ini.f11Key || *ini.f11Key < 256);
      check(!ini.biospath || ini.biospath->size() <= 511);
      break;
    }
    case 1: {
      const auto lines = readKeyTxt(text, problems);
      check(lines.size() <= lineCount(text));
      for (const KeyTxtLine& l : lines) {
        const bool user = l.slot == kNp2kaiUserKey1 || l.slot == kNp2kaiUserKey2;
        check(l.slot < 0x80 || user);
        check(l.codes.size() <= (user ? 15u : 3u));
        for (const std::uint8_t c : l.codes) check(c < 0x80);
        check(l.line >= 1 && l.line <= lineCount(text));
      }
      break;
    }
    case 2: {
      const DosboxXConf conf = readDosboxXConf(text, problems);
      check(!conf.mapperFile || conf.mapperFile->size() <= text.size());
      break;
    }
    case 3: {
      const DosboxXMapper mapper = readDosboxXMapper(text, problems);
      check(mapper.events.size() <= text.size());
      for (const MapperEvent& e : mapper.events) {
        check(e.line >= 1 && e.line <= lineCount(text));
        check(e.name.size() <= 511 && e.binds.size() <= 256);
        for (const MapperBind& b : e.binds) check(b.scancode < kSdlScancodeCount);
      }
      break;
    }
    case 4: {
      constexpr std::string_view systems[] = {"pc9801rs", "default"};
      const MameCfg cfg = readMameCfg(text, systems, problems);
      check(cfg.read || cfg.ports.empty());
      check(cfg.ports.size() <= text.size() / 6);
      for (const MamePort& p : cfg.ports) {
        check(p.line >= 1 && p.line <= lineCount(text));
        if (p.standardSequence) {
          check(!p.standardSequence->empty() && p.standardSequence->size() <= 4096);
          checkSequence(parseMameSequence(*p.standardSequence, problems, p.line));
        }
      }
      break;
    }
    case 5:
      checkSequence(parseMameSequence(text, problems, 1));
      checkProblems(problems, 1, text.size());
      return 0;
    default:
      readTarvSettings(text, problems);
      break;
  }
  checkProblems(problems, lineCount(text), text.size());
  return 0;
}
