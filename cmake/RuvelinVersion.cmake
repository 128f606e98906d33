# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# The one version of Ruvelin, from project(): a header for the programs
# (target ruvelin_version), the Windows version resource, and through
# RuvelinPackage the Debian package.
set(RUVELIN_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set(RUVELIN_VERSION_SHORT ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/ruvelin_version.h.in ${RUVELIN_GENERATED_DIR}/ruvelin_version.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/version.rc.in ${RUVELIN_GENERATED_DIR}/version.rc @ONLY)

# The generated version resource, for the list of resource scripts.
set(RUVELIN_VERSION_RC ${RUVELIN_GENERATED_DIR}/version.rc)

add_library(ruvelin_version INTERFACE)
target_include_directories(ruvelin_version INTERFACE ${RUVELIN_GENERATED_DIR})
