// The file manager's side of a freedesktop thumbnailer entry, for
// tests/install_test.sh: reads an installed entry, checks that it is one for
// object files and that its TryExec program is on the PATH, splits its Exec
// value into arguments by the rules of desktop entries, puts the input file,
// the output file and the size in place of %i (%u as a file: URI), %o and
// %s, runs the command without a shell, and reads back the PNG it wrote.
//
// thumbnailer_run ENTRY INPUT OUTPUT SIZE
//
// Prints what a file manager would show, "WIDTHxHEIGHT BACKGROUND FILL
// SHAPE", and exits 0 when the command ended with status 0, printed
// nothing on standard error and left a PNG that libpng reads; otherwise
// prints why and exits 1. BACKGROUND is "clear" when the four corner
// pixels are fully transparent, else "opaque"; FILL is "empty" when no
// pixel has any alpha, else "fill N": the box of the pixels that have some,
// in whole per cent of the picture in the direction it fills most; SHAPE is
// that box's, "tall" or "wide" (the first word of an upright tower's
// thumbnail is "tall").
#include "pngread.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void stop(const std::string& why)
{
    std::fprintf(stderr, "thumbnailer_run: %s\n", why.c_str());
    std::exit(1);
}

std::string readall(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The keys of the group [Thumbnailer Entry], their values with the escapes
// of a string value (\s \n \t \r \\) resolved.
std::map<std::string, std::string> entrykeys(const std::string& text)
{
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string group;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            group = line;
            continue;
        }
        const size_t eq = line.find('=');
        if (group != "[Thumbnailer Entry]" || eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq), raw = line.substr(eq + 1), value;
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        while (!raw.empty() && raw.front() == ' ')
            raw.erase(0, 1);
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const char e = raw[++i];
            value += e == 's' ? ' ' : e == 'n' ? '\n'
                                  : e == 't'   ? '\t'
                                  : e == 'r'   ? '\r'
                                               : e;
        }
        keys[key] = value;
    }
    return keys;
}

std::string fileuri(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || std::string("/-._~").find(static_cast<char>(ch)) != std::string::npos) {
            uri += static_cast<char>(ch);
        } else {
            uri += '%';
            uri += hex[ch >> 4];
            uri += hex[ch & 15];
        }
    }
    return uri;
}

// The Exec rules: arguments apart by spaces; a double-quoted argument may
// hold spaces, and within it a backslash takes the next of " ` $ \ as it
// is; a field code, unquoted, becomes its value within the one argument,
// %% a percent sign.
std::vector<std::string> execargs(const std::string& exec, const std::map<char, std::string>& fields)
{
    std::vector<std::string> args;
    std::string arg;
    bool inarg = false, quoted = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char ch = exec[i];
        if (quoted) {
            if (ch == '"') {
                quoted = false;
            } else if (ch == '\\' && i + 1 < exec.size() && std::string("\"`$\\").find(exec[i + 1]) != std::string::npos) {
                arg += exec[++i];
            } else {
                arg += ch;
            }
        } else if (ch == ' ') {
            if (inarg)
                args.push_back(arg);
            arg.clear();
            inarg = false;
        } else if (ch == '"') {
            quoted = inarg = true;
        } else if (ch == '%') {
            if (i + 1 == exec.size())
                stop("Exec ends in a lone %");
            const char code = exec[++i];
            if (code == '%') {
                arg += '%';
            } else {
                auto f = fields.find(code);
                if (f == fields.end())
                    stop(std::string("Exec holds the field code %") + code + ", which a thumbnailer does not take");
                arg += f->second;
            }
            inarg = true;
        } else {
            arg += ch;
            inarg = true;
        }
    }
    if (quoted)
        stop("Exec has an unclosed quote");
    if (inarg)
        args.push_back(arg);
    return args;
}

// Where TryExec's program is: itself when it names a path, else the first
// executable of that name along PATH.
bool onpath(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// The words after the size; `picture` holds 4 bytes a pixel.
std::string whatshows(const Decoded& picture)
{
    const int w = picture.width, h = picture.height;
    auto alpha = [&](int column, int row) { return picture.rgb[(static_cast<size_t>(row) * w + column) * 4 + 3]; };
    const bool clear = alpha(0, 0) == 0 && alpha(w - 1, 0) == 0 && alpha(0, h - 1) == 0 && alpha(w - 1, h - 1) == 0;
    int left = w, right = -1, top = h, bottom = -1;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            if (alpha(column, row) > 0) {
                left = std::min(left, column), right = std::max(right, column);
                top = std::min(top, row), bottom = std::max(bottom, row);
            }
    std::string words = clear ? "clear" : "opaque";
    if (right < 0)
        return words + " empty";
    const int across = right - left + 1, up = bottom - top + 1;
    const int fill = std::max(100 * across / w, 100 * up / h);
    return words + " fill " + std::to_string(fill) + (up > across ? " tall" : " wide");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        stop("usage: thumbnailer_run ENTRY INPUT OUTPUT SIZE");
    const std::string entry = readall(argv[1]), input = argv[2], output = argv[3], size = argv[4];
    if (entry.rfind("[Thumbnailer Entry]\n", 0) != 0)
        stop("the entry does not begin with [Thumbnailer Entry]");
    std::map<std::string, std::string> keys = entrykeys(entry);
    if (keys["MimeType"].find("model/obj;") == std::string::npos)
        stop("MimeType does not name model/obj: " + keys["MimeType"]);
    if (keys["TryExec"].empty() || !onpath(keys["TryExec"]))
        stop("TryExec " + keys["TryExec"] + " is not on the PATH");
    const std::vector<std::string> args =
        execargs(keys["Exec"], {{'i', input}, {'u', fileuri(input)}, {'o', output}, {'s', size}});
    if (args.empty())
        stop("Exec is empty");

    char errtemplate[] = "/tmp/thumbnailer_run.XXXXXX";
    const int err = mkstemp(errtemplate);
    if (err < 0)
        stop("no temporary file for standard error");
    unlink(errtemplate);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err, 2);
        std::vector<char*> argvec;
        for (const std::string& a : args)
            argvec.push_back(const_cast<char*>(a.c_str()));
        argvec.push_back(nullptr);
        execvp(argvec[0], argvec.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::string errors(4096, '\0');
    const ssize_t n = pread(err, errors.data(), errors.size(), 0);
    errors.resize(n > 0 ? static_cast<size_t>(n) : 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        stop("the command ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) +
             ": " + errors);
    if (!errors.empty())
        stop("the command wrote to standard error: " + errors);
    const Decoded picture = decodepngalpha(readall(output));
    if (!picture.ok)
        stop("libpng cannot read " + output);
    std::printf("%dx%d %s\n", picture.width, picture.height, whatshows(picture).c_str());
    return 0;
}
