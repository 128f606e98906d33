// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "TestEnvironment.h"

#include <cstdlib>

namespace testsupport {

void SetTestEnvironment(const char* name, const char* value) { _putenv_s(name, value); }

void UnsetTestEnvironment(const char* name)
{
    // An empty value removes the variable from the runtime's environment.
    _putenv_s(name, "");
}

} // namespace testsupport
