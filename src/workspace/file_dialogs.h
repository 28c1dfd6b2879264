#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fenn::workspace {

// One file-type choice of a dialog: a label and extensions without dots.
struct FileFilter
{
    std::string label;
    std::vector<std::string> extensions;
    bool operator==(const FileFilter&) const = default;
};
using FileFilters = std::vector<FileFilter>;

// "Fenn Workspace" for "fenn": the filter of the dialogs that create, open or import into a
// workspace file.
inline FileFilters workspaceFileFilters()
{
    return {{"Fenn Workspace", {"fenn"}}};
}

// The platform's native open and save dialogs. They are asked from this layer up only: the store
// and publishing are given the paths chosen. The shell implements this with its dialogs, the
// command line with its arguments, tests with scripted answers. Nothing (std::nullopt) means
// cancelled.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // A path to write, with `suggestedName` filled in; asking before replacing an existing file
    // is the dialog's business.
    virtual std::optional<std::string> saveFile(const std::string& suggestedName,
                                                const FileFilters& filters) = 0;
    // One existing file (not a folder, not several).
    virtual std::optional<std::string> openFile(const FileFilters& filters) = 0;
};

} // namespace fenn::workspace
