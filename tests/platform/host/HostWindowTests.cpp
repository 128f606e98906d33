// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// A host window left without outputs (the displays under a full-screen
// window gone, so that no new toplevels could be made for it) takes every
// request without touching an output it does not have.

#include "platform/host/HostWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace platform::host;

// Runs a list of requests, each against a newly built HostWindow that is marked full-screen and
// has an empty list of outputs. A case pairs a name with a callable, and the one parameterized
// body hands the callable the window's address, then checks that the request added no output.
// Requests with a result worth checking carry their own expectations inside the lambda; for the
// others, returning at all is the main point.
struct RequestCase {
    const char* name;
    std::function<void(HostWindow*)> request;
};

class EmptyHostWindowTest : public testing::TestWithParam<RequestCase> { };

TEST_P(EmptyHostWindowTest, TakesTheRequest)
{
    HostWindow window;
    window.fullScreen = true;
    GetParam().request(&window);
    EXPECT_TRUE(window.outputs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, EmptyHostWindowTest,
    testing::Values(RequestCase{"Position",
                                [](HostWindow* window) {
                                    // With no output to read a place from, the expected answer is
                                    // the origin.
                                    const POINT at = HostWindowPosition(window);
                                    EXPECT_EQ(at.x, 0);
                                    EXPECT_EQ(at.y, 0);
                                }},
                    RequestCase{"Show", [](HostWindow* window) { ShowHostWindow(window, true); }},
                    RequestCase{"Hide", [](HostWindow* window) { ShowHostWindow(window, false); }},
                    RequestCase{"Place",
                                [](HostWindow* window) {
                                    PlaceHostWindow(window, RECT{0, 0, 9, 9}, true, true);
                                }},
                    RequestCase{"Raise", [](HostWindow* window) { RaiseHostWindow(window, true); }},
                    RequestCase{"Title", [](HostWindow* window) { SetHostWindowTitle(window, "t"); }},
                    RequestCase{"Lock",
                                [](HostWindow* window) {
                                    // The lock has to report failure here, so the buffer is never
                                    // used and no unlock follows.
                                    PixelBuffer buffer;
                                    EXPECT_FALSE(LockPixels(window, buffer));
                                }},
                    RequestCase{"ShowPending",
                                [](HostWindow* window) {
                                    // Queued first so that ShowSurface runs with a 2 x 2 rectangle
                                    // still waiting and no output to send it to.
                                    AddPendingRect(window, RECT{0, 0, 2, 2});
                                    ShowSurface(window);
                                }}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

} // namespace
