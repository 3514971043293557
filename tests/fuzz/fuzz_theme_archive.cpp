// The theme archive reader on arbitrary bytes: an archive it takes holds at
// least one file, every path stays below the theme folder, no two differ
// only in letter case, and packed again under the folder's name it reads
// back as the same files.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "core/error.h"
#include "core/formats/zip_archive.h"
#include "core/files/theme_folder.h"
#include "core/theme/theme_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kae::theme;
    UnpackedTheme theme;
    try {
        theme = readThemeArchive(data, size, "fuzz.zip");
    } catch (const kae::FormatError&) {
        return 0;
    }
    if (theme.files.empty() || theme.folder.empty() || theme.folder == "." || theme.folder == "..") std::abort();
    std::set<std::string> folded;
    std::vector<kae::formats::ZipFile> again;
    for (const UnpackedFile& file : theme.files) {
        const std::string path = "/" + file.path + "/";
        if (file.path.empty() || path.find("/../") != std::string::npos || path.find("/./") != std::string::npos ||
            path.find("//") != std::string::npos || file.path.find('\\') != std::string::npos)
            std::abort();
        if (!folded.insert(toLowerAscii(file.path)).second) std::abort();
        again.push_back({theme.folder + "/" + file.path, file.bytes});
    }
    const std::string packed = kae::formats::encodeZip(again);
    UnpackedTheme back = readThemeArchive(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), "again.zip");
    if (back.folder != theme.folder || back.files.size() != theme.files.size()) std::abort();
    for (size_t i = 0; i < back.files.size(); ++i)
        if (back.files[i].path != theme.files[i].path || back.files[i].bytes != theme.files[i].bytes) std::abort();
    return 0;
}
