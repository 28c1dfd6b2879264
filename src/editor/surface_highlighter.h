#pragma once

#include "editor/surface_style.h"

#include <QSyntaxHighlighter>

namespace fenn::editor {

class SpellDictionary;

// Draws what the document's run and block properties mean (bold, italic, code face, highlight,
// sub- and superscript, level-2 heading size) and, with a dictionary, marks misspelt words with a
// red wavy underline. All of it is decoration of the layout: it never edits the document, so it
// leaves the undo history and automatic saving alone.
class SurfaceHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    SurfaceHighlighter(QTextDocument* document, double fontSize);

    void setFontSize(double fontSize);
    // Null switches the marking of misspelt words off. The dictionary must outlive its use here.
    void setSpellDictionary(const SpellDictionary* dictionary);

protected:
    void highlightBlock(const QString& text) override;

private:
    void markMisspeltWords(const QString& text);

    double m_fontSize;
    const SpellDictionary* m_dictionary = nullptr;
};

} // namespace fenn::editor
