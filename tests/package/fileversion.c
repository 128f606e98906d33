// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
/* Prints what Windows reads from a file's version resource: the fixed file
 * version and the strings of its first translation, one "name=value" a line.
 * Built and run under Wine by windows.sh.
 *
 * usage: fileversion FILE
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: fileversion FILE\n");
        return 2;
    }
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
    if (size == 0) {
        printf("no version resource (error %lu)\n", (unsigned long)GetLastError());
        return 1;
    }
    void* data = malloc(size);
    if (!data || !GetFileVersionInfoA(argv[1], 0, size, data)) {
        printf("cannot read the version resource\n");
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    if (VerQueryValueA(data, "\\", (void**)&fixed, &length) && length >= sizeof *fixed)
        printf("FILEVERSION=%u.%u.%u.%u\n", (unsigned)HIWORD(fixed->dwFileVersionMS),
               (unsigned)LOWORD(fixed->dwFileVersionMS), (unsigned)HIWORD(fixed->dwFileVersionLS),
               (unsigned)LOWORD(fixed->dwFileVersionLS));
    WORD* translation = NULL;
    if (!VerQueryValueA(data, "\\VarFileInfo\\Translation", (void**)&translation, &length) || length < 4) {
        printf("no translation\n");
        return 1;
    }
    static const char* const names[] = {"ProductName",     "ProductVersion",   "FileVersion",
                                        "FileDescription", "OriginalFilename", "CompanyName"};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
        char path[80];
        char* value = NULL;
        snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1], names[i]);
        if (VerQueryValueA(data, path, (void**)&value, &length) && value)
            printf("%s=%s\n", names[i], value);
    }
    free(data);
    return 0;
}
