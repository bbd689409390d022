// Writes the emulator config fuzzer's seeds into the folder its argument names: the unit
// tests' example files and a few traps, each after the byte that chooses its reader.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

enum Reader : char { kNp2kaiIni = 0, kKeyTxt = 1, kDosboxXConf = 2, kMapper = 3, kMameCfg = 4, kSequence = 5, kTarv = 6 };

void save(const std::string& folder, const std::string& name, Reader reader, std::string_view text) {
  std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
  out.put(reader);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TARV_CONFIG_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: emulator_config_seed_writer FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const struct {
    const char* file;
    Reader reader;
  } fixtures[] = {
      {"np21kai.cfg", kNp2kaiIni}, {"np2kai.cfg", kNp2kaiIni}, {"xnp2kairc", kNp2kaiIni},
      {"key_vf_on_windows_keys.txt", kKeyTxt}, {"key_copy_stop_vf1.txt", kKeyTxt}, {"key_userkey1.txt", kKeyTxt},
      {"dosbox-x.conf", kDosboxXConf}, {"mapper_kana_vf_host.map", kMapper}, {"mapper_sdl1_only.map", kMapper},
      {"mapper_both_builds.map", kMapper}, {"pc9801rs_as_mame_writes.cfg", kMameCfg},
      {"pc9801rs_example_a.cfg", kMameCfg}, {"pc9821_example_b.cfg", kMameCfg}, {"ctrlr_pc98_example_c.cfg", kMameCfg},
  };
  for (const auto& f : fixtures) save(folder, f.file, f.reader, fixture(f.file));

  save(folder, "key_traps", kKeyTxt,
       "ESC\t=\tF1\n[=] = F1\nESC = F1\t; x\n; comment = x\nuserkey1 = F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F1 F2 F3 F4 "
       "F5 F6 F7\n");
  save(folder, "ini_traps", kNp2kaiIni,
       "\xEF\xBB\xBF[ NekoProject21kai ]\r\nkeyboard = \"DOS/V\"\rxrollkey\t= false\nF12_COPY = -300\n");
  save(folder, "conf_traps", kDosboxXConf,
       "[pc98]\n#DOSBOX-X:#DOSBOX-X-ADV:pc-98 force ibm keyboard layout = 'maybe'\n[sdl\nmapperfile=\"a b\"\n");
  save(folder, "mapper_traps", kMapper,
       "  key_a key 4\n[SDL1]\n\"key_b\" \"key 600 mod1\" \"key -1\" \"key 4a hold\"\n   [SDL2]\nkey_c \"key 5\n");
  save(folder, "sequence_traps", kSequence,
       "keycode_1_e OR NOT NOT KEYCODE_BOGUS KEYCODE_2_A OR DEFAULT OR JOYCODE_1_BUTTON1 KEYCODE_7PAD_SWITCH");
  save(folder, "cfg_traps", kMameCfg,
       "<!DOCTYPE mameconfig [<!ENTITY a \"KEYCODE_A OR \"><!ENTITY b \"&a;&a;&a;&a;\">]>\n"
       "<mameconfig version=\"0xA\"><system name=\"pc9801rs\"><input><keyboard tag=\":keyb\" enabled=\"0\"/>"
       "<port tag=\":keyb:KEY0\" type=\"KEYBOARD\" mask=\"$2\" toggle=\"yes\"><newseq type=\"standard\">&b; "
       "KEYCODE_B</newseq></port></input></system></mameconfig>");
  save(folder, "settings", kTarv, "# tarv\nemulator = np2kai\nMame System = pc9801rs\ncolour\n");
  return 0;
}
