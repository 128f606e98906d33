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
# test of its own. A Windows executable runs under Wine through the toolchain's
# emulator (tests/support/wine-emulator.bash): a Wine process takes most of a
# second to start, so one per case would cost an hour. It is cut into SHARDS
# tests (GoogleTest's sharding, default 1), each of which runs on an Xvfb and
# in a copy of the build's booted prefix of its own (RUVELIN_WINE_PRIVATE), as
# windows of one desktop do not keep out of each other's way; so the shards and
# the runners run side by side.
#
#   ruvelin_add_test_executable(target [SHARDS n])
function(ruvelin_add_test_executable target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SHARDS" "")
  if(EMSCRIPTEN)
    # One test: node runs the runner (CMAKE_CROSSCOMPILING_EMULATOR).
    add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
    set_tests_properties(${target} PROPERTIES LABELS unit TIMEOUT 300)
  elseif(CMAKE_CROSSCOMPILING)
    if(NOT arg_SHARDS)
      set(arg_SHARDS 1)
    endif()
    math(EXPR last "${arg_SHARDS} - 1")
    foreach(shard RANGE ${last})
      set(name ${target})
      set(environment "${RUVELIN_WINE_TEST_ENVIRONMENT};RUVELIN_WINE_PRIVATE=1")
      if(arg_SHARDS GREATER 1)
        set(name ${target}.shard-${shard})
        list(APPEND environment GTEST_TOTAL_SHARDS=${arg_SHARDS} GTEST_SHARD_INDEX=${shard})
      endif()
      add_test(NAME ${name} COMMAND ${target} --gtest_color=no)
      set_tests_properties(${name} PROPERTIES
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
        LABELS "unit;wine"
        TIMEOUT 900
        ENVIRONMENT "${environment};RUVELIN_TEST_LOG_NAME=${RUVELIN_TEST_TARGET}-${name}"
        FIXTURES_REQUIRED wineprefix
        SKIP_RETURN_CODE 77)
    endforeach()
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy" LABELS unit)
  endif()
endfunction()
