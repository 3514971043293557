// kae-theme find THEME EXPR [--json]: what a query of the editor's filter
// finds, one key a line as FILE<TAB>SECTION<TAB>KEY<TAB>VALUE; exit 0 when
// something is found, 1 when nothing is, 2 for a bad expression.

#include <cstdio>
#include <filesystem>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "output.h"
#include "core/error.h"
#include "core/text/charset.h"
#include "core/i18n/language.h"
#include "core/files/theme_folder.h"
#include "core/theme/theme_index.h"
#include "core/theme/theme_query.h"

namespace kae::tool {

namespace {

// A field before the last holds no tab or line break: they would split the
// line. The value is the rest of the line and keeps its bytes.
std::string field(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

// Theme texts are in the code page of the editor's interface language.
int themeCodePage() {
    try {
        return i18n::codePageForLanguage(i18n::languageName(readLanguageSetting()));
    } catch (const UserError&) {
        return i18n::codePageForLanguage(i18n::languageName(""));
    }
}

}  // namespace

int runFind(const Args& given) {
    const ParsedArgs parsed(given, {{"--json", false}});
    const Args& args = parsed.operands();
    const bool json = parsed.has("--json");
    if (args.size() != 2) throw UsageError("");
    theme::Query query;
    try {
        query = theme::parseQuery(args[1]);
    } catch (const UserError& e) {
        std::fprintf(stderr, "kae-theme find: %s\n", e.what());
        return 2;
    }
    if (query.empty()) {
        std::fprintf(stderr, "kae-theme find: the expression is empty\n");
        return 2;
    }
    std::string themePath = theme::normaliseFolderPath(args[0], std::filesystem::current_path().string());
    if (!std::filesystem::is_directory(themePath)) {
        std::fprintf(stderr, "kae-theme find: '%s' is not a folder\n", args[0].c_str());
        return 2;
    }

    const theme::ThemeIndex index = theme::indexTheme(themePath);
    const std::vector<theme::QueryRow> rows = theme::runQuery(query, index, themeCodePage());
    std::string out = json ? "[" : "";
    for (size_t i = 0; i < rows.size(); ++i) {
        const theme::IndexedFile& file = index.files[rows[i].file];
        const theme::IndexedSection& section = file.sections[rows[i].section];
        std::string_view key, value;
        if (rows[i].key >= 0) {
            const theme::IndexedKey& k = file.keys[section.firstKey + uint32_t(rows[i].key)];
            key = file.keyName(k);
            value = file.value(k);
        }
        if (json) {
            out += i ? ",\n " : "\n ";
            out += "{\"file\": " + jsonString(file.name) + ", \"section\": " + jsonString(file.sectionName(section)) +
                   ", \"key\": " + jsonString(key) + ", \"value\": " + jsonString(value) + "}";
        } else {
            out += field(file.name) + '\t' + field(file.sectionName(section)) + '\t' + field(key) + '\t';
            out += value;
            out += '\n';
        }
    }
    if (json) out += rows.empty() ? "]\n" : "\n]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return rows.empty() ? 1 : 0;
}

}  // namespace kae::tool
