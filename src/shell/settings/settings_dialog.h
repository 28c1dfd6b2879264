#pragma once

#include "editor/app_settings.h"
#include "publishing/formats/export_metadata.h"
#include "shell/dialogs/modal_overlay.h"
#include "store/word_targets.h"

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;

namespace fenn::shell {

class BackupsPane;
class SettingsStore;

// The settings dialog: Editor, General, Goals, Metadata, Backups and About panes beside a
// navigation column (from 768 px of window width). Every control changes the settings record (or
// the writing goals) at once and schedules its save. It closes on Escape or a click beside it
// (`dismissed`); it has no close button. The active pane is kept for the dialog's whole life.
class SettingsDialog : public ModalOverlay
{
    Q_OBJECT
public:
    enum class Pane { Editor, General, Goals, Metadata, Backups, About };

    SettingsDialog(QWidget* window, SettingsStore& settings);

    void setWorkspacePath(const QString& path);
    // The file the log is written to; the About pane shows no log file while it is empty.
    void setLogFilePath(const QString& path);
    void setCoreVersion(const QString& version);
    // The workspace-level export metadata shown in the Metadata pane.
    void setWorkspaceMetadata(const publishing::ExportMetadata& metadata);
    // The writing goals shown in the Goals pane; an empty field is no goal.
    void setGoals(const store::WritingGoals& goals);
    QLineEdit* dailyGoalField() const { return m_dailyGoal; }
    QLineEdit* sessionGoalField() const { return m_sessionGoal; }
    // The Backups pane, whose settings belong to the installation: the window wires it.
    BackupsPane* backupsPane() const { return m_backups; }

    Pane activePane() const { return m_pane; }
    void setActivePane(Pane pane);
    // The pane's identifier with a capital first letter, as the header shows it.
    static QString paneTitle(Pane pane);

    // The panel width for a window width: the width less 2 rem, at most 512 px from 640 px,
    // 700 px from 768 px, 800 px from 1024 px.
    static int panelWidth(int windowWidth);

signals:
    void dismissed();
    // A keystroke in a Metadata field: the record field ("author" ...) and its new text.
    void workspaceMetadataEdited(const std::string& field, const QString& text);
    // A keystroke in a Goals field: both goals as the fields now read.
    void goalsEdited(const fenn::store::WritingGoals& goals);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildEditorPane();
    QWidget* buildGeneralPane();
    QWidget* buildGoalsPane();
    QWidget* buildMetadataPane();
    QWidget* buildAboutPane();
    QPushButton* addToggle(QVBoxLayout* pane, const QString& name,
                           bool editor::AppSettings::*field);
    QLabel* addValueRow(QVBoxLayout* pane, const QString& name);
    QTextEdit* addPathBlock(QVBoxLayout* pane, const QString& name);
    static void showPath(QTextEdit* view, const QString& path);
    void showSettings();
    void change(const std::function<void(editor::AppSettings&)>& edit);

    SettingsStore& m_settings;
    Pane m_pane = Pane::Editor;
    QWidget* m_navigation;
    std::array<QPushButton*, 6> m_navEntries{};
    QLabel* m_header;
    QStackedWidget* m_panes;

    QPushButton* m_fontMinus = nullptr;
    QPushButton* m_fontPlus = nullptr;
    QLabel* m_fontValue = nullptr;
    QPushButton* m_indentMinus = nullptr;
    QPushButton* m_indentPlus = nullptr;
    QLabel* m_indentValue = nullptr;
    QPushButton* m_animatedCaret = nullptr;
    QPushButton* m_typewriter = nullptr;
    QPushButton* m_spellCheck = nullptr;
    QComboBox* m_spellLanguage = nullptr;
    std::vector<std::pair<int, QPushButton*>> m_intervals;
    QLineEdit* m_dailyGoal = nullptr;
    QLineEdit* m_sessionGoal = nullptr;
    std::array<QLineEdit*, 6> m_metadataFields{};
    BackupsPane* m_backups;

    QLabel* m_version = nullptr;
    QTextEdit* m_path = nullptr;
    QTextEdit* m_logPath = nullptr;
};

// The indent display: "Off" at 0, otherwise "2x" and, fainter, "(2em)" (rich text).
QString indentDisplay(double indent);
// The next indent one step of 0.5 up or down, kept within 0..5 and brought to one decimal place.
double steppedIndent(double indent, int direction);

} // namespace fenn::shell
