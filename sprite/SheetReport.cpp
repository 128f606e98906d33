#include "sprite/SheetReport.h"

#include <cstdio>

#ifndef _WIN32
#include <sys/stat.h>
#endif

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

// What stands at `path` when it could not be opened as a file.
std::string WhyNotOpened(const char* path)
{
#ifndef _WIN32
    struct stat status;
    if (::stat(path, &status) == 0) {
        if (S_ISFIFO(status.st_mode))
            return "a named pipe, not a regular file";
        if (S_ISSOCK(status.st_mode))
            return "a socket, not a regular file";
        if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            return "a device, not a regular file";
        if (S_ISDIR(status.st_mode))
            return "a directory, not a regular file";
    }
#else
    (void)path;
#endif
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

void ReportSheetFile(int sheet)
{
#ifndef _WIN32
    try {
        const std::string message = SheetFileMessage(sheet, LastDibFileOutcome());
        if (!message.empty())
            std::fprintf(stderr, "%s\n", message.c_str());
    } catch (...) {
        // Saying nothing is all that is left without memory.
    }
#else
    (void)sheet;
#endif
}
