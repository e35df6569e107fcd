// Numbers of object file fields, converted exactly as C's atof and atoi
// convert the field's text standing alone, but without copying it in the
// common case. A field is a byte range of a line; a NUL inside it ends the
// number, as it would end the C string.
#pragma once

// atof of the text [first, last).
double fieldatof(const char* first, const char* last);

// atoi of the text [first, last); like glibc's atoi, a value out of the range
// of a long saturates and is then cut to an int, so large values wrap.
int fieldatoi(const char* first, const char* last);
