// Storing the star count, the program's one setting.
#pragma once

// Writes StarCount as decimal text to key EVENT_FREQ of the profile section
// named by string 1007, in CONTROL.INI.
void WriteStarCount();
