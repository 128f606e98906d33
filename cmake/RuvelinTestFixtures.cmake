# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# What the tests of one build share, set up and taken down by CTest fixtures,
# each a test of its own (label "fixture"): an X display, an Xvfb that picks its
# own number (-displayfd) and writes it to ${RUVELIN_TEST_DISPLAY_FILE}, and in a
# Windows build its Wine prefix (${RUVELIN_WINEPREFIX}), booted on that display
# when new. A test that needs one names it in FIXTURES_REQUIRED ("display",
# "wineprefix"); CTest then runs the set-up first and the clean-up last, also when
# only that test is asked for.
option(RUVELIN_SCRIPT_TESTS "Register the end-to-end and package scripts as tests" ON)
# With RUVELIN_SCRIPT_TESTS, only the end-to-end scripts whose names match this
# regular expression (and no package scripts) when it is set: the sanitizer
# build runs the Wayland scripts alone.
set(RUVELIN_SCRIPT_TESTS_MATCHING "" CACHE STRING "Register only the end-to-end scripts whose names match")

set(RUVELIN_TEST_SUPPORT_DIR ${PROJECT_SOURCE_DIR}/tests/support)
set(RUVELIN_TEST_FIXTURE_DIR ${CMAKE_BINARY_DIR}/test-fixtures)
set(RUVELIN_TEST_DISPLAY_FILE ${RUVELIN_TEST_FIXTURE_DIR}/display)
if(EMSCRIPTEN)
  set(RUVELIN_TEST_TARGET web)
elseif(NOT CMAKE_CROSSCOMPILING)
  set(RUVELIN_TEST_TARGET native)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(RUVELIN_TEST_TARGET win64)
else()
  set(RUVELIN_TEST_TARGET win32)
endif()
set(RUVELIN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# The environment of every test that runs a Windows program.
set(RUVELIN_WINE_TEST_ENVIRONMENT RUVELIN_DISPLAY_FILE=${RUVELIN_TEST_DISPLAY_FILE} WINEPREFIX=${RUVELIN_WINEPREFIX}
                                  WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")

set(fixture_script ${RUVELIN_TEST_SUPPORT_DIR}/ctest-fixture.bash)
if(CMAKE_CROSSCOMPILING OR RUVELIN_SCRIPT_TESTS)
  add_test(NAME fixture.display.start COMMAND bash ${fixture_script} display-start ${RUVELIN_TEST_FIXTURE_DIR})
  set_tests_properties(fixture.display.start PROPERTIES FIXTURES_SETUP display LABELS fixture TIMEOUT 120)
  add_test(NAME fixture.display.stop COMMAND bash ${fixture_script} display-stop ${RUVELIN_TEST_FIXTURE_DIR})
  set_tests_properties(fixture.display.stop PROPERTIES FIXTURES_CLEANUP display LABELS fixture TIMEOUT 120)
endif()
if(CMAKE_CROSSCOMPILING AND NOT EMSCRIPTEN)
  add_test(NAME fixture.wine.start COMMAND bash ${fixture_script} wine-start ${RUVELIN_TEST_FIXTURE_DIR})
  add_test(NAME fixture.wine.stop COMMAND bash ${fixture_script} wine-stop ${RUVELIN_TEST_FIXTURE_DIR})
  set_tests_properties(fixture.wine.start fixture.wine.stop PROPERTIES
    ENVIRONMENT "${RUVELIN_WINE_TEST_ENVIRONMENT}" FIXTURES_REQUIRED display RESOURCE_LOCK wineprefix
    LABELS "fixture;wine" TIMEOUT 300)
  set_tests_properties(fixture.wine.start PROPERTIES FIXTURES_SETUP wineprefix)
  set_tests_properties(fixture.wine.stop PROPERTIES FIXTURES_CLEANUP wineprefix)
endif()

# Registers a script that prints "N passed, N failed" last (an end-to-end or
# package check) as a test, run by tests/support/ctest-script.bash from the
# source folder with its time limit, its output also kept in
# $RUVELIN_TEST_LOGS/<LOG>.log when that is set. Scripts run side by side, each
# on an Xvfb of its own and, with WINE, in a copy of the build's booted Wine
# prefix of its own. What they really share is named in LOCKS: each name is a
# CTest RESOURCE_LOCK and a lock file that the wrapper holds while the script
# runs, so that also the lanes of the test command and the Debian 13 chroot
# take turns ("test-user": the ordinary user of the tests and its processes;
# "timing": a script that times the program, kept off other such scripts).
# A script that exits 77, or checks nothing, is skipped.
#
#   ruvelin_add_script_test(NAME LOG <name> TIMEOUT <s> LABELS <labels...> [WINE] [LOCKS <names...>]
#                           [DEPENDS <tests...>] [REQUIRED_FILES <files...>] COMMAND <script> <arguments...>)
function(ruvelin_add_script_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINE" "LOG;TIMEOUT" "LABELS;LOCKS;DEPENDS;REQUIRED_FILES;COMMAND")
  add_test(NAME ${name} COMMAND bash ${RUVELIN_TEST_SUPPORT_DIR}/ctest-script.bash ${arg_LOG} ${arg_TIMEOUT} ${arg_COMMAND}
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set(environment)
  set(labels ${arg_LABELS})
  if(arg_WINE)
    set(environment ${RUVELIN_WINE_TEST_ENVIRONMENT})
    list(FILTER environment EXCLUDE REGEX "^RUVELIN_DISPLAY_FILE=")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wineprefix)
    list(APPEND labels wine)
  endif()
  if(arg_LOCKS)
    list(JOIN arg_LOCKS " " locks)
    list(APPEND environment "RUVELIN_SCRIPT_LOCKS=${locks}")
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${arg_LOCKS}")
  endif()
  # Beyond the script's own limit: the script's clean-up, and the wrapper's.
  math(EXPR limit "${arg_TIMEOUT} + 60")
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "${environment}" TIMEOUT ${limit}
    SKIP_RETURN_CODE 77)
  if(arg_DEPENDS)
    set_tests_properties(${name} PROPERTIES DEPENDS "${arg_DEPENDS}")
  endif()
  if(arg_REQUIRED_FILES)
    set_tests_properties(${name} PROPERTIES REQUIRED_FILES "${arg_REQUIRED_FILES}")
  endif()
endfunction()
