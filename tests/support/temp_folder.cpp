/*
 * Gives a test its own directory under the system's temporary path and deletes it with the object.
 * Files written through it land below that directory, and the free functions do the raw reading
 * and writing.
 */
#include "support/temp_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kae::test {

TempFolder::TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("kae-test-" + std::to_string(random()));
        // False means the name already exists, perhaps from a test running in parallel; another
        // number is then tried rather than sharing the folder.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
    auto file = path_ / name;
    // Lets `name` hold subfolders, such as "a/b.txt".
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, bytes);
    return file.string();
}

std::string TempFolder::read(const std::string& name) const { return readFile(path_ / name); }

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kae::test
