// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "AngleTable.h"

#include <array>

namespace ruvelin::art {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Eighth = StepsPerTurn / 8;

// Power series for |x| <= pi/4, summed in a fixed order.
double SeriesSine(double x)
{
    double term = x;
    double sum = x;
    const double square = x * x;
    for (int n = 1; n <= 12; ++n) {
        term = -term * square / (double(2 * n) * double(2 * n + 1));
        sum = sum + term;
    }
    return sum;
}

double SeriesCosine(double x)
{
    double term = 1.0;
    double sum = 1.0;
    const double square = x * x;
    for (int n = 1; n <= 12; ++n) {
        term = -term * square / (double(2 * n - 1) * double(2 * n));
        sum = sum + term;
    }
    return sum;
}

using Table = std::array<CosSin, StepsPerTurn>;

Table BuildTable()
{
    Table table{};
    const int quarter = StepsPerTurn / 4;
    const int half = StepsPerTurn / 2;
    // First eighth from the series; the rest of the turn by reflections,
    // each entry copied from an earlier one with its signs changed.
    for (int k = 0; k <= Eighth; ++k) {
        const double x = double(k) * Pi / double(half);
        table[k] = {SeriesCosine(x), SeriesSine(x)};
    }
    for (int k = Eighth + 1; k <= quarter; ++k)
        table[k] = {table[quarter - k].sine, table[quarter - k].cosine};
    for (int k = quarter + 1; k <= half; ++k)
        table[k] = {-table[half - k].cosine, table[half - k].sine};
    for (int k = half + 1; k < StepsPerTurn; ++k)
        table[k] = {table[StepsPerTurn - k].cosine, -table[StepsPerTurn - k].sine};
    return table;
}

} // namespace

CosSin AngleCosSin(int steps)
{
    static const Table table = BuildTable();
    int reduced = steps % StepsPerTurn;
    if (reduced < 0)
        reduced += StepsPerTurn;
    return table[reduced];
}

} // namespace ruvelin::art
