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
if(EMSCRIPTEN)
  target_compile_options(islefall_flags INTERFACE -fexceptions)
  target_link_options(islefall_flags INTERFACE -fexceptions)
endif()
