// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The user32 rectangle functions: one table per kind of call. A rectangle
// holds left <= x < right, top <= y < bottom; an inverted one is empty.

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// Runs the user32 rectangle calls over tables of cases and compares the coordinates and the BOOL
// result with literal expectations. Each table row becomes one parameterized test: ValuesIn feeds
// the rows, a name function turns the row's words into the test name, and the TEST_P body makes
// the calls. Same compares the coordinates itself, so the checks do not lean on EqualRect, which
// is under test too; Text prints a rectangle when a comparison fails. Null pointers and a copy
// onto itself do not fit the tables and have plain tests at the end.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& rect)
{
    // The first + joins a char and a std::string, so the whole chain concatenates text and does no
    // arithmetic on the char.
    return '{' + std::to_string(rect.left) + ',' + std::to_string(rect.top) + ',' + std::to_string(rect.right) + ',' +
           std::to_string(rect.bottom) + '}';
}

// Expected whenever a combination has no area: four zeros, not just some rectangle with left >=
// right. Rows such as the touching ones therefore also check that the destination was zeroed.
constexpr RECT Empty{0, 0, 0, 0};

// ---- IntersectRect and UnionRect: every case also runs with the result
// written over either source.

enum class Combine { Intersect, Union };

// One row serves several calls that differ in where the result is written, so result must not
// depend on what the destination held before.
struct CombineCase {
    const char* name;
    Combine call;
    RECT a;
    RECT b;
    BOOL returns;
    RECT result;
};

// Intersect takes the larger left and top and the smaller right and bottom: {0,0,10,10} with
// {5,3,15,8} gives {5,3,10,8}. Union takes the opposite extremes, {0,0,15,10}, but skips an empty
// source, so a distant empty one does not stretch the result.
const CombineCase CombineCases[] = {
    {"overlapping", Combine::Intersect, {0, 0, 10, 10}, {5, 3, 15, 8}, TRUE, {5, 3, 10, 8}},
    {"one inside the other", Combine::Intersect, {0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {2, 2, 4, 4}},
    {"the same", Combine::Intersect, {-5, -5, 5, 5}, {-5, -5, 5, 5}, TRUE, {-5, -5, 5, 5}},
    {"touching on the right", Combine::Intersect, {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, Empty},
    {"touching below", Combine::Intersect, {0, 0, 10, 10}, {0, 10, 10, 20}, FALSE, Empty},
    {"one pixel shared", Combine::Intersect, {0, 0, 10, 10}, {9, 9, 20, 20}, TRUE, {9, 9, 10, 10}},
    {"apart", Combine::Intersect, {0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, Empty},
    {"first empty inside the second", Combine::Intersect, {3, 3, 3, 8}, {0, 0, 10, 10}, FALSE, Empty},
    {"second empty", Combine::Intersect, {0, 0, 10, 10}, {2, 2, 8, 2}, FALSE, Empty},
    {"first inverted", Combine::Intersect, {8, 8, 2, 2}, {0, 0, 10, 10}, FALSE, Empty},
    {"both empty", Combine::Intersect, {1, 1, 1, 1}, {1, 1, 1, 1}, FALSE, Empty},
    {"negative coordinates", Combine::Intersect, {-20, -20, -5, -5}, {-10, -30, 0, -8}, TRUE, {-10, -20, -5, -8}},

    {"overlapping", Combine::Union, {0, 0, 10, 10}, {5, 3, 15, 8}, TRUE, {0, 0, 15, 10}},
    {"apart", Combine::Union, {0, 0, 10, 10}, {20, 30, 25, 35}, TRUE, {0, 0, 25, 35}},
    {"touching", Combine::Union, {0, 0, 10, 10}, {10, 0, 20, 10}, TRUE, {0, 0, 20, 10}},
    {"first empty: the second", Combine::Union, {50, 50, 50, 60}, {0, 0, 10, 10}, TRUE, {0, 0, 10, 10}},
    {"second empty: the first", Combine::Union, {0, 0, 10, 10}, {-50, -50, -60, -40}, TRUE, {0, 0, 10, 10}},
    {"first inverted: the second", Combine::Union, {10, 10, 0, 0}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
    {"both empty", Combine::Union, {0, 0, 0, 10}, {5, 5, 8, 5}, FALSE, Empty},
    {"negative coordinates", Combine::Union, {-20, -20, -5, -5}, {-10, -30, 0, -8}, TRUE, {-20, -30, 0, -5}},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name with a
// failure; without it the struct would appear as raw bytes.
void PrintTo(const CombineCase& test, std::ostream* out) { *out << test.name; }

class CombineTest : public ::testing::TestWithParam<CombineCase> { };

// Both functions have the same signature, so the test body can stay free of branches. destination
// may be the same RECT as a or b.
BOOL Combined(Combine call, RECT* destination, const RECT* a, const RECT* b)
{
    return call == Combine::Intersect ? IntersectRect(destination, a, b) : UnionRect(destination, a, b);
}

// Makes four calls per row: into a separate rectangle, over the first source, over the second, and
// with one rectangle in all three places. An implementation that writes part of the destination
// before it has read both sources can pass the first call and fail a later one.
TEST_P(CombineTest, ResultAndReturn)
{
    const CombineCase& test = GetParam();
    // No row expects 99, so a call that leaves the destination untouched is noticed even where
    // four zeros are expected.
    RECT separate{99, 99, 99, 99};
    EXPECT_EQ(Combined(test.call, &separate, &test.a, &test.b), test.returns);
    EXPECT_TRUE(Same(separate, test.result)) << Text(separate);

    RECT overA = test.a;
    const RECT b = test.b;
    EXPECT_EQ(Combined(test.call, &overA, &overA, &b), test.returns) << "written over the first";
    EXPECT_TRUE(Same(overA, test.result)) << "written over the first: " << Text(overA);

    const RECT a = test.a;
    RECT overB = test.b;
    EXPECT_EQ(Combined(test.call, &overB, &a, &overB), test.returns) << "written over the second";
    EXPECT_TRUE(Same(overB, test.result)) << "written over the second: " << Text(overB);

    // A rectangle combined with itself gives itself for both calls, unless it is empty. The
    // expectation comes from test.a alone and not from the row's returns: the Union row starting
    // with {10,10,0,0} returns TRUE with its second source, but FALSE and zeros here.
    RECT both = test.a;
    EXPECT_EQ(Combined(test.call, &both, &both, &both), IsRectEmpty(&test.a) ? FALSE : TRUE) << "with itself";
    EXPECT_TRUE(Same(both, IsRectEmpty(&test.a) ? Empty : test.a)) << "with itself: " << Text(both);
}

// A case's words as a test name.
std::string TestName(std::string words)
{
    // Parameterized test names may hold only letters, digits and underscores, so "first empty: the
    // second" becomes first_empty__the_second. The cast matters because isalnum is undefined for a
    // negative char other than EOF.
    for (char& c : words)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return words;
}

// Names must be unique within the suite. Words such as "overlapping" occur for both calls, and the
// prefix keeps them apart; within one call they must differ.
std::string CombineName(const ::testing::TestParamInfo<CombineCase>& info)
{
    return TestName(std::string(info.param.call == Combine::Intersect ? "Intersect_" : "Union_") + info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Rect, CombineTest, ::testing::ValuesIn(CombineCases), CombineName);

// ---- IsRectEmpty, PtInRect, EqualRect

struct PredicateCase {
    // Also becomes the test name, so it must stay unique after punctuation is replaced.
    const char* what;
    RECT rect;
    BOOL empty;
    POINT point;
    BOOL contains;
};

// Right and bottom are exclusive: {0,0,10,10} holds (9,9) but neither (10,5) nor (5,10). A
// rectangle that is empty or inverted holds no point, not even its own corner, as the all-zero row
// shows.
const PredicateCase PredicateCases[] = {
    {"top left corner is inside", {0, 0, 10, 10}, FALSE, {0, 0}, TRUE},
    {"last pixel is inside", {0, 0, 10, 10}, FALSE, {9, 9}, TRUE},
    {"right edge is outside", {0, 0, 10, 10}, FALSE, {10, 5}, FALSE},
    {"bottom edge is outside", {0, 0, 10, 10}, FALSE, {5, 10}, FALSE},
    {"left of it", {0, 0, 10, 10}, FALSE, {-1, 5}, FALSE},
    {"above it", {0, 0, 10, 10}, FALSE, {5, -1}, FALSE},
    {"negative rectangle", {-10, -10, -2, -2}, FALSE, {-10, -3}, TRUE},
    {"one pixel", {4, 4, 5, 5}, FALSE, {4, 4}, TRUE},
    {"no width", {3, 0, 3, 10}, TRUE, {3, 5}, FALSE},
    {"no height", {0, 3, 10, 3}, TRUE, {5, 3}, FALSE},
    {"inverted across", {10, 0, 0, 10}, TRUE, {5, 5}, FALSE},
    {"inverted down", {0, 10, 10, 0}, TRUE, {5, 5}, FALSE},
    {"all zero", {0, 0, 0, 0}, TRUE, {0, 0}, FALSE},
};

void PrintTo(const PredicateCase& test, std::ostream* out) { *out << test.what; }

class PredicateTest : public ::testing::TestWithParam<PredicateCase> { };

TEST_P(PredicateTest, EmptyAndContains)
{
    const PredicateCase& test = GetParam();
    EXPECT_EQ(IsRectEmpty(&test.rect), test.empty) << test.what;
    EXPECT_EQ(PtInRect(&test.rect, test.point), test.contains) << test.what;
    RECT copy = test.rect;
    EXPECT_TRUE(EqualRect(&copy, &test.rect)) << test.what;
    RECT moved = test.rect;
    // One coordinate off by one has to be enough to make the rectangles unequal.
    ++moved.right;
    EXPECT_FALSE(EqualRect(&moved, &test.rect)) << test.what;
}

INSTANTIATE_TEST_SUITE_P(Rect, PredicateTest, ::testing::ValuesIn(PredicateCases),
                         [](const ::testing::TestParamInfo<PredicateCase>& info) { return TestName(info.param.what); });

// Both rectangles are empty but lie in different places, so a comparison that took all empty
// rectangles for equal would fail here.
TEST(Rect, EqualRectComparesCoordinatesNotEmptiness)
{
    const RECT a{0, 0, 0, 0};
    const RECT b{5, 5, 5, 5};
    EXPECT_FALSE(EqualRect(&a, &b));
}

// ---- SetRect, SetRectEmpty, CopyRect, OffsetRect, InflateRect

enum class Change { Set, SetEmpty, Copy, Offset, Inflate };

struct ChangeCase {
    const char* name;
    Change call;
    // Set, SetEmpty and Copy must overwrite this completely; Offset and Inflate compute from it.
    RECT start;
    int a, b, c, d; // SetRect's four values, CopyRect's source, OffsetRect's and InflateRect's dx and dy
    RECT result;
};

// InflateRect subtracts dx and dy from left and top and adds them to right and bottom, so the
// width changes by twice dx. With dx -6 the width of 10 becomes 10 - 12 = -2, that is left 16 and
// right 14; the inverted result stays as computed, neither swapped nor zeroed.
const ChangeCase ChangeCases[] = {
    {"SetRect", Change::Set, {1, 2, 3, 4}, 10, 20, 30, 40, {10, 20, 30, 40}},
    {"SetRect keeps an inverted order", Change::Set, {}, 30, 40, 10, 20, {30, 40, 10, 20}},
    {"SetRectEmpty", Change::SetEmpty, {1, 2, 3, 4}, 0, 0, 0, 0, Empty},
    {"CopyRect", Change::Copy, {}, -1, -2, 3, 4, {-1, -2, 3, 4}},
    {"OffsetRect", Change::Offset, {0, 0, 10, 10}, 5, -3, 0, 0, {5, -3, 15, 7}},
    {"OffsetRect of an empty rectangle", Change::Offset, {4, 4, 4, 4}, 1, 1, 0, 0, {5, 5, 5, 5}},
    {"InflateRect grows", Change::Inflate, {10, 10, 20, 20}, 2, 3, 0, 0, {8, 7, 22, 23}},
    {"InflateRect shrinks", Change::Inflate, {10, 10, 20, 20}, -2, -3, 0, 0, {12, 13, 18, 17}},
    {"InflateRect past empty inverts", Change::Inflate, {10, 10, 20, 20}, -6, 0, 0, 0, {16, 10, 14, 20}},
};

void PrintTo(const ChangeCase& test, std::ostream* out) { *out << test.name; }

class ChangeTest : public ::testing::TestWithParam<ChangeCase> { };

TEST_P(ChangeTest, Result)
{
    const ChangeCase& test = GetParam();
    RECT rect = test.start;
    // Starts as FALSE, so a Change value without a case in the switch fails the check after it.
    BOOL result = FALSE;
    switch (test.call) {
    case Change::Set:
        result = SetRect(&rect, test.a, test.b, test.c, test.d);
        break;
    case Change::SetEmpty:
        result = SetRectEmpty(&rect);
        break;
    case Change::Copy: {
        const RECT source{test.a, test.b, test.c, test.d};
        result = CopyRect(&rect, &source);
        break;
    }
    case Change::Offset:
        result = OffsetRect(&rect, test.a, test.b);
        break;
    case Change::Inflate:
        result = InflateRect(&rect, test.a, test.b);
        break;
    }
    EXPECT_TRUE(result);
    EXPECT_TRUE(Same(rect, test.result)) << Text(rect);
}

INSTANTIATE_TEST_SUITE_P(Rect, ChangeTest, ::testing::ValuesIn(ChangeCases),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return TestName(info.param.name); });

// An implementation that cleared the destination before reading the source would lose the values
// here.
TEST(Rect, CopyRectOntoItself)
{
    RECT rect{1, 2, 3, 4};
    EXPECT_TRUE(CopyRect(&rect, &rect));
    EXPECT_TRUE(Same(rect, RECT{1, 2, 3, 4}));
}

// Null pointers are refused, and nothing is written.
TEST(Rect, NullPointers)
{
    // Serves as the valid pointer in the calls where only one argument is null; the last check
    // shows that none of them wrote to it.
    RECT rect{1, 2, 3, 4};
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(SetRectEmpty(nullptr));
    EXPECT_FALSE(CopyRect(nullptr, &rect));
    EXPECT_FALSE(CopyRect(&rect, nullptr));
    // Unlike the other calls here, this one answers TRUE for null: a missing rectangle counts as
    // empty.
    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(EqualRect(nullptr, &rect));
    EXPECT_FALSE(EqualRect(&rect, nullptr));
    EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));
    EXPECT_FALSE(IntersectRect(nullptr, &rect, &rect));
    EXPECT_FALSE(IntersectRect(&rect, nullptr, &rect));
    // Only the destination is tested as null, because a null source is valid for UnionRect.
    EXPECT_FALSE(UnionRect(nullptr, &rect, &rect));
    EXPECT_TRUE(Same(rect, RECT{1, 2, 3, 4}));
}

// UnionRect takes a missing source for an empty one.
TEST(Rect, UnionRectWithAMissingSource)
{
    const RECT source{1, 2, 3, 4};
    RECT result{};
    EXPECT_TRUE(UnionRect(&result, &source, nullptr));
    EXPECT_TRUE(Same(result, source));
    // Both calls expect the same values, so the result is cleared to keep the first from passing
    // for the second.
    result = RECT{};
    EXPECT_TRUE(UnionRect(&result, nullptr, &source));
    EXPECT_TRUE(Same(result, source));
    // Filled with nonzero values, so the check shows that two missing sources zero the destination
    // and do not just leave it alone.
    result = source;
    EXPECT_FALSE(UnionRect(&result, nullptr, nullptr));
    EXPECT_TRUE(Same(result, Empty));
}

} // namespace
