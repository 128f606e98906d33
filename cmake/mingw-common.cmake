# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# The MinGW-w64 cross toolchain for the prefix that the including file sets.
# The posix-thread compilers give GoogleTest its std::mutex; the program links
# everything statically, so no MinGW DLL is needed at run time.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${RUVELIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RUVELIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${RUVELIN_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${RUVELIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests and other built programs run under Wine, on the display and in the
# prefix that the test fixtures give them.
get_filename_component(RUVELIN_WINE_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/support/wine-emulator.bash ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${RUVELIN_WINE_EMULATOR})
