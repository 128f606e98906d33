// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// What the command-line fuzzer does with one input, shared with the test that
// replays its seed corpus. The input is a program's arguments separated by NUL
// bytes; joined by blanks it is also a Windows command line. Each check names
// what went wrong, or gives "" when everything held.
#pragma once

#include "scrnsave/CommandLine.h"
#ifndef _WIN32
#include "scrnsave/Arguments.h"
#endif

#include <string>
#include <vector>

namespace testsupport {

inline bool SameLine(const CommandLine& a, const CommandLine& b) { return a.mode == b.mode && a.handle == b.handle; }

// The Windows line: every line reads as one of the modes; blanks, dashes and
// slashes in front change nothing; only the modes that take a window carry one.
inline std::string ExerciseWindowsLine(const std::string& input)
{
    std::string line = input;
    for (char& c : line)
        if (c == '\0')
            c = ' ';
    const CommandLine parsed = ParseCommandLine(line.c_str());
    switch (parsed.mode) {
    case SaverMode::Run:
    case SaverMode::ConfigureAlone:
    case SaverMode::Invalid:
        if (parsed.handle != 0)
            return "a window handle for a mode that takes none";
        break;
    case SaverMode::Configure:
    case SaverMode::Preview:
    case SaverMode::ChangePassword:
        break;
    default:
        return "a mode outside the enumeration";
    }
    if (!SameLine(ParseCommandLine((" -/\t" + line).c_str()), parsed))
        return "blanks, dashes or slashes in front changed the reading";
    return "";
}

#ifndef _WIN32
inline std::vector<std::string> SplitArguments(const std::string& input)
{
    std::vector<std::string> words{"ruvelin"};
    std::string word;
    for (char c : input) {
        if (c == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty() || (!input.empty() && input.back() == '\0'))
        words.push_back(word);
    return words;
}

inline bool SameArguments(const Arguments& a, const Arguments& b)
{
    return a.launch == b.launch && a.line == b.line && a.mode == b.mode && a.handle == b.handle &&
           a.windowId == b.windowId && a.windowText == b.windowText && a.count == b.count && a.display == b.display &&
           a.error == b.error;
}

// The Linux argv: every outcome is whole (a bad line has a one-line reason of
// printable characters, a Windows line reads as a mode, a window id matches
// its text), and reading the same arguments twice gives the same outcome.
inline std::string ExerciseArgv(const std::string& input)
{
    const std::vector<std::string> words = SplitArguments(input);
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    const Arguments parsed = ParseArguments(argc, argv.data());
    switch (parsed.launch) {
    case Launch::Bad:
        if (parsed.error.empty())
            return "a bad command line without a reason";
        for (char c : parsed.error)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return "a control character in the reason";
        break;
    case Launch::WindowsLine:
        if (parsed.mode == SaverMode::Invalid ||
            !SameLine(CommandLine{parsed.mode, parsed.handle}, ParseCommandLine(parsed.line.c_str())))
            return "a Windows line whose mode is not the library's reading of it";
        break;
    case Launch::WindowId:
        if (parsed.windowId != ReadWindowId(parsed.windowText.c_str()))
            return "a window id that is not the reading of its text";
        break;
    case Launch::Root:
    case Launch::Help:
    case Launch::Version:
        break;
    default:
        return "an outcome outside the enumeration";
    }
    if (!SameArguments(ParseArguments(argc, argv.data()), parsed))
        return "a second reading differs";
    ReadCount(input.c_str());
    ReadWindowId(input.c_str());
    DisplayAvailable(words.size() > 1 ? words[1].c_str() : nullptr, words.size() > 2 ? words[2].c_str() : nullptr,
                     input.c_str());
    return "";
}
#endif

inline std::string ExerciseCommandLine(const std::string& input)
{
    std::string fault = ExerciseWindowsLine(input);
#ifndef _WIN32
    if (fault.empty())
        fault = ExerciseArgv(input);
#endif
    return fault;
}

} // namespace testsupport
