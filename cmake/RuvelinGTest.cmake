# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# GoogleTest: the system package natively; for Windows builds, compiled from
# Debian's googletest sources with the cross compiler.
include(GoogleTest)
include(RuvelinTestFixtures)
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

# Registers a test executable with CTest. Natively every GoogleTest case is a
# test of its own. A Windows executable is one test, run under Wine through the
# toolchain's emulator (tests/support/wine-emulator.bash): a Wine process takes
# most of a second to start, so one per case would cost an hour. Those share the
# build's Wine prefix and X display (fixtures of RuvelinTestFixtures) and run
# one at a time, as windows of one desktop do not keep out of each other's way.
function(ruvelin_add_test_executable target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
    set_tests_properties(${target} PROPERTIES
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
      LABELS "unit;wine"
      TIMEOUT 900
      ENVIRONMENT "${RUVELIN_WINE_TEST_ENVIRONMENT};RUVELIN_TEST_LOG_NAME=${RUVELIN_TEST_TARGET}-${target}"
      FIXTURES_REQUIRED "display;wineprefix"
      RESOURCE_LOCK wineprefix)
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy" LABELS unit)
  endif()
endfunction()
