// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
/* Counts the pixels of a picture that match one of the colour conditions of
 * the end-to-end scripts, as ImageMagick's -fx would decide them, in a few
 * milliseconds instead of a second or more.
 *
 * usage: convert picture -depth 16 rgb:- | pixelcount <yellow|red|blue>
 *
 * The input is raw RGB, 16 bits a channel, most significant byte first: the
 * quantum ImageMagick Q16 holds. Each channel is scaled to 0..1 the way -fx
 * does it (the quantum times 1/65535, in double precision), so the
 * comparisons below give the same answer as the -fx expressions they repeat,
 * on every edge. Prints the count; fails on input that is not whole pixels.
 */
#include <stdio.h>
#include <string.h>

typedef int (*Condition)(double r, double g, double b);

/* Star yellow: (r>0.4 && g>0.3 && b<0.6*g) */
static int yellow(double r, double g, double b) { return r > 0.4 && g > 0.3 && b < 0.6 * g; }
/* A red star: (r>0.8 && g<0.2 && b<0.2) */
static int red(double r, double g, double b) { return r > 0.8 && g < 0.2 && b < 0.2; }
/* The test windows' blue, 0x305080: (b>0.4 && b>r+0.2 && g<0.45) */
static int blue(double r, double g, double b) { return b > 0.4 && b > r + 0.2 && g < 0.45; }

static const struct {
    const char* name;
    Condition condition;
} conditions[] = {{"yellow", yellow}, {"red", red}, {"blue", blue}};

int main(int argc, char** argv)
{
    Condition condition = NULL;
    for (size_t i = 0; argc == 2 && i < sizeof conditions / sizeof conditions[0]; i++)
        if (strcmp(argv[1], conditions[i].name) == 0)
            condition = conditions[i].condition;
    if (!condition) {
        fprintf(stderr, "usage: pixelcount <yellow|red|blue> < 16-bit rgb\n");
        return 2;
    }
    const double scale = 1.0 / 65535.0;
    static unsigned char buffer[6 * 8192];
    unsigned long long count = 0;
    size_t have = 0, got;
    while ((got = fread(buffer + have, 1, sizeof buffer - have, stdin)) > 0) {
        have += got;
        size_t whole = have - have % 6;
        for (size_t i = 0; i < whole; i += 6) {
            double r = scale * (double)(buffer[i] << 8 | buffer[i + 1]);
            double g = scale * (double)(buffer[i + 2] << 8 | buffer[i + 3]);
            double b = scale * (double)(buffer[i + 4] << 8 | buffer[i + 5]);
            count += (unsigned long long)condition(r, g, b);
        }
        memmove(buffer, buffer + whole, have - whole);
        have -= whole;
    }
    if (have != 0 || ferror(stdin)) {
        fprintf(stderr, "pixelcount: the input is not whole 16-bit RGB pixels\n");
        return 1;
    }
    printf("%llu\n", count);
    return 0;
}
