// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "TestEnvironment.h"

#include <cstdlib>

namespace testsupport {

void SetTestEnvironment(const char* name, const char* value) { setenv(name, value, 1); }

void UnsetTestEnvironment(const char* name) { unsetenv(name); }

} // namespace testsupport
