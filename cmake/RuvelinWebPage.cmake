# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# ruvelin_add_web_page(<target>): the web build's program as the page's
# ruvelin.js and ruvelin.wasm, beside index.html and the program's icon, all in
# the build folder, which is served as it is.
function(ruvelin_add_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ruvelin SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINITIAL_MEMORY=33554432
                      -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_ruvelin_page_request)
  set(page ${PROJECT_SOURCE_DIR}/packaging/web/index.html)
  set(icon ${PROJECT_SOURCE_DIR}/art/ruvelin.ico)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/ruvelin.ico
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${CMAKE_BINARY_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${CMAKE_BINARY_DIR}/ruvelin.ico
    DEPENDS ${page} ${icon} VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/ruvelin.ico)
endfunction()
