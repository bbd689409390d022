#include "keymap/config/mame_cfg.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <locale>
#include <memory>
#include <sstream>

#include "keymap/config/ascii_text.h"

namespace tarv::keymap::config {

namespace {

// MAME's config files are a few kilobytes; a sequence's text past this is no sequence MAME
// could keep (16 codes), and reading more would only let a hostile file take memory.
constexpr std::size_t kSequenceTextBytes = 4096;
// expat takes its input in pieces of an int's size at most.
constexpr std::size_t kPieceBytes = 1 << 20;

// An attribute as MAME reads a number: $hex, 0xhex, #decimal or decimal, through a C++
// stream (leading blanks skipped, the rest after the number ignored); `fallback` when it
// is missing or no number.
long long mameNumber(const char* text, long long fallback) {
  if (text == nullptr) return fallback;
  const std::string s = text;
  std::istringstream stream;
  stream.imbue(std::locale::classic());
  long long result = 0;
  if (!s.empty() && s[0] == '$') {
    stream.str(s.substr(1));
    unsigned long long u = 0;
    stream >> std::hex >> u;
    result = static_cast<long long>(u);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    stream.str(s.substr(2));
    unsigned long long u = 0;
    stream >> std::hex >> u;
    result = static_cast<long long>(u);
  } else if (!s.empty() && s[0] == '#') {
    stream.str(s.substr(1));
    stream >> result;
  } else {
    stream.str(s);
    stream >> result;
  }
  return stream ? result : fallback;
}

const char* attribute(const XML_Char** attributes, std::string_view name) {
  for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
    if (name == attributes[i]) return attributes[i + 1];
  }
  return nullptr;
}

// What an open element is to the reader: only the path root > system > first input >
// port > newseq (and > keyboard) matters; everything else is passed over.
enum class Element { Root, System, Input, Port, StandardSeq, Other };

class CfgReader {
 public:
  CfgReader(std::span<const std::string_view> systems, ConfigProblems& problems)
      : systems_(systems), problems_(problems) {}

  MameCfg read(std::string_view text) {
    const std::size_t lines = lineCount(text);
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                              &XML_ParserFree);
    if (!parser) {
      problems_.push_back({0, "tarv could not start its XML reader"});
      return {};
    }
    parser_ = parser.get();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &CfgReader::onStart, &CfgReader::onEnd);
    XML_SetCharacterDataHandler(parser_, &CfgReader::onText);
    bool ok = true;
    do {
      const std::size_t piece = std::min(text.size(), kPieceBytes);
      const bool last = piece == text.size();
      ok = XML_Parse(parser_, text.data(), static_cast<int>(piece), last ? 1 : 0) == XML_STATUS_OK;
      text.remove_prefix(piece);
    } while (ok && !text.empty());
    if (!ok) {
      // expat counts the end of a text that ends with a line end as a line of its own.
      const std::size_t line = std::min<std::size_t>(XML_GetCurrentLineNumber(parser_), lines);
      problems_.push_back({line, std::string("MAME ignores this file: it is no well-formed XML (") +
                                     XML_ErrorString(XML_GetErrorCode(parser_)) + ")"});
      return {};
    }
    if (!sawRoot_) {
      problems_.push_back({0, "MAME ignores this file: its root is no <mameconfig>"});
      return {};
    }
    if (!cfg_.read) return {};
    return std::move(cfg_);
  }

 private:
  static void onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<CfgReader*>(self)->start(name, attributes);
  }
  static void onEnd(void* self, const XML_Char*) { static_cast<CfgReader*>(self)->end(); }
  static void onText(void* self, const XML_Char* text, int length) {
    static_cast<CfgReader*>(self)->addText(std::string_view(text, static_cast<std::size_t>(length)));
  }

  std::size_t line() const { return XML_GetCurrentLineNumber(parser_); }

  void start(std::string_view name, const XML_Char** attributes) {
    const Element parent = open_.empty() ? Element::Other : open_.back();
    Element element = Element::Other;
    if (open_.empty()) {
      sawRoot_ = name == "mameconfig";
      if (sawRoot_) {
        element = Element::Root;
        const char* version = attribute(attributes, "version");
        cfg_.read = mameNumber(version, 0) == 10;
        if (!cfg_.read) {
          problems_.push_back({line(), "MAME ignores this file: its mameconfig version is " +
                                           safeQuoted(version ? version : "") + ", not 10"});
        }
      }
    } else if (parent == Element::Root && name == "system" && cfg_.read) {
      const char* system = attribute(attributes, "name");
      bool applies = false;
      for (const std::string_view s : systems_) applies = applies || (system != nullptr && s == system);
      if (applies) {
        element = Element::System;
        inputSeen_ = false;
      }
    } else if (parent == Element::System && name == "input" && !inputSeen_) {
      // MAME reads the first <input> of a system and no other.
      inputSeen_ = true;
      element = Element::Input;
    } else if (parent == Element::Input && name == "port") {
      element = Element::Port;
      startPort(attributes);
    } else if (parent == Element::Input && name == "keyboard") {
      const char* tag = attribute(attributes, "tag");
      const long long enabled = mameNumber(attribute(attributes, "enabled"), -1);
      if (tag != nullptr && std::string_view(tag) == ":keyb" && enabled >= 0) cfg_.keyboardDisabled = enabled == 0;
    } else if (parent == Element::Port && name == "newseq") {
      const char* type = attribute(attributes, "type");
      if (type != nullptr && std::string_view(type) == "standard") {
        element = Element::StandardSeq;
        text_.clear();
        textCut_ = false;
      }
    }
    open_.push_back(element);
  }

  void startPort(const XML_Char** attributes) {
    MamePort port{line(), "", "", 0, 0, std::nullopt, std::nullopt};
    if (const char* tag = attribute(attributes, "tag")) port.tag = tag;
    if (const char* type = attribute(attributes, "type")) port.type = type;
    port.mask = static_cast<std::uint32_t>(mameNumber(attribute(attributes, "mask"), 0));
    port.defvalue = static_cast<std::uint32_t>(mameNumber(attribute(attributes, "defvalue"), 0));
    if (const char* toggle = attribute(attributes, "toggle")) {
      const std::string_view t = toggle;
      if (t == "yes") port.toggle = true;
      if (t == "no") port.toggle = false;
    }
    cfg_.ports.push_back(std::move(port));
  }

  void end() {
    if (open_.empty()) return;
    if (open_.back() == Element::StandardSeq && !cfg_.ports.empty()) {
      // A newseq with no text changes nothing: an earlier one's stays.
      if (const std::string_view value = trimmedOfCSpace(text_); !value.empty()) {
        if (textCut_) {
          problems_.push_back({line(), "tarv reads only the first 4096 bytes of this sequence"});
        }
        cfg_.ports.back().standardSequence = std::string(value);
      }
    }
    open_.pop_back();
  }

  void addText(std::string_view text) {
    if (open_.empty() || open_.back() != Element::StandardSeq) return;
    const std::size_t room = kSequenceTextBytes - std::min(kSequenceTextBytes, text_.size());
    if (text.size() > room) textCut_ = true;
    text_.append(text.substr(0, room));
  }

  std::span<const std::string_view> systems_;
  ConfigProblems& problems_;
  XML_Parser parser_ = nullptr;
  std::vector<Element> open_;
  bool sawRoot_ = false;
  bool inputSeen_ = false;
  std::string text_;
  bool textCut_ = false;
  MameCfg cfg_;
};

}  // namespace

MameCfg readMameCfg(std::string_view text, std::span<const std::string_view> systems, ConfigProblems& problems) {
  return CfgReader(systems, problems).read(text);
}

}  // namespace tarv::keymap::config
