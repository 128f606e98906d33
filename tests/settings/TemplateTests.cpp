// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Dialog 2003, string 1007 and icon 100 as the built resources hold them, read
// back through the resource functions and taken apart here field by field.
#include "platform/win32.h"
#include "scrnsave/ScreenSaver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A view of one resource's bytes: data is what LockResource returned, and nothing here copies or
// frees it. A resource that was not found has null data and size 0.
struct Resource {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// Looks a resource up by number in the module SaverInstance. A missing one comes back empty rather
// than as a failure, so callers assert on data before reading fields; the string table test uses
// the empty result to show that a block is absent.
Resource Find(LPCSTR type, int id)
{
    HRSRC found = FindResourceA(SaverInstance, MAKEINTRESOURCEA(id), type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(SaverInstance, found);
    return Resource{static_cast<const unsigned char*>(LockResource(loaded)), SizeofResource(SaverInstance, found)};
}

// Little-endian fields of a resource, failing the test instead of reading past its end.
class Fields {
public:
    explicit Fields(Resource resource) : resource_(resource) { }

    // Puts the low byte first: bytes 0x2C 0x01 give 0x012C, 300. When fewer than two bytes are
    // left it records a failure, moves to the end and returns 0. The test carries on from there,
    // and String's loop still ends.
    WORD Word()
    {
        if (offset_ + 2 > resource_.size) {
            ADD_FAILURE() << "template ends at " << offset_;
            offset_ = resource_.size;
            return 0;
        }
        const WORD value = static_cast<WORD>(resource_.data[offset_] | (resource_.data[offset_ + 1] << 8));
        offset_ += 2;
        return value;
    }
    DWORD Dword()
    {
        // The low word is read in a statement of its own because the operands of | have no fixed
        // order, and each Word call moves the offset.
        const DWORD low = Word();
        return low | (static_cast<DWORD>(Word()) << 16);
    }
    // The cast brings back the sign: 0xFFFF becomes -1.
    short Short() { return static_cast<short>(Word()); }
    // Reads up to and including the zero word, which is not kept, so an empty string still takes
    // two bytes. Reaching the end of the resource also ends the string.
    std::u16string String()
    {
        std::u16string text;
        while (offset_ < resource_.size) {
            const WORD c = Word();
            if (c == 0)
                break;
            text.push_back(static_cast<char16_t>(c));
        }
        return text;
    }
    // Rounds the offset up to a multiple of 4 counted from the start of the resource: 5 becomes 8,
    // and 8 stays 8.
    void Align() { offset_ = (offset_ + 3) & ~static_cast<std::size_t>(3); }
    std::size_t Offset() const { return offset_; }

private:
    Resource resource_;
    std::size_t offset_ = 0;
};

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Text = Child | WS_GROUP | SS_LEFT;

// One control as the template should hold it. textIsOrdinal decides which field is compared:
// textOrdinal when true, text when false.
struct ControlRow {
    WORD id;
    WORD classOrdinal;
    bool textIsOrdinal;
    WORD textOrdinal;
    std::u16string text;
    DWORD style;
    short x, y, width, height;
};

// The rows stand in template order, since the test reads the template once from front to back
// beside them. An empty text in a row of class 0x82 does not mean that the control is blank: it
// marks a credit line, checked only for holding Japanese.
const std::vector<ControlRow>& Table()
{
    static const std::vector<ControlRow> rows{
        {0xFFFF, 0x82, true, 100, u"", Child | SS_ICON, 20, 5, 18, 21},
        {0xFFFF, 0x82, false, 0, u"Ruvelinの", Text, 40, 5, 52, 8},
        {0xFFFF, 0x82, false, 0, u"スクリーンセーバー", Text, 40, 13, 62, 8},
        {0xFFFF, 0x82, false, 0, u"Ruvelinの個数", Text, 26, 31, 65, 8},
        {104, 0x84, false, 0, u"", Child | SBS_HORZ, 12, 44, 74, 8},
        {105, 0x82, false, 0, u"16 ", Text, 90, 44, 13, 8},
        {0xFFFF, 0x82, false, 0, u"Ver. 2.1 ", Text, 25, 53, 68, 8},
        {0xFFFF, 0x82, false, 0, u"", Text, 26, 61, 69, 8}, // first credit line
        {0xFFFF, 0x82, false, 0, u"", Text, 25, 71, 80, 8}, // second credit line
        {IDOK, 0x80, false, 0, u"OK", Child | WS_TABSTOP | BS_PUSHBUTTON, 38, 81, 32, 17},
    };
    return rows;
}

// One character is enough: hiragana or katakana (3040 to 30FF), or a CJK ideograph (4E00 to 9FFF).
// An empty text gives false.
bool IsJapaneseText(const std::u16string& text)
{
    for (char16_t c : text)
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF))
            return true;
    return false;
}

TEST(DialogTemplateTest, HeaderMatchesTheTable)
{
    const Resource dialog = Find(RT_DIALOG, ConfigDialogId);
    ASSERT_NE(dialog.data, nullptr);
    Fields fields(dialog);
    EXPECT_EQ(fields.Dword(),
              static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
    EXPECT_EQ(fields.Dword(), 0u); // extended style
    EXPECT_EQ(fields.Word(), 10);  // controls
    EXPECT_EQ(fields.Short(), 18);
    EXPECT_EQ(fields.Short(), 18);
    EXPECT_EQ(fields.Short(), 107);
    EXPECT_EQ(fields.Short(), 99);
    EXPECT_EQ(fields.Word(), 0); // no menu
    EXPECT_EQ(fields.Word(), 0); // the standard dialog class
    EXPECT_EQ(fields.String(), u"設定");
    // The point size and the face name are in the template because its style includes DS_SETFONT.
    EXPECT_EQ(fields.Word(), 9);
    EXPECT_EQ(fields.String(), u"ＭＳ Ｐゴシック");
}

TEST(DialogTemplateTest, ControlsMatchTheTableInOrder)
{
    const Resource dialog = Find(RT_DIALOG, ConfigDialogId);
    ASSERT_NE(dialog.data, nullptr);
    Fields fields(dialog);
    // Past the header: style, extended style, count, position, size, menu,
    // class, caption and font.
    fields.Dword(), fields.Dword(), fields.Word();
    // The comma operator runs these reads from left to right, which matters because each one
    // starts where the last stopped.
    fields.Short(), fields.Short(), fields.Short(), fields.Short();
    fields.Word(), fields.Word(), fields.String(), fields.Word(), fields.String();

    std::vector<std::u16string> credits;
    for (const ControlRow& row : Table()) {
        SCOPED_TRACE("control " + std::to_string(&row - Table().data() + 1));
        // Each control starts on a DWORD boundary. The second one starts at 76 and takes 18 bytes
        // up to its id, 4 for the class, 18 for its text and 2 for the creation data size, ending
        // at 118; the third is therefore read from 120.
        fields.Align();
        EXPECT_EQ(fields.Dword(), row.style);
        EXPECT_EQ(fields.Dword(), 0u);
        EXPECT_EQ(fields.Short(), row.x);
        EXPECT_EQ(fields.Short(), row.y);
        EXPECT_EQ(fields.Short(), row.width);
        EXPECT_EQ(fields.Short(), row.height);
        EXPECT_EQ(fields.Word(), row.id);
        EXPECT_EQ(fields.Word(), 0xFFFF); // the class by ordinal
        EXPECT_EQ(fields.Word(), row.classOrdinal);
        if (row.textIsOrdinal) {
            EXPECT_EQ(fields.Word(), 0xFFFF);
            EXPECT_EQ(fields.Word(), row.textOrdinal);
        } else {
            const std::u16string text = fields.String();
            // The scroll bar's text is empty too, but its class is 0x84, so it is compared as
            // truly empty.
            if (row.text.empty() && row.classOrdinal == 0x82)
                credits.push_back(text);
            else
                EXPECT_TRUE(text == row.text);
        }
        EXPECT_EQ(fields.Word(), 0); // no creation data
    }
    EXPECT_LE(fields.Offset(), dialog.size);
    ASSERT_EQ(credits.size(), 2u);
    for (const std::u16string& credit : credits) {
        EXPECT_FALSE(credit.empty());
        EXPECT_TRUE(IsJapaneseText(credit));
    }
}

// Dialog 2004 of creation_data.rc as the dialog manager makes it: control 202
// of a class of the test's own gets its creation data with WM_CREATE, size
// word first, and control 203 behind the data sits where 201 does.
constexpr int CreationDataDialogId = 2004;
constexpr UINT CreationProbeMessage = WM_APP + 11;

// What the two window procedures note down while a dialog runs, for the test to check once it has
// closed. before is the rectangle of control 201, after that of 203.
struct CreationRun {
    std::vector<unsigned char> creationData;
    bool created = false;
    RECT before{}, after{};
    char afterText[8] = {};
    HWND after203 = nullptr;
};

// Set only around the DialogBoxParamA call. CreationDialogProc uses it without a null check, so it
// must be set before the dialog is made.
CreationRun* creationRun = nullptr;

LRESULT CALLBACK CreationProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE && creationRun) {
        creationRun->created = true;
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The block from its size word on: the word, then the bytes it counts.
        const auto* data = static_cast<const unsigned char*>(create->lpCreateParams);
        // The size word does not count itself: for 4, 0, 0x11, 0x22, 0x33, 0x44 it says 4, and 2 +
        // 4 = 6 bytes are copied.
        if (data)
            creationRun->creationData.assign(data, data + 2 + (data[0] | data[1] << 8));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

INT_PTR CALLBACK CreationDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        // Posted, not sent, so the measuring waits until the dialog's message loop runs.
        PostMessageA(dialog, CreationProbeMessage, 0, 0);
        return FALSE;
    }
    if (message == CreationProbeMessage) {
        GetWindowRect(GetDlgItem(dialog, 201), &creationRun->before);
        creationRun->after203 = GetDlgItem(dialog, 203);
        GetWindowRect(creationRun->after203, &creationRun->after);
        GetWindowTextA(creationRun->after203, creationRun->afterText, sizeof creationRun->afterText);
        // The test expects this 7 back, which shows that the measuring step was reached;
        // DialogBoxParamA returns -1 when it fails.
        EndDialog(dialog, 7);
        return TRUE;
    }
    return FALSE;
}

// Dialog 2004's creation data has an even count, 2005's an odd one: each
// reaches its control from the size word on, and the next control is read
// from the next whole word (then DWORD) after it.
TEST(DialogTemplateTest, CreationDataReachesItsControlAndTheNextControlFollowsIt)
{
    // The class must exist before the dialogs are made, because the dialog manager creates control
    // 202 from it.
    WNDCLASSA probeClass{};
    probeClass.lpfnWndProc = CreationProbeProc;
    probeClass.hInstance = SaverInstance;
    probeClass.lpszClassName = "RuvelinProbe";
    RegisterClassA(&probeClass);

    const struct {
        int dialog;
        std::vector<unsigned char> creationData;
    } cases[] = {{CreationDataDialogId, {4, 0, 0x11, 0x22, 0x33, 0x44}},
                 {CreationDataDialogId + 1, {3, 0, 0x11, 0x22, 0x33}}};
    for (const auto& c : cases) {
        CreationRun run;
        creationRun = &run;
        const INT_PTR result =
            DialogBoxParamA(SaverInstance, MAKEINTRESOURCEA(c.dialog), nullptr, CreationDialogProc, 0);
        // Cleared before the assertions, since a failed ASSERT leaves the test at once and run
        // goes out of scope.
        creationRun = nullptr;
        ASSERT_EQ(result, 7) << c.dialog;
        EXPECT_TRUE(run.created) << c.dialog;
        EXPECT_EQ(run.creationData, c.creationData) << c.dialog;
        ASSERT_NE(run.after203, nullptr) << c.dialog;
        EXPECT_STREQ(run.afterText, "A") << c.dialog;
        // Had the reading gone on from the wrong byte after the creation data, 203's position and
        // text would come from the wrong fields.
        EXPECT_TRUE(EqualRect(&run.before, &run.after)) << c.dialog << ": " << run.after.left << "," << run.after.top
                                                        << " " << run.after.right << "," << run.after.bottom;
    }
}

TEST(StringTableTest, String1007IsTheSectionNameAndTheOnlyString)
{
    char section[60] = {};
    // The count returned leaves out the terminating zero.
    EXPECT_EQ(LoadStringA(SaverInstance, 1007, section, sizeof section), 20);
    EXPECT_STREQ(section, "Screen Saver.Ruvelin");

    // String 1007 is entry 15 of block 63; every other entry there is empty.
    const Resource block = Find(RT_STRING, 1007 / 16 + 1);
    ASSERT_NE(block.data, nullptr);
    Fields fields(block);
    for (int entry = 0; entry < 16; ++entry) {
        // A block holds 16 entries, each a length word and then that many UTF-16 units with no
        // terminator. An empty entry is just a zero word.
        const WORD length = fields.Word();
        EXPECT_EQ(length, entry == 15 ? 20 : 0) << entry;
        for (WORD i = 0; i < length; ++i)
            fields.Word();
    }
    // Blocks 62 and 64 are the neighbours, holding ids 976 to 991 and 1008 to 1023.
    for (int other : {1, 2, 62, 64, 65})
        EXPECT_EQ(Find(RT_STRING, other).data, nullptr) << other;
}

TEST(IconTest, Icon100IsOneThirtyTwoPixelSixteenColourImage)
{
    const Resource group = Find(RT_GROUP_ICON, 100);
    ASSERT_NE(group.data, nullptr);
    Fields fields(group);
    EXPECT_EQ(fields.Word(), 0);
    EXPECT_EQ(fields.Word(), 1); // icons
    ASSERT_EQ(fields.Word(), 1); // one image
    // Width and height are one byte each, read here as one word with the width in the low byte.
    const WORD size = fields.Word();
    EXPECT_EQ(size & 0xFF, 32);
    EXPECT_EQ(size >> 8, 32);
    fields.Word(); // colours, reserved
    fields.Word(); // planes
    // Bits per pixel: 4 bits give the 16 colours.
    EXPECT_EQ(fields.Word(), 4);
    fields.Dword();
    // The group only describes the image; this last field is the id under which the RT_ICON
    // resource holds its bits.
    const WORD image = fields.Word();
    const Resource icon = Find(RT_ICON, image);
    ASSERT_NE(icon.data, nullptr);
    // The image opens with a 40-byte BITMAPINFOHEADER, whose first three fields are its own size,
    // the width and the height.
    ASSERT_GE(icon.size, 40u);
    Fields header(icon);
    EXPECT_EQ(header.Dword(), 40u);
    EXPECT_EQ(header.Dword(), 32u);
    EXPECT_EQ(header.Dword(), 64u); // the colour image and its mask
}

} // namespace
