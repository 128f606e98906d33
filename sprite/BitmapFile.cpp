#include "sprite/BitmapFile.h"

bool LoadDibFromFile(const char*, BYTE** block)
{
    *block = nullptr;
    return false;
}
