/*
 * Reads files under a size cap and checks or escapes text as UTF-8. readCapped returns a problem
 * as a phrase for the caller's message, and an empty phrase means success. The text functions
 * share sequenceAt, so what damagedLine rejects is judged by the same rules that escapedLine uses
 * to show it.
 */
#include "builder/SourceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tally::build {

namespace {

// Rounds up, so a file one byte over a 16 MB cap is shown as 17 MB and not as 16.
std::string megabytes(std::uintmax_t bytes) {
    return std::to_string((bytes + kMiB - 1) / kMiB) + " MB";
}

// The length of the UTF-8 sequence at `s[i]`, or 0 when it is broken
// (overlong forms, surrogates and values past U+10FFFF included).
size_t sequenceAt(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return b == 0 ? 0 : 1;
    size_t n = 0;
    unsigned cp = 0, min = 0;
    if ((b & 0xE0) == 0xC0)
        n = 2, cp = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0)
        n = 3, cp = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0)
        n = 4, cp = b & 0x07, min = 0x10000;
    else
        return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest value for the length catches overlong forms: C0 AF decodes to 0x2F, below the
    // 0x80 that two bytes must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string readCapped(const std::filesystem::path& file, const FileCap& cap, std::string& out) {
    out.clear();
    // O_NONBLOCK: opening a pipe with no writer must not hang the build.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? "does not exist" : "cannot be read";
    struct stat st {};
    std::string problem;
    // Asks the open descriptor, not the path, so the checks apply to the very file that is read.
    if (::fstat(fd, &st) != 0) {
        problem = "cannot be read";
    } else if (!S_ISREG(st.st_mode)) {
        problem = "is not a regular file (a folder, device or pipe)";
    } else if (static_cast<std::uintmax_t>(st.st_size) > cap.bytes) {
        problem = "is " + megabytes(static_cast<std::uintmax_t>(st.st_size)) + ", more than the " +
                  megabytes(cap.bytes) + " " + cap.what + " may have";
    } else {
        // The size has passed the cap by now, which bounds this allocation.
        out.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        // One read may return fewer bytes than asked for, so it is repeated until the buffer is
        // full.
        while (got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) problem = "cannot be read";
            if (n <= 0) break;  // a file that shrank while read is taken as it stands
            got += static_cast<size_t>(n);
        }
        out.resize(got);
    }
    ::close(fd);
    if (!problem.empty()) out.clear();
    return problem;
}

std::string escapedLine(std::string_view line) {
    std::string out;
    for (size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        const size_t n = sequenceAt(line, i);
        if (n == 0 || b < 0x20 || b == 0x7F) {
            if (b == '\t') {
                out += ' ';
            } else {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", b);
                out += buf;
            }
            // Moves on by one byte only, so a good character right after a broken byte is still
            // shown: E4 41 becomes \xE4A.
            ++i;
            continue;
        }
        out.append(line.substr(i, n));
        i += n;
    }
    return out;
}

bool cleanUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string damagedLine(std::string_view line) {
    if (cleanUtf8(line)) return "";
    // When a line has both faults, the NUL byte is the one named.
    const bool nul = line.find('\0') != std::string_view::npos;
    return std::string(nul ? "a NUL byte" : "bytes that are not UTF-8") +
           " in the line: " + escapedLine(line);
}

}  // namespace tally::build
