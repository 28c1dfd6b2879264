// "Import EPUB" below the window: its two dialogs, then the import of the files chosen.

#include "publishing/epub_fixture.h"
#include "shell/navigation/epub_import_action.h"
#include "store/store_fixture.h"
#include "store/workspace_file.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "workspace/file_dialogs.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fenn::shell {
namespace {

using namespace fenn::test;

class EpubImportActionTest : public store::StoreTestBase
{
protected:
    // A workspace open as the current one, as the window shows it before an import.
    void openPrevious()
    {
        ASSERT_TRUE(store::createWorkspace(store, previous, "Previous").has_value());
    }

    std::string previous = dir.path("previous.fenn");
    std::string target = dir.path("target.fenn");
};

TEST_F(EpubImportActionTest, ActionAsksForBothFilesAndAdoptsTheTarget)
{
    openPrevious();
    ScriptedDialogs dialogs;
    store::FileUtilities utilities(store);
    workspace::FileChooser files(dialogs, utilities);
    const std::string epubPath = dir.path("book.epub");
    writeFile(epubPath, kSeaBook);

    EXPECT_EQ(ok(importEpubWorkspace(store, files)), std::nullopt); // open dialog cancelled
    dialogs.answer(epubPath);
    dialogs.answer(std::nullopt);
    EXPECT_EQ(ok(importEpubWorkspace(store, files)), std::nullopt); // save dialog cancelled
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(store::getWorkspacePath(store), previous);

    dialogs.answer(epubPath);
    dialogs.answer(target);
    const auto imported = ok(importEpubWorkspace(store, files));
    ASSERT_TRUE(imported.has_value());
    EXPECT_EQ(imported->path, target);
    EXPECT_EQ(imported->tree.name, "Sea  Book");
    EXPECT_EQ(store::getWorkspacePath(store), target);

    const workspace::FileFilters epubFilter{{"Files", {"epub"}}};
    ASSERT_EQ(dialogs.requests().size(), 5u);
    EXPECT_EQ(dialogs.requests()[0].filters, epubFilter);
    EXPECT_EQ(dialogs.requests()[2].suggestedName, "Imported.fenn");
    EXPECT_EQ(dialogs.requests()[2].filters, workspace::workspaceFileFilters());

    // A failing import leaves the workspace that was open.
    writeFile(epubPath, zipOf({{"META-INF/container.xml", containerXml("gone.opf")}}));
    dialogs.answer(epubPath);
    dialogs.answer(dir.path("other.fenn"));
    EXPECT_EQ(importEpubWorkspace(store, files).error().message,
              "cannot read '" + epubPath + "': OPF file 'gone.opf' not found in EPUB");
    EXPECT_EQ(store::getWorkspacePath(store), target);
}

} // namespace
} // namespace fenn::shell
