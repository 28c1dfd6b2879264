#include "editor/chapter_editor.h"

#include "editor/editing_commands.h"
#include "editor/editor_decorations.h"
#include "editor/editor_menus.h"
#include "editor/format_report.h"
#include "editor/outside_undo_history.h"
#include "editor/spell_dictionary.h"
#include "editor/surface_highlighter.h"
#include "editor/surface_style.h"
#include "editor/text_properties.h"

#include <QContextMenuEvent>
#include <QLocale>
#include <QTextCursor>

namespace fenn::editor {

using namespace fenn::document;

namespace {

const char* const kNoChapterHint = "No chapter selected";

} // namespace

QString unreadableChapterHint(const std::string& reason)
{
    return QStringLiteral("This chapter could not be read, so it cannot be shown or edited here. "
                          "Its stored text is kept exactly as it is.\n\n%1")
        .arg(QString::fromStdString(reason));
}

ChapterEditor::ChapterEditor(ChapterStorage& storage, SettingsModel& settings, QWidget* parent)
    : QTextEdit(parent), m_settings(settings), m_session(*document(), storage, settings),
      m_undo(*document())
{
    const AppSettings& current = settings.settings();
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAcceptRichText(false);
    applyDocumentDefaults(*document(), surfaceMetrics(current));
    m_highlighter = new SurfaceHighlighter(document(), current.editorFontSize);
    // Until a chapter is open the page takes no text.
    setReadOnly(true);
    setPlaceholderText(QString::fromLatin1(kNoChapterHint));

    connect(&m_session, &ChapterSession::loaded, this, &ChapterEditor::onLoaded);
    connect(document(), &QTextDocument::contentsChanged, this, &ChapterEditor::report);
    connect(this, &QTextEdit::cursorPositionChanged, this, &ChapterEditor::onCursorMoved);
    connect(this, &QTextEdit::selectionChanged, this, &ChapterEditor::onCursorMoved);
    connect(&settings, &SettingsModel::changed, this, &ChapterEditor::applySettings);
    updateSpellChecking();
    // Scrolling and the animated caret are decorators over the surface, attached in one place.
    attachEditorDecorations(*this, settings);
}

ChapterEditor::~ChapterEditor()
{
    // The document outlives this part of the editor; nothing it announces may reach it any more.
    document()->disconnect(this);
}

void ChapterEditor::setChapterKey(const std::string& key)
{
    m_session.setChapterKey(key);
}

void ChapterEditor::setOnWordCount(std::function<void(int)> callback)
{
    m_onWordCount = std::move(callback);
}

void ChapterEditor::setOnFormatChange(std::function<void(bool, bool)> callback)
{
    m_onFormatChange = std::move(callback);
}

void ChapterEditor::onLoaded()
{
    // A load sets no selection: commands and the formatting report wait for the writer's caret.
    m_hasSelection = false;
    m_caretFormat.reset();
    m_undo.reset();
    const auto& unreadable = m_session.unreadableReason();
    const bool editable = m_session.hasChapter() && !unreadable;
    setReadOnly(!editable);
    if (unreadable)
        setPlaceholderText(unreadableChapterHint(*unreadable));
    else
        setPlaceholderText(editable ? QString() : QString::fromLatin1(kNoChapterHint));
    report();
    // The toggles follow the caret of the chapter now shown, not the one of the chapter before.
    reportFormat();
}

void ChapterEditor::onCursorMoved()
{
    if (m_session.isLoading())
        return;
    m_hasSelection = true;
    if (m_caretFormat &&
        (textCursor().hasSelection() || textCursor().position() != m_caretFormatPosition))
        m_caretFormat.reset();
    report();
}

void ChapterEditor::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    if (!m_session.isLoading() && !m_hasSelection) {
        m_hasSelection = true;
        report();
    }
}

void ChapterEditor::mousePressEvent(QMouseEvent* event)
{
    m_hasSelection = true;
    QTextEdit::mousePressEvent(event);
}

int ChapterEditor::currentFormat() const
{
    return m_caretFormat ? *m_caretFormat : activeFormat(textCursor());
}

void ChapterEditor::report()
{
    if (m_session.isLoading())
        return;
    if (m_onWordCount)
        m_onWordCount(m_session.wordCount());
    if (m_hasSelection)
        reportFormat();
}

void ChapterEditor::reportFormat()
{
    if (!m_onFormatChange || m_session.isLoading())
        return;
    const int bits = currentFormat();
    m_onFormatChange((bits & kBold) != 0, (bits & kItalic) != 0);
}

void ChapterEditor::runCommand(const std::function<void(QTextCursor&)>& command)
{
    if (!m_hasSelection || isReadOnly())
        return;
    runChange(UndoGrouping::ChangeKind::Other, command);
}

void ChapterEditor::toggleFormat(int bit)
{
    if (!m_hasSelection || isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    int bits = 0;
    m_undo.run(UndoGrouping::ChangeKind::Other, cursor,
               [&] { bits = toggleFormatBit(cursor, bit, currentFormat()); });
    if (!cursor.hasSelection()) {
        // At a caret only the format of what is typed next changes.
        QTextCharFormat typing;
        typing.setProperty(textprop::RunFormat, bits);
        mergeCurrentCharFormat(typing);
        m_caretFormat = bits;
        m_caretFormatPosition = cursor.position();
    }
    report();
}

void ChapterEditor::toggleBold()
{
    toggleFormat(kBold);
}

void ChapterEditor::toggleItalic()
{
    toggleFormat(kItalic);
}

void ChapterEditor::align(Alignment alignment)
{
    const SurfaceMetrics metrics = surfaceMetrics(m_settings.settings());
    runCommand([&](QTextCursor& cursor) { setBlockAlignment(cursor, alignment, metrics); });
}

void ChapterEditor::alignLeft()
{
    align(Alignment::Left);
}

void ChapterEditor::alignCenter()
{
    align(Alignment::Center);
}

void ChapterEditor::alignRight()
{
    align(Alignment::Right);
}

void ChapterEditor::alignJustify()
{
    align(Alignment::Justify);
}

void ChapterEditor::insertSceneBreak()
{
    const SurfaceMetrics metrics = surfaceMetrics(m_settings.settings());
    runCommand([&](QTextCursor& cursor) { fenn::editor::insertSceneBreak(cursor, metrics); });
}

void ChapterEditor::insertHeading()
{
    const SurfaceMetrics metrics = surfaceMetrics(m_settings.settings());
    runCommand([&](QTextCursor& cursor) { fenn::editor::insertHeading(cursor, metrics); });
}

void ChapterEditor::applySettings(const AppSettings& previous)
{
    const AppSettings& current = m_settings.settings();
    if (current.editorFontSize != previous.editorFontSize ||
        current.editorIndentSize != previous.editorIndentSize) {
        const SurfaceMetrics metrics = surfaceMetrics(current);
        m_session.withoutAutoSave([&] {
            applyDocumentDefaults(*document(), metrics);
            m_highlighter->setFontSize(current.editorFontSize);
            // New metrics are a new look, not an edit: Undo must still take back the writer's
            // last change and nothing else.
            changeOutsideUndoHistory(*document(), [&] { restyleBlocks(*document(), metrics); });
        });
    }
    if (current.spellCheck != previous.spellCheck ||
        current.spellLanguage != previous.spellLanguage)
        updateSpellChecking();
}

void ChapterEditor::updateSpellChecking()
{
    const AppSettings& settings = m_settings.settings();
    // The dictionary is opened when checking is first wanted, and again for another language.
    if (settings.spellCheck &&
        (!m_dictionaryLanguage || *m_dictionaryLanguage != settings.spellLanguage)) {
        m_dictionaryLanguage = settings.spellLanguage;
        m_highlighter->setSpellDictionary(nullptr);
        m_dictionary = SpellDictionary::open(spellLanguageFor(settings.spellLanguage,
                                                              SpellDictionary::installedLanguages(),
                                                              QLocale::system().name()));
    }
    m_highlighter->setSpellDictionary(settings.spellCheck ? m_dictionary.get() : nullptr);
}

std::unique_ptr<QMenu> ChapterEditor::contextMenuAt(const QPoint& position)
{
    if (!m_settings.settings().spellCheck)
        return std::unique_ptr<QMenu>(createFormattingMenu(*this, this));
    std::unique_ptr<QMenu> menu(createSpellingMenu(*this, m_dictionary.get(), position,
                                                   [this] { m_highlighter->rehighlight(); }));
    // The standard entry cuts through the widget's inner text control, around this editor.
    if (auto* cutEntry = menu->findChild<QAction*>(QStringLiteral("edit-cut"))) {
        cutEntry->disconnect();
        connect(cutEntry, &QAction::triggered, this, &ChapterEditor::cut);
    }
    return menu;
}

void ChapterEditor::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::FontChange) {
        QTextEdit::changeEvent(event);
        return;
    }
    // The chapter's face and size are the editor's own (the manuscript face at the size from the
    // settings); a font given to the widget reaches the hint text only, and is no edit.
    m_session.withoutAutoSave([&] {
        QTextEdit::changeEvent(event);
        applyDocumentDefaults(*document(), surfaceMetrics(m_settings.settings()));
    });
}

void ChapterEditor::contextMenuEvent(QContextMenuEvent* event)
{
    contextMenuAt(event->pos())->exec(event->globalPos());
}

} // namespace fenn::editor
