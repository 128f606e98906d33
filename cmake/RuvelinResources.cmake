# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Resources come from .rc files compiled by windres for both builds. Windows
# links them into the PE; elsewhere the .res image is embedded in the binary
# and platform/ reads resources from it.
if(NOT WIN32 AND NOT EMSCRIPTEN)
  enable_language(ASM)
endif()
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(_ruvelin_windres_default ${CMAKE_RC_COMPILER})
else()
  find_program(_ruvelin_windres_found NAMES x86_64-w64-mingw32-windres i686-w64-mingw32-windres windres)
  set(_ruvelin_windres_default ${_ruvelin_windres_found})
endif()
set(RUVELIN_WINDRES ${_ruvelin_windres_default} CACHE FILEPATH "windres used for the resource scripts")
if(NOT RUVELIN_WINDRES)
  message(FATAL_ERROR "windres not found: install binutils-mingw-w64 (scripts/deps.sh)")
endif()

# ruvelin_add_resources(<target> RC <file.rc>... [DEPENDS <file>...])
function(ruvelin_add_resources target)
  cmake_parse_arguments(ARG "" "" "RC;DEPENDS" ${ARGN})
  set(master ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  set(content "#pragma code_page(65001)\n")
  set(includes -I ${PROJECT_SOURCE_DIR})
  set(deps)
  foreach(rc IN LISTS ARG_RC)
    get_filename_component(rc ${rc} ABSOLUTE)
    get_filename_component(dir ${rc} DIRECTORY)
    string(APPEND content "#include \"${rc}\"\n")
    list(APPEND includes -I ${dir})
    list(APPEND deps ${rc})
  endforeach()
  file(CONFIGURE OUTPUT ${master} CONTENT "${content}" @ONLY)
  list(APPEND deps ${ARG_DEPENDS})

  if(WIN32)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${RUVELIN_WINDRES} ${includes} -c 65001 -O coff -i ${master} -o ${object}
      DEPENDS ${deps} ${master} VERBATIM)
    target_sources(${target} PRIVATE ${object})
  elseif(EMSCRIPTEN)
    # No assembler: the image becomes an array in a generated source.
    set(image ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.res)
    set(accessor ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    add_custom_command(OUTPUT ${image}
      COMMAND ${RUVELIN_WINDRES} ${includes} -c 65001 -O res -i ${master} -o ${image}
      DEPENDS ${deps} ${master} VERBATIM)
    add_custom_command(OUTPUT ${accessor}
      COMMAND ${CMAKE_COMMAND} -DIMAGE=${image} -DOUTPUT=${accessor} -P ${PROJECT_SOURCE_DIR}/cmake/RuvelinResourceArray.cmake
      DEPENDS ${image} ${PROJECT_SOURCE_DIR}/cmake/RuvelinResourceArray.cmake VERBATIM)
    target_sources(${target} PRIVATE ${accessor})
  else()
    set(image ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.res)
    set(asm ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.S)
    set(accessor ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    add_custom_command(OUTPUT ${image}
      COMMAND ${RUVELIN_WINDRES} ${includes} -c 65001 -O res -i ${master} -o ${image}
      DEPENDS ${deps} ${master} VERBATIM)
    file(CONFIGURE OUTPUT ${asm} CONTENT
"    .section .rodata
    .balign 16
    .global ruvelin_resource_begin
    .global ruvelin_resource_end
    .hidden ruvelin_resource_begin
    .hidden ruvelin_resource_end
ruvelin_resource_begin:
    .incbin \"${image}\"
ruvelin_resource_end:
    .byte 0
    .section .note.GNU-stack,\"\",@progbits
" @ONLY)
    set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${image})
    file(CONFIGURE OUTPUT ${accessor} CONTENT
"#include <cstddef>
extern \"C\" const unsigned char ruvelin_resource_begin[];
extern \"C\" const unsigned char ruvelin_resource_end[];
// The program's resource image (a .res file), found by the platform layer.
extern \"C\" const unsigned char* RuvelinResourceImage(std::size_t* size)
{
    *size = static_cast<std::size_t>(ruvelin_resource_end - ruvelin_resource_begin);
    return ruvelin_resource_begin;
}
" @ONLY)
    target_sources(${target} PRIVATE ${asm} ${accessor})
  endif()
endfunction()
