# The hardening Debian builds its packages with (what dpkg-buildflags gives, with
# now-binding and PIE): a stack protector, fortified libc calls, format strings checked,
# read-only relocations bound at start and position-independent executables.
#
# Off for the sanitizer and fuzzer builds, whose instrumentation takes the place of the
# fortified calls, and with -DTARV_HARDENING=OFF for a packager who passes flags of their own.
# Fortified calls need optimisation, so a Debug build goes without them.

option(TARV_HARDENING "Build with the hardening flags of Debian's packages" ON)
if(NOT TARV_HARDENING OR TARV_SANITIZE OR TARV_BUILD_FUZZERS)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# Flags given from outside (such as dpkg-buildflags' CPPFLAGS) keep their own level.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
