// A line on standard error for a replacement sheet file that was found but
// gives no picture, so that the user learns why some stars stay hidden.
#pragma once

#include "sprite/BitmapFile.h"

#include <string>

// The line for sheet `sheet` (0, 1 or 2) from what its file step found,
// without the line break; empty when there is nothing to say (no file, or a
// picture was read).
std::string SheetFileMessage(int sheet, const DibFileOutcome& outcome);

// Writes SheetFileMessage for the last file step to standard error, on Linux;
// the Windows build says nothing.
void ReportSheetFile(int sheet);
