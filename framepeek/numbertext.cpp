#include "numbertext.h"

#include "bytekinds.h"

#include <climits>

namespace framepeek {

namespace {

// Where the reading of the text stands. The names say what was read last.
enum State : int {
    // atof
    realblanks,
    realsign,
    realzero,
    realwhole,
    realpoint,
    realfraction,
    realexponent,
    realexponentsign,
    realexponentdigits,
    hexprefix,
    hexpoint,
    hexwhole,
    hexfraction,
    hexexponent,
    hexexponentsign,
    hexexponentdigits,
    infletters,
    nanletters,
    nanafter,
    nansequence,
    // atoi
    integerblanks,
    integersign,
    integerdigits,
    // the -std corner
    cornerstart,
    cornerzeros,
    cornerdigits,
    // the number has ended; what it was is in `form`
    ended,
};

// What the text turned out to be, kept in the state once the number has
// ended: the state is then ended + form.
enum Form : int { nonumber,
                  decimal,
                  hexadecimal,
                  infinity,
                  notanumber,
                  whole };

// An exponent past this many stops growing: far beyond where every kept
// mantissa is infinite or zero, and far within int64_t with any scale a
// line can give.
constexpr int64_t exponentcap = int64_t{1} << 56;

// A decimal exponent beyond these gives infinity, or zero, whatever the at
// most keptdigits + 1 digits before it; so does a binary one beyond theirs.
constexpr int64_t decimalbound = 3000;
constexpr int64_t binarybound = 5000;

int hexvalue(char c)
{
    if (decimaldigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isnanchar(char c)
{
    return decimaldigit(c) || (lower(c) >= 'a' && lower(c) <= 'z') || c == '_';
}

void endas(NumberText& n, Form f)
{
    n.state = static_cast<int>(ended) + static_cast<int>(f);
}

// One more mantissa digit; `shift` is what a digit after the point takes
// off the scale (1 for decimal, 4 bits for hexadecimal), `kept` how many
// significant digits are kept.
void adddigit(NumberText& n, char c, bool fraction, int shift, size_t kept)
{
    if (n.digits.empty() && c == '0') {
        n.scale -= fraction ? shift : 0;
        return;
    }
    if (n.digits.size() < kept) {
        n.digits += c;
        n.scale -= fraction ? shift : 0;
        return;
    }
    n.sticky |= c != '0';
    n.scale += fraction ? 0 : shift;
}

void addexponent(NumberText& n, char c)
{
    if (n.exponent < exponentcap)
        n.exponent = n.exponent * 10 + (c - '0');
}

// The n-char sequence as strtoull reads it in base 0: "0x" and a hex digit
// give base 16, a leading 0 base 8, else base 10; the value saturates.
void addpayload(NumberText& n, char c)
{
    int at = n.payloadchars++;
    if (at == 0) {
        n.payloadbase = c == '0' ? 8 : 10;
    } else if (at == 1 && n.payloadbase == 8 && lower(c) == 'x') {
        n.payloadbase = 16;
        n.payloadwhole = false;  // until a hex digit follows
        return;
    }
    int d = hexvalue(c);
    if (d < 0 || d >= n.payloadbase) {
        n.payloadwhole = false;
        n.payloadbase = 0;  // nothing after this can make it whole
        return;
    }
    if (n.payloadbase == 16 && at == 2)
        n.payloadwhole = true;
    uint64_t base = static_cast<uint64_t>(n.payloadbase);
    n.payload = n.payload > (UINT64_MAX - static_cast<uint64_t>(d)) / base ? UINT64_MAX
                                                                           : n.payload * base + static_cast<uint64_t>(d);
}

// Matches the letters of `word` (lower case) after its first; ends the
// number as `form` once all are there, as no number when one is missing.
bool matchletters(NumberText& n, char c, const char* word, Form form, State after)
{
    if (lower(c) != word[n.matched]) {
        endas(n, nonumber);
        return false;
    }
    if (word[++n.matched] == '\0') {
        if (after == ended)
            endas(n, form);
        else
            n.state = after;
    }
    return true;
}

// Whether the exponent "e" or "p" just read is followed by its digits: the
// sign is taken only with a digit after it.
bool exponentsign(NumberText& n, char c, State signstate, State digitstate)
{
    if (c == '+' || c == '-') {
        n.exponentnegative = c == '-';
        n.state = signstate;
        return true;
    }
    if (decimaldigit(c)) {
        addexponent(n, c);
        n.state = digitstate;
        return true;
    }
    return false;
}

// The next byte of an atof text: true when it belongs to the number.
bool realbyte(NumberText& n, char c)
{
    switch (n.state) {
    case realblanks:
        if (leadingspace(c))
            return true;
        n.state = realsign;
        if (c == '+' || c == '-') {
            n.negative = c == '-';
            return true;
        }
        return realbyte(n, c);
    case realsign:
        if (c == '0') {
            n.state = realzero;
            return true;
        }
        if (decimaldigit(c)) {
            adddigit(n, c, false, 1, keptdigits);
            n.state = realwhole;
            return true;
        }
        if (c == '.') {
            n.state = realpoint;
            return true;
        }
        if (lower(c) == 'i' || lower(c) == 'n') {
            n.matched = 1;
            n.state = lower(c) == 'i' ? infletters : nanletters;
            return true;
        }
        endas(n, nonumber);
        return false;
    case realzero:
        if (lower(c) == 'x') {
            n.state = hexprefix;
            return true;
        }
        n.state = realwhole;
        return realbyte(n, c);
    case realwhole:
        if (decimaldigit(c)) {
            adddigit(n, c, false, 1, keptdigits);
            return true;
        }
        if (c == '.') {
            n.state = realfraction;
            return true;
        }
        if (lower(c) == 'e') {
            n.state = realexponent;
            return true;
        }
        endas(n, decimal);
        return false;
    case realpoint:
        if (decimaldigit(c)) {
            adddigit(n, c, true, 1, keptdigits);
            n.state = realfraction;
            return true;
        }
        endas(n, nonumber);
        return false;
    case realfraction:
        if (decimaldigit(c)) {
            adddigit(n, c, true, 1, keptdigits);
            return true;
        }
        if (lower(c) == 'e') {
            n.state = realexponent;
            return true;
        }
        endas(n, decimal);
        return false;
    case realexponent:
        if (exponentsign(n, c, realexponentsign, realexponentdigits))
            return true;
        endas(n, decimal);
        return false;
    case realexponentsign:
    case hexexponentsign:
        if (decimaldigit(c)) {
            addexponent(n, c);
            n.state = n.state == realexponentsign ? realexponentdigits : hexexponentdigits;
            return true;
        }
        n.exponentnegative = false;
        endas(n, n.state == realexponentsign ? decimal : hexadecimal);
        return false;
    case realexponentdigits:
    case hexexponentdigits:
        if (decimaldigit(c)) {
            addexponent(n, c);
            return true;
        }
        endas(n, n.state == realexponentdigits ? decimal : hexadecimal);
        return false;
    case hexprefix:
    case hexpoint:
        // "0x" and "0x." need a hex digit after them; without one the
        // number is the "0" alone.
        if (hexvalue(c) >= 0) {
            adddigit(n, c, n.state == hexpoint, 4, kepthexdigits);
            n.state = n.state == hexpoint ? hexfraction : hexwhole;
            return true;
        }
        if (c == '.' && n.state == hexprefix) {
            n.state = hexpoint;
            return true;
        }
        endas(n, decimal);
        return false;
    case hexwhole:
    case hexfraction:
        if (hexvalue(c) >= 0) {
            adddigit(n, c, n.state == hexfraction, 4, kepthexdigits);
            return true;
        }
        if (c == '.' && n.state == hexwhole) {
            n.state = hexfraction;
            return true;
        }
        if (lower(c) == 'p') {
            n.state = hexexponent;
            return true;
        }
        endas(n, hexadecimal);
        return false;
    case hexexponent:
        if (exponentsign(n, c, hexexponentsign, hexexponentdigits))
            return true;
        endas(n, hexadecimal);
        return false;
    case infletters:
        return matchletters(n, c, "inf", infinity, ended);
    case nanletters:
        return matchletters(n, c, "nan", notanumber, nanafter);
    case nanafter:
        if (c == '(') {
            n.state = nansequence;
            return true;
        }
        endas(n, notanumber);
        return false;
    case nansequence:
        if (isnanchar(c)) {
            addpayload(n, c);
            return true;
        }
        n.payloadused = c == ')';
        endas(n, notanumber);
        return n.payloadused;
    default:
        return false;
    }
}

bool integerbyte(NumberText& n, char c)
{
    switch (n.state) {
    case integerblanks:
        if (leadingspace(c))
            return true;
        n.state = integersign;
        if (c == '+' || c == '-') {
            n.negative = c == '-';
            return true;
        }
        return integerbyte(n, c);
    case integersign:
        if (!decimaldigit(c)) {
            endas(n, nonumber);
            return false;
        }
        n.state = integerdigits;
        return integerbyte(n, c);
    case integerdigits:
        if (!decimaldigit(c)) {
            endas(n, whole);
            return false;
        }
        // Twenty significant digits are past any long: one more changes nothing.
        if (!(n.digits.empty() && c == '0') && n.digits.size() < 20)
            n.digits += c;
        return true;
    default:
        return false;
    }
}

bool cornerbyte(NumberText& n, char c)
{
    switch (n.state) {
    case cornerstart:
        n.state = cornerzeros;
        if (c == '+' || c == '-') {
            n.negative = c == '-';
            return true;
        }
        return cornerbyte(n, c);
    case cornerzeros:
        if (c == '0')
            return true;
        n.state = cornerdigits;
        return cornerbyte(n, c);
    case cornerdigits:
        if (!decimaldigit(c)) {
            endas(n, whole);
            return false;
        }
        // Eleven digits are too many for a corner already.
        if (n.digits.size() < 11)
            n.digits += c;
        return true;
    default:
        return false;
    }
}

bool numberbyte(NumberText& n, char c)
{
    switch (n.kind) {
    case NumberKind::real:
        return realbyte(n, c);
    case NumberKind::integer:
        return integerbyte(n, c);
    case NumberKind::corner:
        return cornerbyte(n, c);
    }
    return false;
}

Form formof(const NumberText& n)
{
    if (n.state >= ended)
        return static_cast<Form>(n.state - static_cast<int>(ended));
    // Cut off by the end of its text: what was read so far.
    switch (n.state) {
    case realblanks:
    case realsign:
    case realpoint:
    case integerblanks:
    case integersign:
        return nonumber;
    case infletters:
    case nanletters:
        return nonumber;
    case nanafter:
    case nansequence:
        return notanumber;
    case hexprefix:
    case hexpoint:
        return decimal;
    case hexwhole:
    case hexfraction:
    case hexexponent:
    case hexexponentsign:
    case hexexponentdigits:
        return hexadecimal;
    case integerdigits:
    case cornerstart:
    case cornerzeros:
    case cornerdigits:
        return whole;
    default:
        return decimal;
    }
}

// The exponent as read: a sign with no digit after it was no exponent.
int64_t exponentof(const NumberText& n)
{
    bool signonly = n.state == realexponentsign || n.state == hexexponentsign;
    if (signonly)
        return 0;
    return n.exponentnegative ? -n.exponent : n.exponent;
}

int64_t clamp(int64_t v, int64_t bound)
{
    return v < -bound ? -bound : v > bound ? bound
                                           : v;
}

void mantissa(const NumberText& n, std::string& out, const char* prefix, char mark, int shift, int64_t bound)
{
    if (n.digits.empty()) {
        out += n.negative ? "-0" : "0";
        return;
    }
    if (n.negative)
        out += '-';
    out += prefix;
    out += n.digits;
    int64_t scale = n.scale;
    if (n.sticky) {
        out += '1';
        scale -= shift;
    }
    out += mark;
    out += std::to_string(clamp(scale + exponentof(n), bound));
}

void realtext(const NumberText& n, std::string& out)
{
    switch (formof(n)) {
    case nonumber:
        out += '0';
        break;
    case decimal:
        mantissa(n, out, "", 'e', 1, decimalbound);
        break;
    case hexadecimal:
        mantissa(n, out, "0x", 'p', 4, binarybound);
        break;
    case infinity:
        out += n.negative ? "-inf" : "inf";
        break;
    case notanumber:
        out += n.negative ? "-nan" : "nan";
        if (n.payloadused && n.payloadwhole) {
            out += '(';
            out += std::to_string(n.payload);
            out += ')';
        }
        break;
    case whole:
        break;
    }
}

void integertext(const NumberText& n, std::string& out)
{
    if (n.digits.empty()) {
        out += '0';
        return;
    }
    if (n.negative)
        out += '-';
    out += n.digits.size() > 19 ? "99999999999999999999" : n.digits;
}

void cornertext(const NumberText& n, std::string& out)
{
    uint64_t value = 0;
    for (char c : n.digits)
        value = value * 10 + static_cast<uint64_t>(c - '0');
    if (n.digits.empty() || n.digits.size() > 10 || value > INT_MAX) {
        out += '0';
        return;
    }
    if (n.negative)
        out += '-';
    out += n.digits;
}

}  // namespace

void startnumber(NumberText& n, NumberKind kind)
{
    n = NumberText();
    n.kind = kind;
    n.state = kind == NumberKind::real ? realblanks : kind == NumberKind::integer ? integerblanks
                                                                                  : cornerstart;
}

size_t morenumber(NumberText& n, const char* data, size_t len)
{
    for (size_t i = 0; i < len; ++i)
        if (n.state >= ended || !numberbyte(n, data[i]))
            return i;
    return len;
}

void endnumber(const NumberText& n, std::string& out)
{
    switch (n.kind) {
    case NumberKind::real:
        realtext(n, out);
        break;
    case NumberKind::integer:
        integertext(n, out);
        break;
    case NumberKind::corner:
        cornertext(n, out);
        break;
    }
}

}  // namespace framepeek
