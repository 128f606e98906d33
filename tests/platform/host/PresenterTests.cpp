// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Memory of our own shown through each output of a window spanning two
// displays: each update hands every output the pending rectangles in its
// area, in its own coordinates, in one call; an output that is new, or was
// hidden while pixels changed, gets its whole area.

#include "platform/host/HostWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace platform::host;

// Drives a window spanning two 100 x 50 outputs with a presenter that records what it is handed
// instead of drawing it. SpanningWindow builds the window, its 200 x 50 buffer and the presenter;
// a test then queues rectangles, shows them, and reads the recorded calls for each output. The
// parameterized test keeps one window through all the updates of a case, because what an output is
// sent depends on what it missed earlier. The last test shows the whole surface at once and also
// checks the update counters.
struct Sent {
    std::vector<SDL_Rect> rects;
    bool whole;
};

class RecordingPresenter final : public MemoryPresenter {
public:
    bool visible[2] = {true, true};
    // One entry for each call, so the size tells how often an output was presented.
    std::vector<Sent> sent[2];

protected:
    bool Visible(HostWindow&, std::size_t output) override { return visible[output]; }
    bool PresentOutput(HostWindow&, std::size_t output, std::vector<SDL_Rect>& rects, bool whole) override
    {
        // Keeps a copy, because the list comes by non-const reference and belongs to the caller.
        sent[output].push_back(Sent{rects, whole});
        return true;
    }
};

// One update: the rectangles drawn, which outputs show, and what each output
// is then sent (no call at all for an empty list).
struct Update {
    std::vector<RECT> drawn;
    bool visible[2];
    // In the output's own coordinates, unlike the drawn rectangles, which are in the window's.
    std::vector<SDL_Rect> expected[2];
};

struct PresentCase {
    const char* name;
    std::vector<Update> updates;
};

// Two displays of 100 x 50 side by side.
constexpr SDL_Rect Left{0, 0, 100, 50};
// Equal to Left on purpose: an output's whole area starts at 0,0 in its own coordinates, even
// though this one begins at x = 100 in the window.
constexpr SDL_Rect Right{0, 0, 100, 50};

// A window spanning the two displays, its outputs `stale` or not.
struct SpanningWindow {
    explicit SpanningWindow(bool stale)
    {
        window.spanning = true;
        window.outputs.push_back(Output{nullptr, SDL_Rect{0, 0, 100, 50}, stale, {}});
        window.outputs.push_back(Output{nullptr, SDL_Rect{100, 0, 100, 50}, stale, {}});
        window.buffer = MakeBuffer(200, 50, OwnPixelFormat);
        auto owned = std::make_unique<RecordingPresenter>();
        // Taken before the move, since the window owns the presenter afterwards; the pointer is
        // good only while window.presenter holds that object.
        presenter = owned.get();
        window.presenter = std::move(owned);
    }
    ~SpanningWindow()
    {
        if (window.buffer)
            SDL_FreeSurface(window.buffer);
    }
    // A copy would free the same buffer a second time.
    SpanningWindow(const SpanningWindow&) = delete;
    SpanningWindow& operator=(const SpanningWindow&) = delete;

    HostWindow window;
    RecordingPresenter* presenter = nullptr;
};

class MemoryPresenterTest : public testing::TestWithParam<PresentCase> { };

TEST_P(MemoryPresenterTest, SendsEachOutputItsPart)
{
    // Both outputs start stale, so the first update sends each its whole area however little was
    // drawn.
    SpanningWindow spanning(true);
    HostWindow& window = spanning.window;
    ASSERT_NE(window.buffer, nullptr);
    RecordingPresenter& presenter = *spanning.presenter;

    int step = 0;
    for (const Update& update : GetParam().updates) {
        SCOPED_TRACE("update " + std::to_string(step++));
        for (int output = 0; output < 2; ++output) {
            presenter.visible[output] = update.visible[output];
            // Only the recordings are reset between updates; the window keeps its state.
            presenter.sent[output].clear();
        }
        for (const RECT& rect : update.drawn)
            AddPendingRect(&window, rect);
        ShowPending(&window);
        // The pending list empties even when an output was hidden, so what that output missed has
        // to be remembered apart from it.
        EXPECT_TRUE(window.pending.empty());
        for (int output = 0; output < 2; ++output) {
            const std::vector<SDL_Rect>& expected = update.expected[output];
            if (expected.empty()) {
                EXPECT_TRUE(presenter.sent[output].empty()) << "output " << output;
                continue;
            }
            // Stops the test here on a mismatch, since the next line indexes the first call.
            ASSERT_EQ(presenter.sent[output].size(), 1U) << "output " << output;
            const Sent& sent = presenter.sent[output][0];
            ASSERT_EQ(sent.rects.size(), expected.size()) << "output " << output;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(sent.rects[i].x, expected[i].x);
                EXPECT_EQ(sent.rects[i].y, expected[i].y);
                EXPECT_EQ(sent.rects[i].w, expected[i].w);
                EXPECT_EQ(sent.rects[i].h, expected[i].h);
            }
            // Derived from the expected list: a single 100 x 50 rectangle means the whole flag
            // must be set, and anything else, such as 10 x 5, means it must not.
            const bool whole = expected.size() == 1 && expected[0].w == 100 && expected[0].h == 50;
            EXPECT_EQ(sent.whole, whole) << "output " << output;
        }
    }
}

// In the seam case, x from 90 to 110 is cut at 100: the left output gets 90 to 100, and the right
// gets 0 to 10 after subtracting its origin. In the hidden case, the right output misses the
// second update, gets its full area in the third although nothing was drawn there, and is back to
// single rectangles in the fourth.
INSTANTIATE_TEST_SUITE_P(
    Updates, MemoryPresenterTest,
    testing::Values(
        PresentCase{"NewOutputsGetTheirWholeArea", {{{RECT{1, 1, 2, 2}}, {true, true}, {{Left}, {Right}}}}},
        PresentCase{"ARectangleAcrossTheSeamIsSplit",
                    {{{RECT{1, 1, 2, 2}}, {true, true}, {{Left}, {Right}}},
                     {{RECT{90, 10, 110, 15}}, {true, true}, {{SDL_Rect{90, 10, 10, 5}}, {SDL_Rect{0, 10, 10, 5}}}}}},
        PresentCase{"AnOutputWithNothingInItIsNotCalled",
                    {{{RECT{1, 1, 2, 2}}, {true, true}, {{Left}, {Right}}},
                     {{RECT{150, 0, 160, 10}, RECT{120, 20, 130, 30}},
                      {true, true},
                      {{}, {SDL_Rect{50, 0, 10, 10}, SDL_Rect{20, 20, 10, 10}}}}}},
        PresentCase{"AnOutputHiddenWhileItsPixelsChangedGetsAllOnceShown",
                    {{{RECT{1, 1, 2, 2}}, {true, true}, {{Left}, {Right}}},
                     {{RECT{110, 10, 120, 20}}, {true, false}, {{}, {}}},
                     {{RECT{10, 10, 20, 20}}, {true, true}, {{SDL_Rect{10, 10, 10, 10}}, {Right}}},
                     {{RECT{110, 10, 120, 20}}, {true, true}, {{}, {SDL_Rect{10, 10, 10, 10}}}}}}),
    [](const testing::TestParamInfo<PresentCase>& info) { return std::string(info.param.name); });

// The outputs are not stale and nothing is pending, so the full resend can come only from
// ShowSurface itself.
TEST(MemoryPresenter, ShowingAgainSendsEverythingInOneUpdate)
{
    SpanningWindow spanning(false);
    HostWindow& window = spanning.window;
    ASSERT_NE(window.buffer, nullptr);
    RecordingPresenter& presenter = *spanning.presenter;
    ShowSurface(&window);
    for (const auto& sent : presenter.sent) {
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_TRUE(sent[0].whole);
    }
    // Two outputs were presented, yet this counts as one update with one rectangle: the counters
    // do not grow with the number of outputs.
    EXPECT_EQ(UpdatesOf(&window).updates, 1UL);
    EXPECT_EQ(UpdatesOf(&window).rectangles, 1UL);
}

} // namespace
