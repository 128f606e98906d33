// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Draws the star artwork: the three sprite sheets and the icon, or a contact
// sheet of them for a person to look at.
//
//   ruvelin_art_generator OUTPUT_DIR
//       writes SPPAT_R0.bmp, SPPAT_R1.bmp, SPPAT_R2.bmp and ruvelin.ico
//   ruvelin_art_generator --contact-sheet FILE.png
//       writes every frame enlarged on black, in sheet order, and the icon
//   ruvelin_art_generator --report
//       prints each frame's star bounds

#include "Artwork.h"
#include "ByteWriter.h"
#include "ImageFiles.h"
#include "Palette.h"

#include <cstdio>
#include <getopt.h>
#include <string>

using namespace ruvelin::art;

namespace {

// Runs one of three modes chosen on the command line: write the artwork files, write a contact
// sheet, or print measurements. Each mode builds its own palette and renders all the sheets
// afresh, so none relies on files from another. Star extents are found by scanning for pixels that
// differ from the key index; they are inclusive and start inverted, so the first star pixel sets
// all four sides. The exit code is 0 on success, 1 when a check or a write fails and 2 for a wrong
// command line.
struct Bounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    int Width() const { return Empty() ? 0 : right - left + 1; }
    int Height() const { return Empty() ? 0 : bottom - top + 1; }
};

// Relies on shades never sharing the key index. A frame with no star pixel returns the starting
// values, for which Empty() is true.
Bounds StarBounds(const IndexedImage& frame)
{
    Bounds b;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.pixels[std::size_t(y) * frame.width + x] == Palette::KeyIndex)
                continue;
            b.left = x < b.left ? x : b.left;
            b.right = x > b.right ? x : b.right;
            b.top = y < b.top ? y : b.top;
            b.bottom = y > b.bottom ? y : b.bottom;
        }
    }
    return b;
}

// Every star pixel must keep off the outermost rows and columns of its cell.
bool InsideMargin(const std::vector<Sheet>& sheets)
{
    // The scan goes on after a failure, so one run names every bad frame.
    bool good = true;
    for (const Sheet& sheet : sheets) {
        for (std::size_t k = 0; k < sheet.frames.size(); ++k) {
            const Bounds b = StarBounds(sheet.frames[k].indices);
            // Columns and rows 1 to 62 are allowed in a 64-pixel cell. An empty frame fails too
            // and gets the same message.
            if (b.Empty() || b.left < 1 || b.top < 1 || b.right > FrameSize - 2 || b.bottom > FrameSize - 2) {
                std::fprintf(stderr, "%s frame %zu: star reaches the cell's edge\n", sheet.name.c_str(), k);
                good = false;
            }
        }
    }
    return good;
}

int WriteArtwork(const std::string& directory)
{
    const Palette palette;
    const std::vector<Sheet> sheets = RenderSheets(palette);
    // Checked before the first write, so bad artwork leaves existing files untouched. A write that
    // fails later does not undo the files already written.
    if (!InsideMargin(sheets))
        return 1;
    for (const Sheet& sheet : sheets) {
        const std::string path = directory + "/" + sheet.name + ".bmp";
        if (!WriteFileBytes(path, EncodeBitmapFile(sheet.Picture(), palette))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string iconPath = directory + "/ruvelin.ico";
    if (!WriteFileBytes(iconPath, EncodeIconFile(RenderIcon()))) {
        std::fprintf(stderr, "cannot write %s\n", iconPath.c_str());
        return 1;
    }
    return 0;
}

// Lays the frames out eight to a row, each sheet starting a new row, with the icon alone in the
// last one.
int WriteContactSheet(const std::string& path)
{
    constexpr int Scale = 3;
    constexpr int Columns = 8;
    constexpr int Gap = 8;
    constexpr int Cell = FrameSize * Scale;
    const Palette palette;
    const std::vector<Sheet> sheets = RenderSheets(palette);
    const IndexedImage icon = RenderIcon();

    // Each sheet's row count is rounded up: 32, 6 and 10 frames take 4, 1 and 2 rows, which makes
    // 8 with the icon's.
    int rows = 1; // the icon's row
    for (const Sheet& sheet : sheets)
        rows += int((sheet.frames.size() + Columns - 1) / Columns);
    RgbImage image;
    // There is one more gap than there are cells, so a gap also borders the picture: 8 * 192 + 9 *
    // 8 = 1608 pixels.
    image.width = Columns * Cell + (Columns + 1) * Gap;
    image.height = rows * Cell + (rows + 1) * Gap;
    image.rgb.assign(std::size_t(image.width) * image.height * 3, 0);

    // Does no range check, so callers must keep x and y inside the picture.
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p = &image.rgb[(std::size_t(y) * image.width + x) * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    };
    // A dim frame just outside each cell shows where the cell ends.
    auto outline = [&](int left, int top, int size) {
        // Running from -1 to size includes the corners. The 8-pixel gap leaves room for this
        // border around the outer cells.
        for (int i = -1; i <= size; ++i) {
            put(left + i, top - 1, 48, 48, 64);
            put(left + i, top + size, 48, 48, 64);
            put(left - 1, top + i, 48, 48, 64);
            put(left + size, top + i, 48, 48, 64);
        }
    };
    // First grid row of the current sheet.
    int row = 0;
    for (const Sheet& sheet : sheets) {
        for (std::size_t k = 0; k < sheet.frames.size(); ++k) {
            // Frame 9 of the first sheet lands in column 1 of row 1, so left and top are both 8 +
            // 200 = 208.
            const int left = Gap + int(k % Columns) * (Cell + Gap);
            const int top = Gap + (row + int(k / Columns)) * (Cell + Gap);
            outline(left, top, Cell);
            const IndexedImage& frame = sheet.frames[k].indices;
            for (int y = 0; y < Cell; ++y) {
                for (int x = 0; x < Cell; ++x) {
                    // Whole-number division repeats each frame pixel as a 3 x 3 block, with no
                    // smoothing. Background pixels look up the key entry, which is black like the
                    // picture behind them.
                    const PaletteEntry e =
                        palette.Entries()[frame.pixels[std::size_t(y / Scale) * FrameSize + x / Scale]];
                    put(left + x, top + y, e.red, e.green, e.blue);
                }
            }
        }
        // Must round as the count above does, or later cells would fall outside the allocated
        // picture.
        row += int((sheet.frames.size() + Columns - 1) / Columns);
    }
    // 192 / 32 = 6. The cell must be a whole multiple of the icon's width, or the lookups below
    // would run past its last column and row.
    const int iconScale = Cell / icon.width;
    const int top = Gap + row * (Cell + Gap);
    outline(Gap, top, Cell);
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            // Icon pixels index the sixteen-colour table, not the sheets' palette.
            const PaletteEntry e =
                StandardSixteenColours()[icon.pixels[std::size_t(y / iconScale) * icon.width + x / iconScale]];
            put(Gap + x, top + y, e.red, e.green, e.blue);
        }
    }
    const std::vector<std::uint8_t> png = EncodePng(image);
    // An empty result means encoding failed; it is reported like a failed write, and the file is
    // not touched.
    if (png.empty() || !WriteFileBytes(path, png)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

// Leaves out the margin check, so frames that WriteArtwork would refuse can still be measured.
int Report()
{
    const Palette palette;
    // The loop keeps the returned vector alive until it ends.
    for (const Sheet& sheet : RenderSheets(palette)) {
        for (std::size_t k = 0; k < sheet.frames.size(); ++k) {
            const Bounds b = StarBounds(sheet.frames[k].indices);
            int count = 0;
            for (std::uint8_t p : sheet.frames[k].indices.pixels)
                count += p != Palette::KeyIndex;
            std::printf("%s %2zu: %2d x %2d  columns %2d..%2d rows %2d..%2d  %4d pixels\n", sheet.name.c_str(), k,
                        b.Width(), b.Height(), b.left, b.right, b.top, b.bottom, count);
        }
    }
    return 0;
}

int Usage(const char* program)
{
    std::fprintf(stderr, "usage: %s OUTPUT_DIR | --contact-sheet FILE.png | --report\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // With a null flag pointer, getopt_long returns the last field, 'c' or 'r'. The row of zeros
    // ends the table.
    static const option options[] = {
        {"contact-sheet", required_argument, nullptr, 'c'},
        {"report", no_argument, nullptr, 'r'},
        {nullptr, 0, nullptr, 0},
    };
    const char* contactSheet = nullptr;
    bool report = false;
    // Unknown options and a missing file name come back as other characters and lead to the usage
    // text. If the contact sheet option is repeated, the last file name counts.
    for (int choice; (choice = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        if (choice == 'c')
            contactSheet = optarg;
        else if (choice == 'r')
            report = true;
        else
            return Usage(argv[0]);
    }
    // Exactly one of the three: the report, the contact sheet, or a folder.
    const int operands = argc - optind;
    if (report && !contactSheet && operands == 0)
        return Report();
    if (contactSheet && !report && operands == 0)
        return WriteContactSheet(contactSheet);
    if (!report && !contactSheet && operands == 1)
        return WriteArtwork(argv[optind]);
    // Reached with no arguments, with both options together, with an option plus a folder, or with
    // several folders.
    return Usage(argv[0]);
}
