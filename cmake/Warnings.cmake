# Compiler flags shared by every target of the project.
add_library(islefall_flags INTERFACE)
target_compile_options(islefall_flags INTERFACE -Wall -Wextra)
# GCC 12's -Wrestrict fires on libstdc++'s own std::string code at -O2
# (GCC bug 105329), which says nothing about ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(islefall_flags INTERFACE -Wno-restrict)
endif()
if(ISLEFALL_WERROR)
  target_compile_options(islefall_flags INTERFACE -Werror)
endif()
if(ISLEFALL_SANITIZE)
  target_compile_options(islefall_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(islefall_flags INTERFACE -fsanitize=address,undefined)
endif()
if(ISLEFALL_FUZZ)
  # Every library the fuzz targets link is instrumented for libFuzzer's
  # coverage; only the targets themselves link its main() (tests/fuzz).
  target_compile_options(islefall_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(EMSCRIPTEN)
  # WebAssembly's own exceptions: a try costs no call through JavaScript and
  # the program is a twentieth smaller than with emscripten's JS exceptions
  # (every browser with WebGL2 and a 2022 or later engine has them).
  target_compile_options(islefall_flags INTERFACE -fwasm-exceptions)
  target_link_options(islefall_flags INTERFACE -fwasm-exceptions)
  # The page downloads the whole program before its first frame, so the web
  # build optimises for size across the whole program (link-time); Bullet
  # asks for -O2 on its own sources (cmake/BulletWeb.cmake), which outranks this.
  # The page's link sees every class of the program, so a virtual function
  # that no call can reach is dropped (Bullet's debug drawing, convex hulls
  # and the like, reached only through vtables), and a call with one possible
  # target is made direct. Hidden visibility is what tells the link that no
  # code outside it derives from these classes. Test binaries do not get
  # this: their own objects are not link-time bitcode, so the link cannot see
  # their calls and classes (cmake/Dependencies.cmake turns it off for them).
  set(whole_program "-fvisibility=hidden -fwhole-program-vtables -fvirtual-function-elimination")
  # emcc turns -Oz (and -Os) into -Oz -fno-inline-functions, which marks every
  # function noinline, accessors and operators of one line included: each
  # becomes a call. -finline-functions gives the size inliner back; it inlines
  # only what costs no more than the call, so the program gets smaller as
  # well as faster (9.9 KB less gzipped, about a fifth less CPU per frame in
  # the page). No other option changes, and results are the same to the bit.
  set(CMAKE_C_FLAGS_RELEASE "-Oz -finline-functions -flto -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELEASE "-Oz -finline-functions -flto ${whole_program} -DNDEBUG")
  set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz -flto")
endif()
