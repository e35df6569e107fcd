// Numbers of object file fields, converted exactly as C's atof and atoi
// convert the field's text standing alone, but without copying it in the
// common case. A field is a byte range of a line; a NUL inside it ends the
// number, as it would end the C string.
#pragma once

namespace framepeek {

// atof of the text [first, last).
double fieldatof(const char* first, const char* last);

// atoi of the text [first, last); like glibc's atoi, a value out of the range
// of a long saturates and is then cut to an int, so large values wrap.
int fieldatoi(const char* first, const char* last);

// The quick conversions alone, for a number that starts at `p`, just after
// its field's separating space (p[-1] is read): the value and the end of
// the number's text, or nullptr where only the C library can decide. A
// number whose text ends at a space has taken its field whole.
const char* quickatof(const char* p, const char* last, double& value);
const char* quickatoi(const char* p, const char* last, int& value);

}  // namespace framepeek
