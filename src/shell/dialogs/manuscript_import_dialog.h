#pragma once

#include "manuscript_preview.h"
#include "modal_overlay.h"
#include "store/workspace_tree.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace fenn::shell {

// The preview of a manuscript import, before anything is written: the book's name (editable),
// the series it goes into (the selected one, any other, or a new series named after the book),
// the chapter rule, and the chapters that rule makes with their words. A change of rule asks for
// its preview (previewRequested), which the window works out off its thread and hands back
// (showPreview); meanwhile the list says it is splitting. "Import" passes the choice on;
// "Cancel", Escape and a click beside the panel cancel.
class ManuscriptImportDialog : public ModalOverlay
{
    Q_OBJECT
public:
    ManuscriptImportDialog(QWidget* window, const ManuscriptImportRequest& request,
                           const store::WorkspaceTree& tree,
                           std::function<void(const ManuscriptImportChoice&)> onConfirm,
                           std::function<void()> onCancel);

    QLineEdit* nameField() const { return m_name; }
    QComboBox* seriesChoice() const { return m_series; }
    QComboBox* ruleChoice() const { return m_rule; }
    QTreeWidget* chapterList() const { return m_chapters; }
    QLabel* summary() const { return m_summary; }
    // What is left out or could not be read (previewNotes); hidden when there is nothing.
    QLabel* notes() const { return m_notes; }
    QPushButton* importButton() const { return m_import; }

    // Shows the preview of `preview.rule`, while that is the rule chosen.
    void showPreview(const RulePreview& preview);

signals:
    void previewRequested(publishing::ChapterRule rule);

private:
    void ruleChanged();
    void confirm();

    std::function<void(const ManuscriptImportChoice&)> m_onConfirm;
    QLineEdit* m_name;
    QComboBox* m_series;
    QComboBox* m_rule;
    QLabel* m_summary;
    QLabel* m_notes;
    QTreeWidget* m_chapters;
    QPushButton* m_import = nullptr;
};

} // namespace fenn::shell
