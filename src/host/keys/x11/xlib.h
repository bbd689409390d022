#pragma once
// The few Xlib calls the X11 held-key source makes, looked up in libX11.so.6 at run time:
// tarv neither links X nor needs its headers to build, and runs where there is no X at all.
// Declared here as Xlib's manual gives them, with the types reduced to what is passed.

#include <memory>
#include <string>

namespace tarv::host::keys::x11 {

struct Display;  // Xlib's, never looked into
using KeySym = unsigned long;

struct XlibCalls {
  Display* (*openDisplay)(const char* name);
  int (*closeDisplay)(Display* display);
  int (*queryKeymap)(Display* display, char keys[32]);
  int (*displayKeycodes)(Display* display, int* minKeycode, int* maxKeycode);
  KeySym* (*getKeyboardMapping)(Display* display, unsigned char firstKeycode, int count, int* keysymsPerKeycode);
  int (*free)(void* data);
  using ErrorHandler = int (*)(Display*, void* event);
  ErrorHandler (*setErrorHandler)(ErrorHandler handler);
  using IOErrorHandler = int (*)(Display*);
  IOErrorHandler (*setIOErrorHandler)(IOErrorHandler handler);
  // libX11 1.7 and later: what runs instead of exit() once the connection is lost.
  using IOErrorExitHandler = void (*)(Display*, void* data);
  void (*setIOErrorExitHandler)(Display* display, IOErrorExitHandler handler, void* data);
};

// The calls from libX11.so.6; nothing, with `why` set, when the library or one of the
// calls is missing. The library stays loaded for the rest of the run.
std::unique_ptr<XlibCalls> loadXlib(std::string& why);

}  // namespace tarv::host::keys::x11
