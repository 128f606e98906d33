// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "sprite/SheetReport.h"

#include <sys/stat.h>

namespace {

const char* StarsOf(int sheet)
{
    switch (sheet) {
    case 0:
        return "the tumbling stars";
    case 1:
        return "the spinning stars";
    case 2:
        return "the turning stars";
    default:
        return "the stars of that sheet";
    }
}

// What stands at `path` when it could not be opened as a file. Plain stat
// keeps the C++ file-system library (most of a megabyte in a static Windows
// build) out of the program; the kinds a C library does not know are left out.
std::string WhyNotOpened(const char* path)
{
    struct stat status { };
    if (stat(path, &status) == 0) {
        switch (status.st_mode & S_IFMT) {
#ifdef S_IFIFO
        case S_IFIFO:
            return "a named pipe, not a regular file";
#endif
#ifdef S_IFSOCK
        case S_IFSOCK:
            return "a socket, not a regular file";
#endif
#ifdef S_IFBLK
        case S_IFBLK:
#endif
        case S_IFCHR:
            return "a device, not a regular file";
        case S_IFDIR:
            return "a directory, not a regular file";
        default:
            break;
        }
    }
    return "cannot be opened for reading";
}

std::string WhyUnusable(const DibFileOutcome& outcome)
{
    switch (outcome.problem) {
    case DibFileProblem::CannotOpen:
        return WhyNotOpened(outcome.path);
    case DibFileProblem::TooShort:
        return "too short for a bitmap file";
    case DibFileProblem::UnknownHeader:
        return "not a bitmap file";
    case DibFileProblem::BitDepth:
        return std::to_string(outcome.bitCount) + "-bit bitmaps are not read";
    case DibFileProblem::Compressed:
        return "compressed bitmaps are not read";
    case DibFileProblem::NoPixels:
        return "the bitmap's width or height is not usable";
    case DibFileProblem::TooManyColours:
        return "more than 256 colours";
    case DibFileProblem::LargerThanFile:
        return "the bitmap's pixels would not fit in the file";
    case DibFileProblem::LargerThanSheet:
        return "the bitmap is larger than any sheet (64 x 2048 pixels)";
    case DibFileProblem::NoMemory:
        return "not enough memory to read it";
    case DibFileProblem::CannotRead:
        return "cannot be read";
    case DibFileProblem::None:
        break;
    }
    return std::string();
}

} // namespace

std::string SheetFileMessage(int sheet, const DibFileOutcome& outcome)
{
    if (!outcome.found || outcome.problem == DibFileProblem::None)
        return std::string();
    return std::string("ruvelin: ") + outcome.path + ": " + WhyUnusable(outcome) + "; " + StarsOf(sheet) +
           " stay hidden";
}

void (*SheetReportSink)(const char* line) = nullptr;

void ReportSheetFile(int sheet)
{
    if (!SheetReportSink)
        return;
    try {
        const std::string message = SheetFileMessage(sheet, LastDibFileOutcome());
        if (!message.empty())
            SheetReportSink(message.c_str());
    } catch (...) {
        // Saying nothing is all that is left without memory.
    }
}
