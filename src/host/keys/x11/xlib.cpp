/*
 * Loads libX11 at run time and fills a table of function pointers by name, so the caller gets
 * either a complete table or null with the reason in `why`.
 */
#include "host/keys/x11/xlib.h"

#include <dlfcn.h>

namespace tarv::host::keys::x11 {

namespace {

template <typename F>
bool find(void* library, const char* name, F& call, std::string& why) {
  void* symbol = ::dlsym(library, name);
  if (symbol == nullptr) {
    why = std::string("libX11.so.6 has no ") + name;
    return false;
  }
  // `F` is deduced from the table's field, so the declaration there is the only thing that gives
  // the symbol its type.
  call = reinterpret_cast<F>(symbol);
  return true;
}

}  // namespace

std::unique_ptr<XlibCalls> loadXlib(std::string& why) {
  // Never closed: Xlib may leave handlers and data behind that outlive a display.
  void* library = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror may return null, which must not reach std::string.
    const char* error = ::dlerror();
    why = error ? std::string("cannot load libX11.so.6: ") + error : "cannot load libX11.so.6";
    return nullptr;
  }
  auto calls = std::make_unique<XlibCalls>();
  // The chain stops at the first missing name, so `why` names that one. A libX11 lacking only the
  // last call still yields null.
  const bool all = find(library, "XOpenDisplay", calls->openDisplay, why) &&
                   find(library, "XCloseDisplay", calls->closeDisplay, why) &&
                   find(library, "XQueryKeymap", calls->queryKeymap, why) &&
                   find(library, "XDisplayKeycodes", calls->displayKeycodes, why) &&
                   find(library, "XGetKeyboardMapping", calls->getKeyboardMapping, why) &&
                   find(library, "XFree", calls->free, why) &&
                   find(library, "XSetErrorHandler", calls->setErrorHandler, why) &&
                   find(library, "XSetIOErrorHandler", calls->setIOErrorHandler, why) &&
                   find(library, "XSetIOErrorExitHandler", calls->setIOErrorExitHandler, why);
  if (!all) return nullptr;
  return calls;
}

}  // namespace tarv::host::keys::x11
