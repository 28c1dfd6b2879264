/*
 * Gives tests a scratch folder and byte-exact file access; binary streams keep line endings
 * untranslated on every platform.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <sstream>

namespace fenn::test {

TempDir::TempDir() = default;

std::string TempDir::path(const std::string& name) const
{
    return m_dir.filePath(QString::fromStdString(name)).toStdString();
}

std::string TempDir::root() const { return m_dir.path().toStdString(); }

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // Replaces earlier content; the parent folder must already exist, since ofstream creates only
    // the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace fenn::test
