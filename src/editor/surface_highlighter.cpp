/*
 * Layers two decorations over each block: first the look of its formatted runs, then wavy
 * underlines on misspelt words. Both setters redo the whole document when their value really
 * changes, since either can alter the look of blocks anywhere in it.
 */
#include "editor/surface_highlighter.h"

#include "editor/spell_dictionary.h"
#include "editor/text_properties.h"

#include <QTextBlock>

namespace fenn::editor {

SurfaceHighlighter::SurfaceHighlighter(QTextDocument* document, double fontSize)
    : QSyntaxHighlighter(document)
    , m_fontSize(fontSize)
{
}

void SurfaceHighlighter::setFontSize(double fontSize)
{
    if (fontSize == m_fontSize)
        return;
    m_fontSize = fontSize;
    rehighlight();
}

void SurfaceHighlighter::setSpellDictionary(const SpellDictionary* dictionary)
{
    if (dictionary == m_dictionary)
        return;
    m_dictionary = dictionary;
    rehighlight();
}

void SurfaceHighlighter::highlightBlock(const QString& text)
{
    const QTextBlock block = currentBlock();
    const bool level2 = isLevel2Heading(block.blockFormat());
    // Fragments give document positions, while setFormat() wants positions within the block.
    const int blockStart = block.position();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int bits = fragment.charFormat().intProperty(textprop::RunFormat);
        if (hasRunVisuals(bits, level2))
            setFormat(fragment.position() - blockStart, fragment.length(), runVisualFormat(bits, level2, m_fontSize));
    }
    // Must follow the runs, whose setFormat() calls would overwrite the underlines.
    if (m_dictionary)
        markMisspeltWords(text);
}

void SurfaceHighlighter::markMisspeltWords(const QString& text)
{
    for (const WordSpan& word : spellingWords(text)) {
        if (m_dictionary->isCorrect(text.mid(word.start, word.length)))
            continue;
        // Goes one character at a time because a word can span several runs: each keeps its own
        // weight or size and only gains the underline.
        for (int i = word.start; i < word.start + word.length; ++i) {
            QTextCharFormat marked = format(i);
            marked.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            marked.setUnderlineColor(Qt::red);
            setFormat(i, 1, marked);
        }
    }
}

} // namespace fenn::editor
