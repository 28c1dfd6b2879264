#pragma once

#include <QTemporaryDir>

#include <string>

namespace fenn::test {

// A folder that lives for one test; paths inside it as UTF-8 text.
class TempDir
{
public:
    TempDir();
    std::string path(const std::string& name) const;
    std::string root() const;

private:
    QTemporaryDir m_dir;
};

// Reads a whole file as bytes (empty when missing).
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

} // namespace fenn::test
