// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Environment variables for tests, set in the C runtime's own environment so
// that getenv sees them.
#pragma once

namespace testsupport {

void SetTestEnvironment(const char* name, const char* value);
void UnsetTestEnvironment(const char* name);

} // namespace testsupport
