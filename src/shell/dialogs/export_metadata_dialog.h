#pragma once

#include "modal_overlay.h"
#include "publishing/formats/export_metadata.h"

#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace fenn::shell {

// The export metadata overrides of one series or book: the six bibliographic fields, then the
// manuscript's submission settings (paper, font, running header and word count, and scene-break
// mark as choices, the contact block as lines of text). Empty inputs show the workspace value as
// placeholder ("Jane Doe (workspace)"), a choice set nowhere its default ("A4 (default)"); every
// edit or Reset is stored 500 ms later under the key of the scope it was made in, also when the
// dialog was closed or opened for another item meanwhile. A book's dialog also holds its word
// target, told as typed (wordTargetEdited). It closes by its close button, Escape or a click
// beside it (`dismissed`).
class ExportMetadataDialog : public ModalOverlay
{
    Q_OBJECT
public:
    using Load = std::function<publishing::ExportMetadata(const std::string& key)>;
    using Save =
        std::function<void(const std::string& key, const publishing::ExportMetadata& record)>;

    ExportMetadataDialog(QWidget* window, Load load, Save save);

    // Shows the dialog for a scope: "Series: name" or "Book: name", its metadata key, and the
    // workspace-level record the empty fields inherit from.
    // `wordTarget` is given for a book (0: none) and shows its field.
    void openFor(const QString& scopeLabel, const std::string& scopeKey,
                 const publishing::ExportMetadata& inherited,
                 std::optional<std::int64_t> wordTarget = std::nullopt);
    const publishing::ExportMetadata& record() const { return m_record; }
    // The input of the field at `index` of the record's fields (kExportMetadataFields): a
    // QLineEdit, a QComboBox for a choice or a QPlainTextEdit for the contact block; and its
    // Reset button.
    QWidget* input(std::size_t index) const { return m_inputs[index]; }
    QLineEdit* field(std::size_t index) const;
    QPushButton* resetButton(std::size_t index) const { return m_resets[index]; }
    QLineEdit* targetField() const { return m_target; }
    // Writes a pending save now (before another workspace opens, on closing).
    void flushPendingSave();

signals:
    void dismissed();
    // The book's word target as typed; 0 when the field is empty.
    void wordTargetEdited(std::int64_t words);

private:
    // The field's input, wired to `edited`.
    QWidget* createInput(std::size_t index);
    void edited(std::size_t index, const std::optional<std::string>& value);
    void showRecord();

    Load m_load;
    Save m_save;
    std::string m_scopeKey;
    publishing::ExportMetadata m_record;
    publishing::ExportMetadata m_inherited;
    // The save waiting on the timer: the scope it belongs to and its record then.
    std::string m_pendingKey;
    publishing::ExportMetadata m_pendingRecord;
    QTimer m_saveTimer;
    QLabel* m_title;
    QLabel* m_loading;
    QWidget* m_body;
    QScrollArea* m_scroll;
    std::array<QWidget*, publishing::kExportMetadataFields.size()> m_inputs{};
    std::array<QPushButton*, publishing::kExportMetadataFields.size()> m_resets{};
    QWidget* m_targetBlock;
    QLineEdit* m_target;
};

} // namespace fenn::shell
