// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "scrnsave/Arguments.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <getopt.h>
#include <vector>

namespace {

// What an option does once it is recognised; ParseArguments switches on it. None marks options
// that are accepted, with their value if they take one, and then dropped, so a new option without
// effect needs only a row in the table.
enum class Effect { Root, WindowId, WhenIdle, Count, Zoom, Display, Help, Version, None };

// One row of the option table. ParseArguments uses it twice: to tell an option's value from a
// Windows word in its first pass, and to build getopt's own table in the second.
struct Option {
    // Spelled without dashes; "-root" and "--root" both lead to the row "root".
    const char* name;
    // True makes the next word the value when the option has no '=', even if that word starts with
    // a dash.
    bool takesValue;
    Effect effect;
};

// XScreenSaver's display-mode options and ours. The ones with no effect are
// those that XScreenSaver and the X toolkit give every display mode.
constexpr Option options[] = {
    {"root", false, Effect::Root},
    {"window-id", true, Effect::WindowId},
    {"count", true, Effect::Count},
    {"display", true, Effect::Display},
    {"zoom", true, Effect::Zoom},
    {"help", false, Effect::Help},
    {"version", false, Effect::Version},
    {"fps", false, Effect::None},
    {"no-fps", false, Effect::None},
    {"install", false, Effect::None},
    {"noinstall", false, Effect::None},
    {"no-install", false, Effect::None},
    {"mono", false, Effect::None},
    {"sync", false, Effect::None},
    {"synchronous", false, Effect::None},
    {"no-sound", false, Effect::None},
    {"pair", false, Effect::None},
    {"iconic", false, Effect::None},
    {"reverse", false, Effect::None},
    {"rv", false, Effect::None},
    {"visual", true, Effect::None},
    {"delay", true, Effect::None},
    {"geometry", true, Effect::None},
    {"foreground", true, Effect::None},
    {"fg", true, Effect::None},
    {"background", true, Effect::None},
    {"bg", true, Effect::None},
    {"xrm", true, Effect::None},
    {"name", true, Effect::None},
    {"title", true, Effect::None},
    {"when-idle", true, Effect::WhenIdle},
};

// Compares ASCII ranges, so the result does not depend on the locale and bytes of UTF-8 sequences
// are no letters.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text must not be null. Text of blanks alone comes out empty, which ReadMinutes and ReadZoom
// then refuse.
std::string WithoutBlanksAround(const char* text)
{
    while (IsBlank(*text))
        ++text;
    std::string word(text);
    while (!word.empty() && IsBlank(word.back()))
        word.pop_back();
    return word;
}

// An option is one or two dashes and a name of two or more letters. One
// letter after the dashes ("-s", "-p", "-c:1234") is a Windows line, as is
// anything not starting with a dash.
const char* OptionName(const char* argument)
{
    // Returns a pointer into the argument, past the dashes, or null when it is no option. The name
    // still carries any "=value" behind it: "--count=5" gives "count=5", and callers cut it at the
    // '='.
    if (argument[0] != '-')
        return nullptr;
    const char* name = argument + (argument[1] == '-' ? 2 : 1);
    // The order of the tests keeps the reads inside the string: for "-" or "--" name[0] is the
    // terminator and name[1] is not read. For "-s" name[1] is the terminator, so it stays a
    // Windows word.
    if (!IsLetter(name[0]) || !(IsLetter(name[1]) || name[1] == '-'))
        return nullptr;
    return name;
}

// Matches the whole name, case included. The pointer goes into the constant table, so it stays
// valid; null means the name is unknown.
const Option* FindOption(const std::string& name)
{
    for (const Option& option : options)
        if (name == option.name)
            return &option;
    return nullptr;
}

// Starts from a fresh Arguments, so whatever was gathered from earlier words is dropped when
// --help or --version turns up.
Arguments Only(Launch launch)
{
    Arguments result;
    result.launch = launch;
    return result;
}

// As with Only, nothing read before the error survives; the caller gets just the outcome and its
// text.
Arguments Bad(const std::string& error)
{
    Arguments result;
    result.launch = Launch::Bad;
    result.error = error;
    return result;
}

} // namespace

std::string Printable(const std::string& text)
{
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed; without the cast a byte such as 0xE2 would be negative and
        // pass for a control character below.
        const auto byte = static_cast<unsigned char>(text[i]);
        // A UTF-8 continuation byte belongs to the character before it.
        const bool continues = byte >= 0x80 && byte < 0xC0;
        // The post-increment counts each character at its first byte. Text of exactly 200
        // characters comes out whole; the 201st is replaced by the ellipsis and ends the loop.
        if (!continues && characters++ == PrintableLimit) {
            shown += "\u2026";
            break;
        }
        shown += byte < 0x20 || byte == 0x7f ? '?' : text[i];
    }
    return shown;
}

std::optional<unsigned long> ReadWindowId(const char* text)
{
    if (!text)
        return std::nullopt;
    while (IsBlank(*text))
        ++text;
    int base = 10;
    // from_chars takes no "0x" even in base 16, so the prefix is stepped over here. "0x" alone
    // leaves no digits and is refused below.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    // The id runs to the first blank; what follows it is not looked at.
    const char* end = text;
    while (*end && !IsBlank(*end))
        ++end;
    unsigned long long value = 0;
    const auto [stop, problem] = std::from_chars(text, end, value, base);
    // Requires that the digits fill the whole word: "12ab" stops at 'a' and is refused, as is
    // "-5", since from_chars reads no sign into an unsigned value. Zero passes as an id.
    if (end == text || problem != std::errc() || stop != end || value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<unsigned long>(value);
}

// Has no failure result: text without digits gives 0. For example "-12abc" gives -12.
std::int32_t ReadCount(const char* text)
{
    if (!text)
        return 0;
    while (IsBlank(*text))
        ++text;
    bool negative = false;
    // Takes one sign at most; in "--5" the second dash is no digit, so the result is 0.
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    // The digits up to the first other character; a number too large for
    // 64 bits is as far out of range as one that only passes 32.
    const char* end = text + std::strlen(text);
    unsigned long long magnitude = 0;
    const std::errc problem = std::from_chars(text, end, magnitude, 10).ec;
    if (problem == std::errc::invalid_argument)
        return 0;
    // from_chars leaves magnitude at 0 when the number overflows, so it must be set here. The cap
    // is 2147483648, one above INT32_MAX, because that is the magnitude of INT32_MIN.
    if (problem == std::errc::result_out_of_range || magnitude > static_cast<unsigned long long>(INT32_MAX) + 1)
        magnitude = static_cast<unsigned long long>(INT32_MAX) + 1;
    const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    // Only the positive side still needs trimming: "3000000000" becomes 2147483647, while
    // "-3000000000" has already become -2147483648.
    return static_cast<std::int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

// Works in integers throughout, so no floating-point rounding or locale's decimal sign comes into
// it.
std::optional<std::uint32_t> ReadMinutes(const char* text)
{
    if (!text)
        return std::nullopt;
    const std::string word = WithoutBlanksAround(text);
    // Whole minutes, then up to 12 digits of the fraction (further digits
    // are below a microsecond and left out), in units of 10^-12 minutes.
    unsigned long long whole = 0, fraction = 0, scale = 1000000000000ull;
    // digits refuses a lone "."; nonzero tells a true zero such as "0.00" from a value too small
    // to register. point makes a second '.' fall through to the refusal.
    bool digits = false, point = false, nonzero = false;
    for (const char c : word) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            // Looks at digits past the twelfth as well, so "0.0000000000001" counts as above 0 and
            // ends up as 1 ms.
            nonzero = nonzero || c != '0';
            if (!point) {
                whole = whole * 10 + static_cast<unsigned>(c - '0');
                // Checked after each digit, which also keeps whole from overflowing however long
                // the number is.
                if (whole > MaxIdleMinutes)
                    return std::nullopt;
            } else if (scale > 1) {
                // The first fraction digit is worth 10^11 units and the twelfth 1. "0.05" adds 0
                // and then 5 x 10^10.
                scale /= 10;
                fraction += scale * static_cast<unsigned>(c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    if (!digits || !nonzero)
        return std::nullopt;
    // 60000 ms a minute; the fraction, 10^-12 minutes, is 6e-8 ms a unit.
    const unsigned long long ms = whole * 60000ull + (fraction * 6ull + 50000000ull) / 100000000ull;
    // Catches a fraction on top of the largest whole number: "71582.5" passes the check in the
    // loop but not this one. The limit is 4294920000 ms, so the cast below fits 32 bits.
    if (ms > MaxIdleMinutes * 60000ull)
        return std::nullopt;
    return static_cast<std::uint32_t>(ms > 0 ? ms : 1);
}

// A result of 0 is a value, meaning automatic, and differs from no result, which the caller
// reports as an error.
std::optional<std::int32_t> ReadZoom(const char* text)
{
    if (!text)
        return std::nullopt;
    const std::string word = WithoutBlanksAround(text);
    if (word == "auto")
        return 0;
    // Exactly one character is taken, so "08", "+2" and "10" are refused along with "9".
    if (word.size() == 1 && word[0] >= '0' && word[0] <= '8')
        return word[0] - '0';
    return std::nullopt;
}

// Looks at the strings alone and tries no connection, so a true result does not mean that the
// display can be opened.
bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* videoDriver)
{
    if ((display && *display) || (waylandDisplay && *waylandDisplay))
        return true;
    // The length test also keeps the loop below within the string.
    if (!videoDriver || std::strlen(videoDriver) != 5)
        return false;
    const char dummy[] = "dummy";
    for (int i = 0; i < 5; ++i) {
        // Folds ASCII capitals by hand, so "DUMMY" matches in any locale.
        const char c = videoDriver[i] >= 'A' && videoDriver[i] <= 'Z' ? static_cast<char>(videoDriver[i] - 'A' + 'a')
                                                                      : videoDriver[i];
        if (c != dummy[i])
            return false;
    }
    return true;
}

// mode counts only for a Windows line; with the other launches it keeps its default and says
// nothing.
bool ModeNeedsDisplay(Launch launch, SaverMode mode)
{
    switch (launch) {
    case Launch::Root:
    case Launch::WindowId:
        return true;
    case Launch::WindowsLine:
        return mode != SaverMode::ChangePassword && mode != SaverMode::Invalid;
    default:
        return false;
    }
}

// Works in two passes: the first builds words, a copy of argv that getopt can read, and the second
// runs getopt over it and fills the result. The launch is settled after the loop, so the order of
// options and modes does not matter, except that the first error, --help or --version ends the
// reading.
Arguments ParseArguments(int argc, const char* const* argv)
{
    Arguments result;
    // The Windows line's words are found first: every word that is neither an
    // option nor an option's value. getopt would read "-s", "-p1234" or "--" as
    // options of its own, so it is given an empty word in their place, which it
    // hands back in order as it does every word that is no option.
    std::vector<const char*> words{argc > 0 && argv[0] ? argv[0] : ""};
    // Pushes one word for each argument, so words[i] and argv[i] stay in step; the second pass
    // relies on this to fetch the original text.
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i] ? argv[i] : "";
        const char* name = OptionName(argument);
        words.push_back(name || argument[0] != '-' ? argument : "");
        if (!name)
            continue;
        // Cuts the name at '=' before the lookup, so "count=5" finds "count".
        const Option* option = FindOption(std::string(name, std::strcspn(name, "=")));
        // A value in the next word is copied unchanged and skipped. Otherwise the "-5" of "--count
        // -5" would be blanked as a Windows word. With no word left, getopt reports the missing
        // value.
        if (option && option->takesValue && !std::strchr(name, '=') && i + 1 < argc) {
            words.push_back(argv[i + 1] ? argv[i + 1] : "");
            ++i;
        }
    }
    // Ends the array as argv is ended; count below leaves this entry out.
    words.push_back(nullptr);

    std::vector<option> longOptions;
    // Keeps the order of options, so getopt's index also indexes that table. With a null flag and
    // 0 as the value, a match comes back as code 0.
    for (const Option& known : options)
        longOptions.push_back({known.name, known.takesValue ? required_argument : no_argument, nullptr, 0});
    // getopt finds the end of its table by this all-zero entry.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // The first word of a Windows line and the first XScreenSaver mode, for
    // the error when both are given. Between --root and --window-id the window
    // id wins, as with XScreenSaver's own display modes.
    std::string windowsFirst, xscreensaverMode, whenIdle;
    bool root = false, windowId = false;
    // The arguments go in the order in which the two modes stood on the command line.
    auto twoModes = [](const std::string& first, const std::string& second) {
        return Bad(Printable(first) + " and " + Printable(second) + ": more than one mode");
    };
    // Stops getopt from printing its own messages; errors go back to the caller in the result.
    opterr = 0;
    optind = 0; // starts getopt afresh, as every call reads a new command line
    const int count = static_cast<int>(words.size()) - 1;
    for (;;) {
        // The word this call will read, taken before getopt moves optind on. On the first call
        // optind is 0, but reading starts at word 1.
        const int first = optind ? optind : 1;
        // Stays -1 unless getopt matches a long name, so the check further down can tell whether
        // there was a match.
        int index = -1;
        // "-": every word that is no option comes back as 1, in order; ":": a
        // missing value comes back as ':'. Only whole names are taken, so that
        // a name given in part ("--ro") is unknown, not a shorter spelling.
        const int code =
            getopt_long_only(count, const_cast<char* const*>(words.data()), "-:", longOptions.data(), &index);
        if (code == -1)
            break;
        if (code == 1) {
            // A word of the Windows line; the line's words may stand apart.
            const char* argument = argv[first] ? argv[first] : "";
            // An empty argument is noted as two quotes, since an empty windowsFirst means that no
            // such word has been seen.
            if (windowsFirst.empty())
                windowsFirst = argument[0] ? argument : "''";
            if (!xscreensaverMode.empty())
                return twoModes(xscreensaverMode, argument);
            if (!whenIdle.empty())
                return twoModes(whenIdle, argument);
            // "/p" and "1234" as separate arguments become "/p 1234", which ParseCommandLine reads
            // like a single string.
            if (!result.line.empty())
                result.line += ' ';
            result.line += argument;
            continue;
        }
        const char* argument = words[first];
        const char* name = OptionName(argument);
        const char* equals = name ? std::strchr(name, '=') : nullptr;
        const std::string key = !name ? std::string() : equals ? std::string(name, equals) : std::string(name);
        // The option as typed, dashes included but without its value: "--count=5" is shown as
        // "--count".
        const std::string shown = std::string(argument, name ? name : argument) + key;
        const Option* option = FindOption(key);
        // getopt accepts unambiguous abbreviations: for "--ro" it reports the index of "root".
        // Comparing the typed key with the table is what turns that into an error.
        if (!option || (index >= 0 && key != options[index].name))
            return Bad("unknown option " + Printable(shown));
        // The name is known at this point, so the fault lies in the value, as in "--root=1".
        if (code == '?')
            return Bad(Printable(shown) + (option->takesValue ? " needs a value" : " takes no value"));
        if (code == ':')
            return Bad(Printable(shown) + " needs a value");
        // Null for options that take no value; only the cases whose table row takes one may use
        // it.
        const char* value = optarg;
        switch (option->effect) {
        case Effect::Root:
        case Effect::WindowId:
            // Keeps the first of --root and --window-id for messages. The two may stand together,
            // so neither is checked against the other.
            if (xscreensaverMode.empty())
                xscreensaverMode = shown;
            if (!windowsFirst.empty())
                return twoModes(windowsFirst, shown);
            if (!whenIdle.empty())
                return twoModes(whenIdle, shown);
            if (option->effect == Effect::Root) {
                root = true;
            } else {
                windowId = true;
                result.windowText = value;
                // An unreadable id is no error here. windowId stays empty and windowText keeps the
                // wording, so that the program's entry can name it in its message.
                result.windowId = ReadWindowId(value);
            }
            break;
        case Effect::WhenIdle:
            if (!windowsFirst.empty())
                return twoModes(windowsFirst, shown);
            if (!xscreensaverMode.empty())
                return twoModes(xscreensaverMode, shown);
            whenIdle = shown;
            result.idleMs = ReadMinutes(value);
            if (!result.idleMs)
                return Bad(Printable(shown) + " " + Printable(value) + ": not a number of minutes above 0, at most " +
                           std::to_string(MaxIdleMinutes));
            break;
        case Effect::Count:
            // Kept as read, even when out of range; a set count, whatever its value, is what
            // conflicts with --when-idle below.
            result.count = ReadCount(value);
            break;
        case Effect::Zoom:
            result.zoom = ReadZoom(value);
            if (!result.zoom)
                return Bad(Printable(shown) + " " + Printable(value) + ": not 1 to 8, 0 or auto");
            break;
        case Effect::Display:
            result.display = value;
            break;
        case Effect::Help:
            // Ends the reading at once: "--help --bogus" shows the help, while "--bogus --help"
            // has already failed on the first word.
            return Only(Launch::Help);
        case Effect::Version:
            return Only(Launch::Version);
        case Effect::None:
            break;
        }
    }
    // Tested after the loop because --count may stand before or after --when-idle.
    if (!whenIdle.empty()) {
        // The watcher's saver shows the stored count, as the dialog sets it.
        if (result.count)
            return Bad(Printable(whenIdle) + " and --count: the saver the watcher starts shows the stored count");
        result.launch = Launch::WhenIdle;
    } else if (windowId) {
        result.launch = Launch::WindowId;
    } else if (root) {
        result.launch = Launch::Root;
    } else {
        // With no Windows words the line is empty and reads as ConfigureAlone, so options alone,
        // such as "--zoom 2", open the dialog.
        const CommandLine windows = ParseCommandLine(result.line.c_str());
        result.mode = windows.mode;
        result.handle = windows.handle;
        if (result.mode == SaverMode::Invalid)
            return Bad(Printable(result.line) + ": not a mode of this program");
    }
    return result;
}

// Has no line break at the end, because the caller appends it to an error message and adds the
// break itself.
std::string UsageLine()
{
    return "usage: ruvelin [/s | /c | /p ID | --root | --window-id ID | --when-idle MINUTES] [--count N] [--zoom N] "
           "[--help] [--version]";
}

// Ends with its own line break, unlike UsageLine. The text is fixed, so a change to the option
// table or to the limits in ReadZoom must be repeated here by hand.
std::string UsageText()
{
    return "usage: ruvelin [MODE] [OPTION...]\n"
           "Yellow stars falling over black: a screen saver.\n"
           "\n"
           "Modes, as Windows starts a screen saver ('-' may stand for '/'):\n"
           "  /s               run full screen until a key, a click or the mouse moves\n"
           "  /c               the settings dialog (also with no mode at all)\n"
           "  /p ID, /l ID     run inside the X11 window ID (decimal), until it goes\n"
           "  /a               change the password: there is none on this system (255)\n"
           "Modes, as XScreenSaver starts a display mode (one or two dashes):\n"
           "  --root           draw into $XSCREENSAVER_WINDOW, or else the root window\n"
           "  --window-id ID   draw into the X11 window ID (0x... hex or decimal)\n"
           "A watcher, for a session without a screen saver of its own:\n"
           "  --when-idle MINUTES\n"
           "                   run /s each time the session has been idle that long\n"
           "                   (a decimal number: 0.5 is 30 s), until SIGTERM; not while\n"
           "                   something keeps the screen on. Its idle sources: Wayland's\n"
           "                   ext-idle-notify-v1 or org_kde_kwin_idle, GNOME's\n"
           "                   IdleMonitor, the X server's idle time\n"
           "\n"
           "Options (values after a blank or '='):\n"
           "  --count N        N stars for this run, 1 to 64; outside that 16, as for a\n"
           "                   stored count. The stored count is left as it is. Not for\n"
           "                   the dialog, which shows the stored count.\n"
           "  --zoom N         draw every pixel of the stars N x N screen pixels (1 to 8);\n"
           "                   0 or auto (the default): from the screen's scale, X11's\n"
           "                   Xft.dpi / 96 rounded, at least 1\n"
           "  --display D      the X display to use instead of $DISPLAY\n"
           "  --help           print this text and end\n"
           "  --version        print the version and end\n"
           "Taken and without effect (what XScreenSaver gives every display mode):\n"
           "  --fps --no-fps --install --no-install --noinstall --mono --sync\n"
           "  --synchronous --no-sound --pair --iconic --reverse --rv\n"
           "  --visual V --delay N --geometry WxH+X+Y --foreground C --fg C\n"
           "  --background C --bg C --xrm R --name N --title T\n"
           "\n"
           "The stored count is key EVENT_FREQ of CONTROL.INI in $XDG_CONFIG_HOME/ruvelin\n"
           "(~/.config/ruvelin). A bitmap file SPPAT_R0, SPPAT_R1 or SPPAT_R2 beside the\n"
           "program, in the current folder or in that folder replaces that sprite sheet.\n"
           "RUVELIN_SEED=N gives the same stars on every run.\n"
           "\n"
           "Exit status: 0 after a run or a preview, the dialog's result for /c, and\n"
           "255 for a bad command line, a window that is not there, or no display;\n"
           "--when-idle: 0 after SIGTERM, 255 when the session offers no idle source or\n"
           "another watcher watches it.\n";
}
