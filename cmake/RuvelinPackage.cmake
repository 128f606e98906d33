# The Debian package, made by CPack from the install above:
#   cmake --build --preset native --target package   ->  build/native/package/ruvelin_<version>_<arch>.deb
set(RUVELIN_MAINTAINER "Ruvelin maintainers <maintainers@users.noreply.c-seed-24f8e44c.example>"
    CACHE STRING "The package's maintainer")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ruvelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ruvelin project")
set(CPACK_PACKAGE_CONTACT ${RUVELIN_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver of yellow 3-D stars falling over black")
set(CPACK_PACKAGE_DESCRIPTION
"Yellow three-dimensional five-pointed stars tumble, spin and turn while
they drift and fall over a black screen. It runs full screen on X11 and
Wayland, in a preview window, and as an XScreenSaver display mode, whose
settings show a slider for the number of stars.

The package also holds ruvelin-record, which runs the star field without
a display and writes it as an animated GIF.")

# The staged tree is laid out for /usr itself (DESTDIR), so that the paths
# written while installing, such as the desktop entry's, are the real ones.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${RUVELIN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The dialog's font ("ＭＳ Ｐゴシック" is matched to IPAPGothic); without it the
# dialog falls back to another font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-ipafont-gothic)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# `package_source`: the sources without build trees or the repository.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\.git/" "/\\.git$")

include(CPack)
