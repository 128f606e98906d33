# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# What an install lays out (which the Debian package in debian/ installs), and the Windows
# release files. Included once, at the end of the top level, when every
# target exists.
if(WIN32)
  include(RuvelinWindowsRelease)
  return()
endif()
# The web page is served from the build folder; nothing installs.
if(EMSCRIPTEN)
  return()
endif()

include(GNUInstallDirs)

# XScreenSaver runs display modes from here; the link in bin/ lets `ruvelin /s` be typed.
set(RUVELIN_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(RUVELIN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/ruvelin)
set(RUVELIN_MANUAL_DATE 2026-12-20)
set(RUVELIN_STAGE_DIR ${PROJECT_BINARY_DIR}/install-files)

install(TARGETS ruvelin RUNTIME DESTINATION ${RUVELIN_HACK_DIR})
install(TARGETS ruvelin-record RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Puts Ruvelin in the user's XScreenSaver list (~/.xscreensaver).
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/ruvelin-add-to-xscreensaver DESTINATION ${CMAKE_INSTALL_BINDIR})

# A relative link, so that the tree works under any prefix and DESTDIR.
file(RELATIVE_PATH _ruvelin_link_target /${CMAKE_INSTALL_BINDIR} /${RUVELIN_HACK_DIR}/ruvelin)
file(MAKE_DIRECTORY ${RUVELIN_STAGE_DIR}/bin)
file(CREATE_LINK ${_ruvelin_link_target} ${RUVELIN_STAGE_DIR}/bin/ruvelin SYMBOLIC)
install(FILES ${RUVELIN_STAGE_DIR}/bin/ruvelin DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/xscreensaver/ruvelin.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/32x32/ruvelin.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${RUVELIN_DOC_DIR})

# Manual pages and the changelog, with the project's version, compressed as
# Debian wants them (gzip -9, no name or time stamp).
set(_ruvelin_compressed)
foreach(page man/ruvelin.6 man/ruvelin-record.1 man/ruvelin-add-to-xscreensaver.1 packaging/changelog)
  get_filename_component(name ${page} NAME)
  configure_file(${PROJECT_SOURCE_DIR}/${page}.in ${RUVELIN_STAGE_DIR}/${name} @ONLY)
  add_custom_command(OUTPUT ${RUVELIN_STAGE_DIR}/${name}.gz
    COMMAND gzip -9nkf ${name}
    WORKING_DIRECTORY ${RUVELIN_STAGE_DIR}
    DEPENDS ${RUVELIN_STAGE_DIR}/${name} ${PROJECT_SOURCE_DIR}/${page}.in
    VERBATIM)
  list(APPEND _ruvelin_compressed ${RUVELIN_STAGE_DIR}/${name}.gz)
endforeach()
add_custom_target(ruvelin-install-files ALL DEPENDS ${_ruvelin_compressed})
install(FILES ${RUVELIN_STAGE_DIR}/ruvelin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${RUVELIN_STAGE_DIR}/ruvelin-record.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${RUVELIN_STAGE_DIR}/ruvelin-add-to-xscreensaver.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${RUVELIN_STAGE_DIR}/changelog.gz DESTINATION ${RUVELIN_DOC_DIR})

# The desktop entries name the program by its full path, so they are written
# when installing, for the prefix given then (cmake --install --prefix): the
# screen-saver entry, and the idle watcher's autostart entry, off until a user
# turns it on (<sysconfdir>/xdg/autostart: /etc/xdg/autostart for the package).
install(CODE "set(_ruvelin_desktop_template \"${PROJECT_SOURCE_DIR}/packaging/ruvelin.desktop.in\")
set(_ruvelin_desktop_stage \"${RUVELIN_STAGE_DIR}/desktop\")
set(_ruvelin_hack_dir \"${RUVELIN_HACK_DIR}\")
set(_ruvelin_desktop_dir \"${CMAKE_INSTALL_DATADIR}/applications/screensavers\")
set(_ruvelin_autostart_template \"${PROJECT_SOURCE_DIR}/packaging/ruvelin-when-idle.desktop.in\")
set(_ruvelin_autostart_dir \"${CMAKE_INSTALL_SYSCONFDIR}/xdg/autostart\")")
install(CODE [[
set(RUVELIN_PROGRAM "${CMAKE_INSTALL_PREFIX}/${_ruvelin_hack_dir}/ruvelin")
configure_file(${_ruvelin_desktop_template} ${_ruvelin_desktop_stage}/ruvelin.desktop @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${_ruvelin_desktop_dir}" TYPE FILE
     FILES ${_ruvelin_desktop_stage}/ruvelin.desktop)
configure_file(${_ruvelin_autostart_template} ${_ruvelin_desktop_stage}/ruvelin-when-idle.desktop @ONLY)
if(IS_ABSOLUTE "${_ruvelin_autostart_dir}")
  set(_ruvelin_autostart_destination "${_ruvelin_autostart_dir}")
else()
  set(_ruvelin_autostart_destination "${CMAKE_INSTALL_PREFIX}/${_ruvelin_autostart_dir}")
endif()
file(INSTALL DESTINATION "${_ruvelin_autostart_destination}" TYPE FILE
     FILES ${_ruvelin_desktop_stage}/ruvelin-when-idle.desktop)
]])

# Redraws the committed icon PNG from the icon resource.
find_program(RUVELIN_CONVERT convert)
if(RUVELIN_CONVERT)
  add_custom_target(icon-png
    COMMAND ${RUVELIN_CONVERT} ${PROJECT_SOURCE_DIR}/art/ruvelin.ico -strip -define png:exclude-chunks=date,time,tIME
            ${PROJECT_SOURCE_DIR}/packaging/icons/32x32/ruvelin.png
    COMMENT "Writing packaging/icons/32x32/ruvelin.png from art/ruvelin.ico"
    VERBATIM)
endif()

