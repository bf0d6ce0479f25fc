#include "platform/db/CopyRows.h"

#include <cstring>

namespace {

int octal(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

int hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One backslash escape of COPY's text format at `p` (just past the
// backslash), written at `out`; where the text goes on.
const char* escape(const char* p, const char* end, char*& out)
{
    if (p >= end)
        return p;
    const char c = *p++;
    switch (c) {
    case 'b': *out++ = '\b'; break;
    case 'f': *out++ = '\f'; break;
    case 'n': *out++ = '\n'; break;
    case 'r': *out++ = '\r'; break;
    case 't': *out++ = '\t'; break;
    case 'v': *out++ = '\v'; break;
    case 'x': {
        int v = 0;
        int n = 0;
        for (; n < 2 && p < end && hex(*p) >= 0; ++n)
            v = v * 16 + hex(*p++);
        *out++ = n == 0 ? 'x' : char(v);
        break;
    }
    default:
        if (octal(c) >= 0) {
            int v = octal(c);
            for (int n = 1; n < 3 && p < end && octal(*p) >= 0; ++n)
                v = v * 8 + octal(*p++);
            *out++ = char(v);
        } else {
            *out++ = c;
        }
    }
    return p;
}

// Below the heap's own threshold for mapping memory apart.
constexpr size_t kBlock = 64 * 1024;

}  // namespace

char* TCopiedRows::Room(size_t bytes)
{
    if (bytes > left_) {
        const size_t size = bytes > kBlock ? bytes : kBlock;
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        free_ = blocks_.back().get();
        left_ = size;
    }
    return free_;
}

bool TCopiedRows::AddLine(const char* line, int size)
{
    const char* end = line + size;
    if (end > line && end[-1] == '\n')
        --end;
    // The offsets, then the values: never longer than their text, each
    // with a NUL.
    const size_t head = (size_t(columns_) + 1) * sizeof(uint32_t);
    const size_t most = head + size_t(end - line) + size_t(columns_);
    char* base = Room(most);
    auto* offsets = reinterpret_cast<uint32_t*>(base);
    char* out = base + head;
    const char* p = line;
    offsets[0] = uint32_t(head);
    // One pass over the line: tabs end values (tabs inside values come
    // escaped), escapes are undone as they come.
    for (int c = 0; c < columns_; ++c) {
        if (c > 0) {
            if (p >= end || *p != '\t')
                return false;
            ++p;
        }
        if (end - p >= 2 && p[0] == '\\' && p[1] == 'N' && (end - p == 2 || p[2] == '\t')) {
            p += 2;
        } else {
            while (p < end) {
                const char ch = *p;
                if (ch == '\t')
                    break;
                if (ch == '\\') {
                    p = escape(p + 1, end, out);
                    continue;
                }
                *out++ = ch;
                ++p;
            }
            *out++ = '\0';
        }
        offsets[c + 1] = uint32_t(out - base);
    }
    if (p != end)
        return false;
    // The next row starts aligned for its offsets.
    const size_t used = (size_t(out - base) + 3) & ~size_t(3);
    free_ += used;
    left_ -= used < left_ ? used : left_;
    rows_.push_back(base);
    return true;
}
