# The tool's libraries: one per folder of src/, linked one way, as docs/architecture.md
# draws them.
#
# A library's headers are reached only through its own include folder,
# BUILD/layers/<library>/, which holds nothing but a link to the library's folder of src/
# (src/ itself is on no include path). So code sees the headers of the libraries it links
# and no others: an include against the layers fails to build. A library's sources are all
# the .cpp files of its folder, so adding a file needs no edit here.

set(TARV_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# The include folder of `name`, with a link to each path (relative to src/) it shows.
function(tarv_stage name)
  set(stage ${TARV_LAYERS_DIR}/${name})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${stage}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${stage}/${path})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${path} ${stage}/${path} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# tarv_library(<name> FOLDER <folder of src/> [RECURSE] [EXCLUDE <regex>...]
#              [PUBLIC <library>...] [PRIVATE <library>...])
# PUBLIC: the libraries this one's headers include; PRIVATE: those only its sources do.
# RECURSE takes the sources of the subfolders too.
function(tarv_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RECURSE" "FOLDER" "EXCLUDE;PUBLIC;PRIVATE")
  if(arg_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${arg_FOLDER}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${arg_FOLDER}/*.cpp)
  endif()
  foreach(pattern IN LISTS arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  tarv_stage(${name} ${arg_FOLDER})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${TARV_LAYERS_DIR}/${name})
  target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# tarv_headers(<name> <header of src/>...): an interface of headers alone, shown without the
# rest of their folder.
function(tarv_headers name)
  tarv_stage(${name} ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${TARV_LAYERS_DIR}/${name})
endfunction()

# The bottom: no library of the tool below them.
tarv_library(tarv_encoding      FOLDER encoding)
tarv_library(tarv_errors        FOLDER errors PRIVATE tarv_encoding)
# What tarv's command line and plvkey's share: options and their values, --path with --image.
tarv_library(tarv_options       FOLDER options)
# The error numbers and the failing operations' table alone, for the libraries that give
# them and need no text.
tarv_headers(tarv_error_numbers errors/error_numbers.h errors/failing_operations.h)
# The text rules that stand alone in their headers (constexpr and inline), for the libraries
# that need them without encoding's tables: Shift-JIS's and UTF-8's byte classes, the
# control characters, the escaping of outside bytes for messages (the disk images' names,
# the config files' values) and the ASCII case fold.
tarv_headers(tarv_text_rules encoding/shift_jis.h encoding/utf8.h encoding/control_characters.h
             encoding/escaped_bytes.h encoding/ascii_case.h)
tarv_library(tarv_machine       FOLDER machine PRIVATE tarv_text_rules)
# Host keys to PC-9801 keys: the places and symbols of the host's keys, its layouts, and the
# keymaps (pc98 and the emulators' own tables), pure data and functions.
# Its config/ reads the emulators' config files (MAME's XML through expat, a system library).
find_package(EXPAT REQUIRED)
tarv_library(tarv_keymap        FOLDER keymap RECURSE PUBLIC tarv_machine tarv_text_rules PRIVATE EXPAT::EXPAT)
# PC-9801 disk images and their volumes, read and written through a device interface; the
# FAT file system behind the volumes' interface in fat/.
tarv_library(tarv_diskimage     FOLDER diskimage RECURSE PUBLIC tarv_error_numbers PRIVATE tarv_text_rules)

# What wraps the operating system alone: descriptors, signals, terminal modes, and the
# files, the key file's safe replace and the errno table among them. The hosts, the key
# file's stores and plvkey use it.
tarv_library(tarv_os_posix      FOLDER os/posix PRIVATE tarv_text_rules)
tarv_library(tarv_os_files      FOLDER os/files PUBLIC tarv_error_numbers PRIVATE tarv_os_posix)
# Which other processes hold a file open (the look through /proc), and a host directory's
# names matched as DOS matches them: rooms of their own beside the files.
tarv_library(tarv_os_holders    FOLDER os/holders PUBLIC tarv_os_files tarv_error_numbers)
tarv_library(tarv_os_dosnames   FOLDER os/dosnames PRIVATE tarv_text_rules)
# The player's emulator and its keymap, with the player's own mapping from its config files,
# read through os/files: what tarv and plvkey choose their keymap with.
tarv_library(tarv_emulators     FOLDER emulators PUBLIC tarv_keymap tarv_os_files PRIVATE tarv_os_posix tarv_text_rules)

# The key file's format, where its bytes are kept, the run-wide state.
tarv_library(tarv_keyfile       FOLDER keyfile PRIVATE tarv_encoding tarv_error_numbers)
tarv_library(tarv_keystore      FOLDER keystore PUBLIC tarv_keyfile tarv_os_files tarv_diskimage
             PRIVATE tarv_os_holders tarv_os_dosnames tarv_os_posix tarv_errors tarv_encoding)
tarv_library(tarv_state         FOLDER state PUBLIC tarv_keyfile tarv_encoding)

# The platform layer: the run (the session, the seam, the end, the fatal report), the step
# loop on it (the step boundary, the one wait, when a frame is shown), then the console and
# the keyboard. The seam alone is what the host sees of it.
tarv_headers(tarv_platform_seam platform/run/host.h)
tarv_library(tarv_platform_run      FOLDER platform/run PUBLIC tarv_machine tarv_error_numbers PRIVATE tarv_encoding tarv_errors)
tarv_library(tarv_platform_steps    FOLDER platform/steps PUBLIC tarv_platform_run tarv_machine)
tarv_library(tarv_platform_console  FOLDER platform/console PUBLIC tarv_platform_run tarv_machine tarv_encoding
             PRIVATE tarv_error_numbers)
tarv_library(tarv_platform_keyboard FOLDER platform/keyboard PUBLIC tarv_platform_run tarv_machine
             PRIVATE tarv_platform_steps tarv_encoding tarv_error_numbers)

# The tool's screens and spine.
tarv_library(tarv_screens       FOLDER screens PUBLIC tarv_state
             PRIVATE tarv_platform_console tarv_platform_keyboard tarv_platform_steps tarv_encoding)
tarv_library(tarv_app           FOLDER app EXCLUDE "/app/main\\.cpp$"
             PUBLIC tarv_keyfile tarv_keystore tarv_platform_run tarv_state
             PRIVATE tarv_screens tarv_platform_console tarv_platform_keyboard tarv_platform_steps tarv_encoding
             tarv_options)
target_compile_definitions(tarv_app PRIVATE TARV_VERSION="${PROJECT_VERSION}")

# The Linux stand-ins by job; the terminal host wires the others together.
tarv_library(tarv_host_display  FOLDER host/display PUBLIC tarv_machine PRIVATE tarv_encoding)
tarv_library(tarv_host_keys     FOLDER host/keys RECURSE
             PUBLIC tarv_platform_seam tarv_machine tarv_keymap tarv_encoding tarv_os_posix PRIVATE ${CMAKE_DL_LIBS})
tarv_library(tarv_host_printer  FOLDER host/printer PRIVATE tarv_os_posix)
tarv_library(tarv_host_terminal FOLDER host/terminal PUBLIC tarv_platform_seam tarv_machine tarv_host_keys tarv_host_display
             PRIVATE tarv_os_posix tarv_host_printer tarv_encoding)
tarv_library(tarv_host_headless FOLDER host/headless PUBLIC tarv_platform_seam tarv_machine)

# plvkey, tarv's companion command, everything but its main.cpp (for the unit tests): the
# bindings it reads at the top, its commands, the keyboard picture and the output in
# folders of their own. It reads and writes the key file with tarv's own key file code and
# needs no terminal host.
tarv_library(tarv_plvkey        FOLDER plvkey RECURSE EXCLUDE "/plvkey/main\\.cpp$"
             PUBLIC tarv_keyfile tarv_keystore tarv_os_files tarv_machine tarv_keymap tarv_emulators
             PRIVATE tarv_state tarv_errors tarv_encoding tarv_options tarv_os_posix)
target_compile_definitions(tarv_plvkey PRIVATE TARV_VERSION="${PROJECT_VERSION}")
