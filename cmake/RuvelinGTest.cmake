# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# GoogleTest: the system package natively; for Windows builds, compiled from
# Debian's googletest sources with the cross compiler.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  set(RUVELIN_GTEST_SOURCE /usr/src/googletest CACHE PATH "googletest sources")
  if(NOT EXISTS ${RUVELIN_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "The Windows test runners need GoogleTest's sources in ${RUVELIN_GTEST_SOURCE} "
                        "(Debian's googletest package; scripts/deps.sh installs it)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${RUVELIN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()

# Registers a test executable with CTest. Windows executables are run through
# the emulator that the toolchain names (wine), so ctest can drive those too.
function(ruvelin_add_test_executable target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy")
  endif()
endfunction()
