// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// A line on standard error for a replacement sheet file that was found but
// gives no picture, so that the user learns why some stars stay hidden.
#pragma once

#include "sprite/BitmapFile.h"

#include <string>

// The line for sheet `sheet` (0, 1 or 2) from what its file step found,
// without the line break; empty when there is nothing to say (no file, or a
// picture was read).
std::string SheetFileMessage(int sheet, const DibFileOutcome& outcome);

// Where the lines go: the program's entry sets it where there is a terminal to
// read them (the Linux entry: standard error); null, the default, says nothing,
// as a Windows screen saver has nowhere to say it.
extern void (*SheetReportSink)(const char* line);

// Hands SheetFileMessage for the last file step to SheetReportSink.
void ReportSheetFile(int sheet);
