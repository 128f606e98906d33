// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Storing the star count, the program's one setting.
#pragma once

// Writes StarCount as decimal text to key EVENT_FREQ of the profile section
// named by string 1007, in CONTROL.INI. When the count cannot be stored it
// calls StarCountNotStoredSink.
void WriteStarCount();

// Where a failed save is said: the Linux entry sets it to write one line on
// standard error naming the file and the reason; null, the default, says
// nothing, as a Windows screen saver has nowhere to say it.
extern void (*StarCountNotStoredSink)();
