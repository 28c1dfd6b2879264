#pragma once

#include "editor/app_settings.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextDocument;

namespace fenn::editor {

// The settings the page's look depends on, in pixels and em.
struct SurfaceMetrics
{
    double fontSize = 18;  // px
    double indentSize = 2; // em
    bool operator==(const SurfaceMetrics&) const = default;
};

SurfaceMetrics surfaceMetrics(const AppSettings& settings);

// The manuscript face at the text size.
QFont surfaceFont(double fontSize);

// Fills in the visible block formatting from the block's stored properties: alignment, direction
// (a block without one follows the root's), indent level, first-line indent (paragraphs that
// are not centred), heading spacing and line height. `rootDirection` is the root's stored
// direction index.
void applyBlockVisuals(QTextBlockFormat& format, const SurfaceMetrics& metrics, int rootDirection);

// The look of a run laid over the document's default font: bold, italic, underline,
// strikethrough, code face, highlight, sub- and superscript at three quarters size, the letter
// cases and small caps as Qt draws them, and level-2 heading size and weight.
QTextCharFormat runVisualFormat(int formatBits, bool inLevel2Heading, double fontSize);

// Whether a run with these bits in such a block looks different from plain body text.
bool hasRunVisuals(int formatBits, bool inLevel2Heading);

bool isLevel2Heading(const QTextBlockFormat& format);

// Document-wide text options: default font, tab stops every four space widths, wrapping that
// breaks words longer than a line, 40 px per indent level.
void applyDocumentDefaults(QTextDocument& document, const SurfaceMetrics& metrics);

// Re-derives every block's visible formatting after the metrics changed.
void restyleBlocks(QTextDocument& document, const SurfaceMetrics& metrics);

} // namespace fenn::editor
