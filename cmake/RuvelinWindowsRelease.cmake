# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# The Windows release files: the .scr stripped of its symbols and debug
# sections in release builds, and, in the 64-bit build, a zip with both .scr
# files and a note on installing them:
#   cmake --build --preset mingw64 --target windows-zip   (needs build/win32/ruvelin.scr)
# scripts/windows-zip.sh builds both and then the zip.
target_link_options(ruvelin PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)

if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
  return()
endif()

set(RUVELIN_SCR32 ${PROJECT_SOURCE_DIR}/build/win32/ruvelin.scr
    CACHE FILEPATH "The 32-bit ruvelin.scr that the Windows zip holds beside this build's")
set(_zip_stage ${PROJECT_BINARY_DIR}/windows-zip)
set(RUVELIN_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/ruvelin-${PROJECT_VERSION}-windows.zip)
# Notepad wants CRLF.
configure_file(${PROJECT_SOURCE_DIR}/packaging/INSTALL.txt.in ${_zip_stage}/INSTALL.txt @ONLY NEWLINE_STYLE CRLF)

add_custom_command(OUTPUT ${RUVELIN_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_zip_stage}/64-bit ${_zip_stage}/32-bit
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:ruvelin> ${_zip_stage}/64-bit/ruvelin.scr
  COMMAND ${CMAKE_COMMAND} -E copy ${RUVELIN_SCR32} ${_zip_stage}/32-bit/ruvelin.scr
  COMMAND ${CMAKE_COMMAND} -E rm -f ${RUVELIN_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${RUVELIN_WINDOWS_ZIP} --format=zip 64-bit/ruvelin.scr 32-bit/ruvelin.scr INSTALL.txt
  WORKING_DIRECTORY ${_zip_stage}
  DEPENDS ruvelin ${RUVELIN_SCR32} ${_zip_stage}/INSTALL.txt
  COMMENT "Writing ${RUVELIN_WINDOWS_ZIP}"
  VERBATIM)
add_custom_target(windows-zip DEPENDS ${RUVELIN_WINDOWS_ZIP})

# The installer, made with NSIS (Debian's nsis package) from the same two .scr files:
#   cmake --build --preset mingw64 --target windows-installer  ->  build/win64/ruvelin-<version>-setup.exe
find_program(RUVELIN_MAKENSIS makensis)
if(RUVELIN_MAKENSIS)
  set(RUVELIN_WINDOWS_INSTALLER ${PROJECT_BINARY_DIR}/ruvelin-${PROJECT_VERSION}-setup.exe)
  add_custom_command(OUTPUT ${RUVELIN_WINDOWS_INSTALLER}
    COMMAND ${RUVELIN_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DSCR32=${RUVELIN_SCR32} -DSCR64=$<TARGET_FILE:ruvelin>
            -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DOUTFILE=${RUVELIN_WINDOWS_INSTALLER}
            ${PROJECT_SOURCE_DIR}/packaging/ruvelin.nsi
    DEPENDS ruvelin ${RUVELIN_SCR32} ${PROJECT_SOURCE_DIR}/packaging/ruvelin.nsi ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Writing ${RUVELIN_WINDOWS_INSTALLER}"
    VERBATIM)
  add_custom_target(windows-installer DEPENDS ${RUVELIN_WINDOWS_INSTALLER})
endif()
