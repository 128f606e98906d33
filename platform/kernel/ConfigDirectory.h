// SPDX-License-Identifier: MIT

// The per-user configuration directory: where a bare profile file name such as
// CONTROL.INI lives, the role the Windows directory plays on Windows.
#pragma once

#include <string>

namespace platform {

// $XDG_CONFIG_HOME/<ProgramName>, or $HOME/.config/<ProgramName> when
// XDG_CONFIG_HOME is unset or not absolute; empty when neither variable gives a directory.
// Read afresh on every call, without a trailing slash.
std::string ConfigDirectory();

// Creates the configuration directory and its missing parents; true when it
// exists afterwards, else false with errno saying why.
bool EnsureConfigDirectory();

// The file a profile or file-search name refers to in the configuration
// directory; empty when there is no configuration directory.
std::string ConfigFilePath(const char* bareName);

} // namespace platform
