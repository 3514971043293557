/*
 * Compares names without regard to ASCII case and uses that to find and list files on a
 * case-sensitive file system. A stored name is split into parts, and resolveFile walks them from
 * the folder down, one directory level at a time; themeFilePath falls back to a plain join when
 * that walk finds nothing. File system errors are taken as "not there" through error codes, so a
 * missing or unreadable folder gives no match or an empty list.
 */
#include "core/theme/theme_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace kae::theme {

namespace {
// Bytes outside A to Z pass unchanged whatever the locale, so UTF-8 sequences stay intact, but
// accented letters differing in case do not match.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Leading, trailing and repeated separators give no empty parts: "\a//b" becomes "a", "b".
std::vector<std::string> splitName(std::string_view name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (isSeparator(c)) {
            if (!part.empty()) parts.push_back(std::move(part));
            // A moved-from string has an unspecified value, so it is emptied before the next part
            // is gathered.
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}
}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        unsigned char ca = static_cast<unsigned char>(lowerAscii(a[i]));
        unsigned char cb = static_cast<unsigned char>(lowerAscii(b[i]));
        if (ca != cb) return ca < cb;
    }
    // With a common beginning the shorter name comes first: "form1" before "form10". Digits are
    // compared as characters, so "form10" still precedes "form2".
    return a.size() < b.size();
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return toLowerAscii(text).find(toLowerAscii(part)) != std::string::npos;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool samePath(std::string_view a, std::string_view b) {
    auto canonical = [](std::string_view p) {
        std::string out;
        for (char c : p) out += isSeparator(c) ? '/' : lowerAscii(c);
        while (out.size() > 1 && out.back() == '/') out.pop_back();
        return out;
    };
    return canonical(a) == canonical(b);
}

// For example, "My#Theme\sub\..\" with working folder "/home" becomes "/home/My Theme/". An empty
// path gives the working folder, and the root stays a single "/".
std::string normaliseFolderPath(std::string_view path, std::string_view workingDir) {
    std::string text;
    for (char c : path) {
        if (c == '\0') break;  // the path ends at the first NUL
        text += c == '#' ? ' ' : (c == '\\' ? '/' : c);
    }
    fs::path p(text);
    if (p.is_relative()) p = fs::path(std::string(workingDir)) / p;
    std::string out = p.lexically_normal().generic_string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

std::optional<std::string> resolveFile(std::string_view folder, std::string_view storedName, bool allowOutside) {
    std::vector<std::string> parts = splitName(storedName);
    // An empty name, or one of separators alone, means no file.
    if (parts.empty()) return std::nullopt;
    bool absolute = !storedName.empty() && isSeparator(storedName.front());
    bool climbs = std::any_of(parts.begin(), parts.end(), [](const std::string& s) { return s == ".."; });
    if ((absolute || climbs) && !allowOutside) return std::nullopt;

    fs::path current = absolute ? fs::path("/") : fs::path(std::string(folder));
    std::error_code ec;
    for (const std::string& part : parts) {
        if (part == "." || part == "..") {
            // Dot parts are appended without a lookup and folded textually at the end, so "/t/"
            // with "../x.png" gives "/x.png" when that file exists.
            current /= part;
            continue;
        }
        fs::path exact = current / part;
        // Trying the exact spelling first lets it win over its case variants and saves a directory
        // scan.
        if (fs::exists(exact, ec)) {
            current = exact;
            continue;
        }
        std::optional<fs::path> found;
        // With several case variants and no exact match, the first in directory order is taken. If
        // `current` is a file or cannot be read, the loop does not run and the name is not found.
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            if (equalsIgnoringCase(it->path().filename().string(), part)) {
                found = it->path();
                break;
            }
        }
        if (!found) return std::nullopt;
        current = *found;
    }
    return current.lexically_normal().string();
}

std::string themeFilePath(std::string_view folder, std::string_view storedName) {
    if (auto found = resolveFile(folder, storedName)) return *found;
    std::string out(folder);
    // An empty folder gets no '/', which would turn a relative name into one at the root.
    if (!out.empty() && out.back() != '/') out += '/';
    for (char c : storedName) out += c == '\\' ? '/' : c;
    return out;
}

std::vector<std::string> listFiles(std::string_view folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(std::string(folder)), ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code keeps one entry of unknown type from ending the whole listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        if (lessIgnoringCase(a, b)) return true;
        if (lessIgnoringCase(b, a)) return false;
        return a < b;  // names equal without case: a fixed order all the same
    });
    return names;
}

std::vector<std::string> listFiles(std::string_view folder, std::string_view prefix, std::string_view suffix) {
    std::vector<std::string> names;
    // The length test stops prefix and suffix from sharing characters: "aba" does not match prefix
    // "ab" with suffix "ba".
    for (std::string& name : listFiles(folder))
        if (name.size() >= prefix.size() + suffix.size() && startsWithIgnoringCase(name, prefix) &&
            endsWithIgnoringCase(name, suffix))
            names.push_back(std::move(name));
    return names;
}

bool fileExists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(std::string(path)), ec);
}

}  // namespace kae::theme
