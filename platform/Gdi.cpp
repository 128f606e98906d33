// GDI: device contexts, brushes, logical palettes and the system palette, and
// StretchDIBits of 8-bit DIBs onto a window's SDL surface.
//
// The screen is a true-colour display without a palette of its own, and the
// calls answer as Windows does on one: the system palette holds the 20 static
// colours (the other 236 entries black), GetSystemPaletteEntries fills what it
// is asked for and returns 0, and RealizePalette maps nothing.

#include "WindowInternal.h"
#include "WindowRecord.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace platform {
namespace {

// The tag that Find compares before it casts, since handles arrive as untyped pointers.
enum class Kind { Palette, Brush, DeviceContext };

// The common base of everything behind a handle; a handle is the address of this part. There is no
// virtual destructor, so an object must be deleted through its real type, as DeleteObject does.
struct GdiObject {
    explicit GdiObject(Kind k) : kind(k) {}
    Kind kind;
    // Set by MakeStock on shared objects, which DeleteObject then leaves alive.
    bool stock = false;
};

// Holds just as many entries as it was created with; it is not padded to 256.
struct Palette : GdiObject {
    Palette() : GdiObject(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

// The colour is a COLORREF, red in the low byte. A hollow brush has no usable colour: BrushColour
// refuses it, whatever the field holds.
struct Brush : GdiObject {
    Brush(COLORREF c, bool h) : GdiObject(Kind::Brush), colour(c), hollow(h) {}
    COLORREF colour;
    bool hollow;
};

// What a drawing call needs to know about its destination. The palette is only remembered for
// SelectPalette to hand back; drawing does not read it.
struct DeviceContext : GdiObject {
    DeviceContext() : GdiObject(Kind::DeviceContext) {}
    HWND window = nullptr; // null for the screen
    HGDIOBJ palette = nullptr;
    // Tells "no clip" from an empty clip. BeginPaint on a window with nothing to paint passes an
    // empty rectangle, and drawing must then touch nothing.
    bool clipped = false;
    RECT clip{};           // the window's client coordinates, when clipped
};

// The tables of this layer are never destroyed: static objects of the program
// (the sprite world) still delete their palettes while the process exits.
std::unordered_set<GdiObject*>& Objects()
{
    // Holds the address of each live object. It is made on first use, so it is ready even for a
    // caller that runs during static initialisation.
    static auto* objects = new std::unordered_set<GdiObject*>();
    return *objects;
}

// Turns a handle into its object, or null. The address is looked up before kind is read, so a
// pointer that is not registered is refused without being dereferenced.
template <typename T> T* Find(const void* handle, Kind kind)
{
    auto* object = static_cast<GdiObject*>(const_cast<void*>(handle));
    if (!handle || !Objects().count(object) || object->kind != kind)
        return nullptr;
    return static_cast<T*>(object);
}

// Red, green, blue and flags. The first ten stand at the bottom of the system palette, the last
// ten at its top.
constexpr PALETTEENTRY staticColours[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// Indices 0 to 9 read the table directly and 246 to 255 map to 10 to 19, for example 250 - 236 =
// 14. Everything between, and anything from 256 up, is black.
PALETTEENTRY SystemPaletteEntry(UINT index)
{
    if (index < 10)
        return staticColours[index];
    if (index >= 246 && index < 256)
        return staticColours[index - 236];
    return PALETTEENTRY{0, 0, 0, 0};
}

// Registers the object so that Find accepts its handle, and marks it so that DeleteObject reports
// success without freeing it.
template <typename T> T* MakeStock(T* object)
{
    object->stock = true;
    Objects().insert(object);
    return object;
}

// The 20 static colours as one shared palette, built on the first call. MakeContext selects it
// into each context.
Palette* DefaultPalette()
{
    static Palette* palette = [] {
        auto* made = new Palette();
        made->entries.assign(staticColours, staticColours + 20);
        return MakeStock(made);
    }();
    return palette;
}

// The position in the array is the stock index: white, light grey, grey, dark grey, black, hollow.
// Reordering it would change what GetStockObject returns; an index outside 0 to 5 gives null.
Brush* StockBrush(int index)
{
    static Brush* brushes[6] = {
        MakeStock(new Brush(0xFFFFFF, false)), MakeStock(new Brush(0xC0C0C0, false)),
        MakeStock(new Brush(0x808080, false)), MakeStock(new Brush(0x404040, false)),
        MakeStock(new Brush(0x000000, false)), MakeStock(new Brush(0x000000, true)),
    };
    return index >= 0 && index < 6 ? brushes[index] : nullptr;
}

// The classic system colours, for class brushes given as COLOR_xxx + 1.
bool SystemColour(std::uintptr_t index, COLORREF& colour)
{
    static const COLORREF colours[] = {
        0xC0C0C0, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
        0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0,
        0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000,
        0xFFFFE1,
    };
    // The table has 25 entries, so the brush values 26 to 32, which BrushColour lets through, end
    // here as indices 25 to 31.
    if (index >= sizeof colours / sizeof colours[0])
        return false;
    // Stored as 0xRRGGBB above, COLORREF is 0x00BBGGRR.
    COLORREF rgb = colours[index];
    colour = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return true;
}

// Resolves both forms of brush handle, and returns false when there is nothing to paint with: a
// null or unknown handle, or a hollow brush.
bool BrushColour(HBRUSH handle, COLORREF& colour)
{
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    // These small values are colour numbers, not addresses, so they are taken out before Find.
    // COLOR_WINDOW + 1 is 6, which reads index 5, white.
    if (value >= 1 && value <= 32)
        return SystemColour(value - 1, colour);
    Brush* brush = Find<Brush>(handle, Kind::Brush);
    if (!brush || brush->hollow)
        return false;
    colour = brush->colour;
    return true;
}

// Contexts given back by FreeContext and waiting for MakeContext. While one waits here it is not
// in Objects, so Find refuses its handle.
std::vector<DeviceContext*>& FreeContexts()
{
    static auto* contexts = new std::vector<DeviceContext*>();
    return *contexts;
}

// Hands out a context, reusing a released one if there is any. A null clip means the whole window;
// otherwise the rectangle is copied, so the caller's may go away.
HDC MakeContext(HWND window, const RECT* clip)
{
    DeviceContext* dc;
    if (FreeContexts().empty()) {
        dc = new DeviceContext();
    } else {
        dc = FreeContexts().back();
        FreeContexts().pop_back();
    }
    // A reused context still carries its last owner's values, so each field has to be set here,
    // including any added later.
    dc->window = window;
    dc->palette = DefaultPalette();
    dc->clipped = clip != nullptr;
    dc->clip = clip ? *clip : RECT{};
    Objects().insert(dc);
    return reinterpret_cast<HDC>(static_cast<GdiObject*>(dc));
}

// A handle already released is no longer in Objects, so a second release returns false and the
// context cannot enter the free list twice.
bool FreeContext(HDC handle)
{
    DeviceContext* dc = Find<DeviceContext>(handle, Kind::DeviceContext);
    if (!dc)
        return false;
    Objects().erase(dc);
    FreeContexts().push_back(dc);
    return true;
}

// Where a context draws: the SDL window and surface, the client origin on
// it, and the rectangle of the surface it may touch.
struct Target {
    SDL_Window* sdlWindow = nullptr;
    SDL_Surface* surface = nullptr;
    // Kept apart from clip: clipping moves the edges of the drawable area, but not the point from
    // which client coordinates count.
    POINT origin{};
    RECT clip{};
};

// Works out where a context may draw. False means that no pixel can be touched: a screen context,
// a window that is not ours, no surface, or an empty clip. FillRect and StretchDIBits count that
// as success.
bool TargetOf(const DeviceContext* dc, Target& target)
{
    if (!dc->window || !IsOwnWindow(dc->window))
        return false;
    target.sdlWindow = SdlWindowOf(dc->window);
    // The surface is asked for on each call and not stored, because SDL invalidates a window's
    // surface when the window is resized.
    target.surface = target.sdlWindow ? SDL_GetWindowSurface(target.sdlWindow) : nullptr;
    if (!target.surface)
        return false;
    target.origin = SurfaceOrigin(dc->window);
    target.clip = SurfaceRectOf(dc->window);
    if (dc->clipped) {
        // The context's clip is in client coordinates and must be shifted first: with origin.x
        // 100, a clip from 20 to 60 allows the surface columns 120 to 159.
        target.clip.left = std::max<LONG>(target.clip.left, target.origin.x + dc->clip.left);
        target.clip.top = std::max<LONG>(target.clip.top, target.origin.y + dc->clip.top);
        target.clip.right = std::min<LONG>(target.clip.right, target.origin.x + dc->clip.right);
        target.clip.bottom = std::min<LONG>(target.clip.bottom, target.origin.y + dc->clip.bottom);
    }
    // The pixel loops compute addresses without further checks, so the clip must end up inside the
    // surface whatever the window's position.
    target.clip.left = std::max<LONG>(target.clip.left, 0);
    target.clip.top = std::max<LONG>(target.clip.top, 0);
    target.clip.right = std::min<LONG>(target.clip.right, target.surface->w);
    target.clip.bottom = std::min<LONG>(target.clip.bottom, target.surface->h);
    return target.clip.left < target.clip.right && target.clip.top < target.clip.bottom;
}

// Shows only the changed rectangle, given in surface coordinates with right and bottom excluded.
void PresentRect(const Target& target, long left, long top, long right, long bottom)
{
    if (right <= left || bottom <= top)
        return;
    SDL_Rect rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top)};
    SDL_UpdateWindowSurfaceRects(target.sdlWindow, &rect, 1);
}

// Writes one mapped pixel. The 2 and 4 byte cases use memcpy, which needs no alignment; the 3 byte
// case stores the low byte first, so 0x112233 becomes 33 22 11.
void StorePixel(Uint8* address, int bytesPerPixel, Uint32 value)
{
    switch (bytesPerPixel) {
    case 4: std::memcpy(address, &value, 4); break;
    case 2: {
        auto half = static_cast<Uint16>(value);
        std::memcpy(address, &half, 2);
        break;
    }
    case 3:
        address[0] = static_cast<Uint8>(value);
        address[1] = static_cast<Uint8>(value >> 8);
        address[2] = static_cast<Uint8>(value >> 16);
        break;
    default: *address = static_cast<Uint8>(value); break;
    }
}

// The surface pixel of each colour-table entry, kept while the table and the
// surface's format stay the same: the render pass passes one table throughout.
const Uint32* ColourLookup(const RGBQUAD* table, int count, const SDL_PixelFormat* format)
{
    // The result points at this static array, so it holds only until a call with another table or
    // format. The count must not exceed 256, the size of both arrays.
    static Uint32 lookup[256];
    static RGBQUAD cached[256];
    // No real count equals -1, so the first call fills the table.
    static int cachedCount = -1;
    static Uint32 cachedFormat = 0;
    // The format's number is compared, not its address, so a new surface of the same format keeps
    // the table. The count is tested first, because memcmp reads that many entries of both tables.
    if (cachedCount == count && cachedFormat == format->format &&
        std::memcmp(cached, table, sizeof(RGBQUAD) * static_cast<std::size_t>(count)) == 0)
        return lookup;
    for (int i = 0; i < 256; ++i) {
        // Entries past the colour table become black, so each possible pixel byte has a defined
        // result.
        if (i < count)
            lookup[i] = SDL_MapRGB(format, table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
        else
            lookup[i] = SDL_MapRGB(format, 0, 0, 0);
    }
    std::memcpy(cached, table, sizeof(RGBQUAD) * static_cast<std::size_t>(count));
    cachedCount = count;
    cachedFormat = format->format;
    return lookup;
}

} // namespace

// Copies the client area as 0xRRGGBB values, row by row from the top, and sets width and height to
// match. False means the window is not ours, has no surface, or could not be locked.
bool ReadWindowPixels(HWND window, std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    RECT client{};
    if (!IsOwnWindow(window) || !GetClientRect(window, &client))
        return false;
    SDL_Surface* surface = SurfaceOf(window);
    if (!surface)
        return false;
    width = client.right;
    height = client.bottom;
    // Starting from zero makes the pixels that the loops skip, those off the surface or outside
    // the window's area, come out black.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    POINT origin = SurfaceOrigin(window);
    RECT area = SurfaceRectOf(window);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    int bytesPerPixel = surface->format->BytesPerPixel;
    for (int y = 0; y < height; ++y) {
        int sy = origin.y + y;
        if (sy < area.top || sy >= area.bottom || sy < 0 || sy >= surface->h)
            continue;
        // Rows are pitch bytes apart, which can be more than the width times the pixel size.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(sy) * surface->pitch;
        for (int x = 0; x < width; ++x) {
            int sx = origin.x + x;
            if (sx < area.left || sx >= area.right || sx < 0 || sx >= surface->w)
                continue;
            Uint32 value = 0;
            // Copies only the bytes of this pixel; value starts at zero, so the rest of it stays
            // clear for formats under 4 bytes.
            std::memcpy(&value, row + static_cast<std::ptrdiff_t>(sx) * bytesPerPixel, static_cast<std::size_t>(bytesPerPixel));
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return true;
}

} // namespace platform

using platform::DeviceContext;
using platform::Kind;
using platform::Palette;

// ---- device contexts -------------------------------------------------------------------

HDC WINAPI GetDC(HWND window)
{
    // A null window is allowed and gives a screen context: it answers palette calls, but TargetOf
    // refuses to draw through it.
    if (window && !platform::IsOwnWindow(window))
        return nullptr;
    return platform::MakeContext(window, nullptr);
}

int WINAPI ReleaseDC(HWND, HDC dc) { return platform::FreeContext(dc) ? 1 : 0; }

// Takes over the window's pending paint: the update rectangle becomes both rcPaint and the clip of
// the new context, which EndPaint releases.
HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    platform::Window* record = platform::FindWindowRecord(window);
    if (!record || !paint)
        return nullptr;
    // With no paint pending the caller still gets a valid context, but its empty clip lets nothing
    // through.
    RECT area = record->needsPaint ? record->updateRect : RECT{0, 0, 0, 0};
    bool erase = record->needsPaint && record->needsErase;
    // Cleared before WM_ERASEBKGND is sent, so that a repaint requested by the handler stays
    // pending and is not wiped out afterwards.
    record->needsPaint = false;
    record->needsErase = false;
    *paint = PAINTSTRUCT{};
    paint->hdc = platform::MakeContext(window, &area);
    paint->rcPaint = area;
    // The message must come after MakeContext, as it carries the context. fErase ends up TRUE when
    // the handler returned 0, meaning the background is still to be erased.
    if (erase)
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
    return paint->hdc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (paint)
        platform::FreeContext(paint->hdc);
    return TRUE;
}

// Returns 0 for a bad context, rectangle or brush, and 1 otherwise, even when clipping leaves
// nothing to paint.
int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    auto* dc = platform::Find<DeviceContext>(hdc, Kind::DeviceContext);
    if (!dc || !rect)
        return 0;
    COLORREF colour = 0;
    if (!platform::BrushColour(brush, colour))
        return 0;
    platform::Target target;
    if (!platform::TargetOf(dc, target))
        return 1;
    long left = std::max<long>(target.clip.left, target.origin.x + static_cast<long>(rect->left));
    long top = std::max<long>(target.clip.top, target.origin.y + static_cast<long>(rect->top));
    long right = std::min<long>(target.clip.right, target.origin.x + static_cast<long>(rect->right));
    long bottom = std::min<long>(target.clip.bottom, target.origin.y + static_cast<long>(rect->bottom));
    if (right <= left || bottom <= top)
        return 1;
    SDL_Surface* surface = target.surface;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return 1;
    // COLORREF keeps red in the low byte, the reverse of the dialog painter's colours: 0x0000FF is
    // red here.
    Uint32 value = SDL_MapRGB(surface->format, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    int bytesPerPixel = surface->format->BytesPerPixel;
    for (long y = top; y < bottom; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (long x = left; x < right; ++x)
            platform::StorePixel(row + x * bytesPerPixel, bytesPerPixel, value);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    platform::PresentRect(target, left, top, right, bottom);
    return 1;
}

// ---- objects -----------------------------------------------------------------------------

HGDIOBJ WINAPI GetStockObject(int index)
{
    // The default palette is not in the brush array, so it is picked out first; an index unknown
    // to StockBrush gives null.
    if (index == DEFAULT_PALETTE)
        return platform::DefaultPalette();
    return platform::StockBrush(index);
}

// Deletes palettes and brushes. Contexts are refused, since ReleaseDC and EndPaint return them to
// the free list, and stock objects report success but stay.
BOOL WINAPI DeleteObject(HGDIOBJ handle)
{
    auto* object = static_cast<platform::GdiObject*>(handle);
    if (!handle || !platform::Objects().count(object) || object->kind == Kind::DeviceContext)
        return FALSE;
    if (object->stock)
        return TRUE;
    platform::Objects().erase(object);
    // The cast to the real type is required, because the base has no virtual destructor. A new
    // Kind needs its own branch, or it would be deleted as a brush.
    if (object->kind == Kind::Palette)
        delete static_cast<Palette*>(object);
    else
        delete static_cast<platform::Brush*>(object);
    return TRUE;
}

// ---- palettes ----------------------------------------------------------------------------

HPALETTE WINAPI CreatePalette(const LOGPALETTE* logical)
{
    if (!logical)
        return nullptr;
    auto* palette = new Palette();
    // The entries are copied, so the caller may free its LOGPALETTE straight away.
    palette->entries.assign(logical->palPalEntry, logical->palPalEntry + logical->palNumEntries);
    platform::Objects().insert(palette);
    return reinterpret_cast<HPALETTE>(static_cast<platform::GdiObject*>(palette));
}

UINT WINAPI GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries)
{
    auto* palette = platform::Find<Palette>(handle, Kind::Palette);
    if (!palette)
        return 0;
    auto size = static_cast<UINT>(palette->entries.size());
    // A null buffer asks for the number of entries, whatever start and count say.
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    // The test above keeps start below size, so the subtraction cannot wrap. From a palette of 20,
    // start 15 and count 10 give 5 entries.
    count = std::min(count, size - start);
    std::copy_n(palette->entries.begin() + start, count, entries);
    return count;
}

// Returns the palette selected before, so that the caller can put it back. If either handle is bad
// the context stays as it was.
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    auto* dc = platform::Find<DeviceContext>(hdc, Kind::DeviceContext);
    if (!dc || !platform::Find<Palette>(palette, Kind::Palette))
        return nullptr;
    HGDIOBJ previous = dc->palette;
    dc->palette = palette;
    return static_cast<HPALETTE>(previous);
}

UINT WINAPI RealizePalette(HDC hdc)
{
    if (!platform::Find<DeviceContext>(hdc, Kind::DeviceContext))
        return GDI_ERROR;
    return 0;
}

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries)
{
    if (!platform::Find<DeviceContext>(hdc, Kind::DeviceContext) || !entries)
        return 0;
    // Stops at entry 255: start 250 with count 10 writes 6 entries and leaves the rest of the
    // buffer alone. The last test ends the loop if the unsigned sum wraps round.
    for (UINT i = 0; i < count && start + i < 256 && start + i >= start; ++i)
        entries[i] = platform::SystemPaletteEntry(start + i);
    return 0;
}

// ---- pictures ----------------------------------------------------------------------------

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                         int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    auto* dc = platform::Find<DeviceContext>(hdc, Kind::DeviceContext);
    if (!dc || !bits || !info)
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // Only uncompressed 8-bit pictures with an RGB table are drawn. The lowest int is refused as a
    // height because its positive value would not fit the int returned as the line count.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 8 || header.biCompression != BI_RGB ||
        header.biWidth <= 0 || header.biHeight == 0 || header.biHeight < -0x7FFFFFFF || usage != DIB_RGB_COLORS)
        return 0;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return 0;
    const long long width = header.biWidth;
    const long long height = header.biHeight > 0 ? header.biHeight : -static_cast<long long>(header.biHeight);
    // A positive height means that the bottom row is stored first. With height 100, ySrc 10 and
    // srcHeight 20, the source starts at row 70 from the top.
    const bool bottomUp = header.biHeight > 0;
    // DIB rows are padded to a multiple of 4 bytes: a width of 5 takes 8 bytes, a width of 8 also
    // takes 8.
    const long long stride = (width + 3) & ~3LL;

    // The source rectangle in rows counted from the picture's top; a
    // bottom-up DIB counts ySrc from its bottom row.
    const long long sourceTop = bottomUp ? height - ySrc - srcHeight : ySrc;
    const long long sourceLeft = xSrc;
    // Fails only when the source rectangle misses the picture altogether; a partial overlap goes
    // on and draws what exists.
    if (std::max<long long>(sourceLeft, 0) >= std::min<long long>(sourceLeft + srcWidth, width) ||
        std::max<long long>(sourceTop, 0) >= std::min<long long>(sourceTop + srcHeight, height))
        return 0;
    // The result is the height of the whole DIB, not the number of rows drawn, and is the same
    // when the target is hidden or clipped away.
    const int lines = static_cast<int>(height);
    if (rop != SRCCOPY)
        return lines;

    platform::Target target;
    if (!platform::TargetOf(dc, target))
        return lines;
    SDL_Surface* surface = target.surface;

    // Zero means a full table of 256. The upper limit keeps the count within the arrays of
    // ColourLookup.
    int colourCount = header.biClrUsed ? static_cast<int>(std::min<DWORD>(header.biClrUsed, 256)) : 256;
    // The table starts after biSize bytes, because a header may be longer than BITMAPINFOHEADER.
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const Uint8*>(info) + header.biSize);
    const Uint32* lookup = platform::ColourLookup(table, colourCount, surface->format);
    const auto* pixels = static_cast<const Uint8*>(bits);
    // Finds a row by its distance from the picture's top; in a bottom-up DIB of height 100, row 0
    // is stored as row 99.
    auto sourceRow = [&](long long top) {
        return pixels + stride * (bottomUp ? height - 1 - top : top);
    };

    // Destination rectangle, clipped to the window; then every destination
    // pixel whose source lies outside the DIB is left alone.
    const long long destLeft = target.origin.x + static_cast<long long>(xDest);
    const long long destTop = target.origin.y + static_cast<long long>(yDest);
    // The sums are done in long long, so large destination coordinates cannot overflow before they
    // are clipped.
    long long left = std::max<long long>(target.clip.left, destLeft);
    long long top = std::max<long long>(target.clip.top, destTop);
    long long right = std::min<long long>(target.clip.right, destLeft + destWidth);
    long long bottom = std::min<long long>(target.clip.bottom, destTop + destHeight);
    const bool unscaled = destWidth == srcWidth && destHeight == srcHeight;
    if (unscaled) {
        // At equal size the source limits can be applied to the rectangle at once, so the copy
        // loop needs no test per pixel. With destLeft 50, sourceLeft -3 and width 10, only columns
        // 53 to 62 have a source.
        left = std::max(left, destLeft - sourceLeft);
        right = std::min(right, destLeft - sourceLeft + width);
        top = std::max(top, destTop - sourceTop);
        bottom = std::min(bottom, destTop - sourceTop + height);
    }
    if (right <= left || bottom <= top)
        return lines;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return lines;
    const int bytesPerPixel = surface->format->BytesPerPixel;
    for (long long y = top; y < bottom; ++y) {
        auto* out = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + left * bytesPerPixel;
        if (unscaled) {
            // left - destLeft skips the source columns whose destination was clipped off on the
            // left.
            const Uint8* in = sourceRow(sourceTop + (y - destTop)) + sourceLeft + (left - destLeft);
            if (bytesPerPixel == 4) {
                auto* out32 = reinterpret_cast<Uint32*>(out);
                for (long long x = 0; x < right - left; ++x)
                    out32[x] = lookup[in[x]];
            } else {
                for (long long x = 0; x < right - left; ++x, out += bytesPerPixel)
                    platform::StorePixel(out, bytesPerPixel, lookup[in[x]]);
            }
            continue;
        }
        // Multiplying before dividing keeps the fraction: shrinking to half, 240 from 480, row 5
        // reads source row 10; enlarging 240 to 480, rows 4 and 5 both read row 2.
        long long sy = sourceTop + (y - destTop) * srcHeight / destHeight;
        if (sy < 0 || sy >= height)
            continue;
        const Uint8* in = sourceRow(sy);
        // The output address advances in the loop header, so it stays in step with x even when a
        // pixel without a source is skipped.
        for (long long x = left; x < right; ++x, out += bytesPerPixel) {
            long long sx = sourceLeft + (x - destLeft) * srcWidth / destWidth;
            if (sx >= 0 && sx < width)
                platform::StorePixel(out, bytesPerPixel, lookup[in[sx]]);
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    // Presents the whole clipped rectangle after unlocking, including any pixels that were left
    // alone.
    platform::PresentRect(target, static_cast<long>(left), static_cast<long>(top), static_cast<long>(right),
                          static_cast<long>(bottom));
    return lines;
}
