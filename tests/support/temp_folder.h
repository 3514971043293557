#pragma once
// A temporary folder for one test, removed afterwards, with helpers to write
// theme files into it.

#include <filesystem>
#include <string>
#include <string_view>

namespace kae::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the editor holds it: ending in '/'.
    std::string folder() const { return path_.string() + "/"; }
    // Writes a file (bytes as given) and returns its path.
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// A whole file as bytes, and a file written with exactly these bytes.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kae::test
