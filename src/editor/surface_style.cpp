/*
 * Turns the stored meaning of blocks and runs, together with the font size and first-line indent
 * from the settings, into Qt formats. applyDocumentDefaults sets what holds for the whole
 * document, applyBlockVisuals fills in one block's format, and runVisualFormat builds the
 * character format of one run. restyleBlocks brings existing blocks up to date after the metrics
 * change; it does not touch the document defaults, which need their own call.
 */
#include "editor/surface_style.h"

#include "document/chapter_document.h"
#include "editor/text_properties.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>

namespace fenn::editor {
namespace {

constexpr double kLineHeight = 1.625; // times the font size
constexpr double kHeadingScale = 1.2;
constexpr double kHeadingSpaceAbove = 0.5; // em of the heading's own size
constexpr double kHeadingSpaceBelow = 0.25;
constexpr double kScriptScale = 0.75;
constexpr double kIndentStep = 40; // px per indent level
// Must cover each bit that runVisualFormat draws; a bit left out makes hasRunVisuals return false
// for a body run carrying it alone.
constexpr int kVisibleBits = document::kBold | document::kItalic | document::kStrikethrough |
                             document::kUnderline | document::kCode | document::kSubscript |
                             document::kSuperscript | document::kHighlight | document::kLowercase |
                             document::kUppercase | document::kCapitalize | document::kSmallCaps;

// Qt mirrors left and right in right-to-left blocks unless AlignAbsolute is set, so 1 and 3 keep
// their side while the leading and trailing cases follow the direction.
Qt::Alignment qtAlignment(int alignmentIndex)
{
    switch (alignmentIndex) {
    case 1:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case 4:
        return Qt::AlignJustify;
    case 6:
        return Qt::AlignTrailing;
    default:
        return Qt::AlignLeading; // none and "start"
    }
}

Qt::LayoutDirection qtDirection(int directionIndex)
{
    switch (directionIndex) {
    case 1:
        return Qt::LeftToRight;
    case 2:
        return Qt::RightToLeft;
    default:
        return Qt::LayoutDirectionAuto;
    }
}

// Qt scales a proportional line height by the line's natural spacing (ascent, descent and
// leading), which is a fixed fraction of the size for one face; this turns "1.625 times the font
// size" into that proportion once.
double proportionalLineHeight()
{
    // Measured on the first call and kept for the whole run, so fonts must be usable by then. A
    // line spacing of 115 px at size 100 would give 162.5 / 115 * 100, about 141 percent.
    static const double percent = [] {
        const double reference = 100;
        return kLineHeight * reference / QFontMetricsF(surfaceFont(reference)).lineSpacing() * 100;
    }();
    return percent;
}

} // namespace

SurfaceMetrics surfaceMetrics(const AppSettings& settings)
{
    return {settings.editorFontSize, settings.editorIndentSize};
}

QFont surfaceFont(double fontSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                      QStringLiteral("DejaVu Serif")});
    font.setStyleHint(QFont::Serif);
    // Qt refuses pixel sizes of zero or less, so a size such as 0.4, which rounds to 0, becomes 1.
    font.setPixelSize(qMax(1, qRound(fontSize)));
    return font;
}

bool isLevel2Heading(const QTextBlockFormat& format)
{
    return isHeading(format) && format.stringProperty(textprop::HeadingTag) == QLatin1String("h2");
}

// Reads the stored properties and overwrites only the look, so it can be run again on the same
// format with new metrics. A property that was never set reads as 0 and takes the default case.
void applyBlockVisuals(QTextBlockFormat& format, const SurfaceMetrics& metrics, int rootDirection)
{
    format.setAlignment(qtAlignment(format.intProperty(textprop::BlockAlignment)));
    const int direction = format.intProperty(textprop::BlockDirection);
    format.setLayoutDirection(qtDirection(direction != 0 ? direction : rootDirection));
    // Counts levels; applyDocumentDefaults sets their width, so level 2 stands 80 px in.
    format.setIndent(format.intProperty(textprop::BlockIndent));
    format.setLineHeight(proportionalLineHeight(), QTextBlockFormat::ProportionalHeight);
    const bool heading = isHeading(format);
    // A centred line (a scene break) indented on its first line would stand off the centre.
    const bool centred = format.alignment().testFlag(Qt::AlignHCenter);
    // The indent is in ems: 2 at a font size of 16 gives 32 px.
    format.setTextIndent(
        heading || centred || metrics.indentSize <= 0 ? 0 : metrics.indentSize * metrics.fontSize);
    const double headingSize = kHeadingScale * metrics.fontSize;
    const bool level2 = isLevel2Heading(format);
    // At a font size of 16 the heading size is 19.2, giving 9.6 px above and 4.8 px below. Other
    // heading levels get no margins.
    format.setTopMargin(level2 ? kHeadingSpaceAbove * headingSize : 0);
    format.setBottomMargin(level2 ? kHeadingSpaceBelow * headingSize : 0);
    format.setHeadingLevel(heading ? format.stringProperty(textprop::HeadingTag).mid(1).toInt()
                                   : 0);
}

bool hasRunVisuals(int formatBits, bool inLevel2Heading)
{
    return inLevel2Heading || (formatBits & kVisibleBits) != 0;
}

// Sets only what differs from plain text; whatever stays unset comes from the format underneath.
QTextCharFormat runVisualFormat(int formatBits, bool inLevel2Heading, double fontSize)
{
    QTextCharFormat format;
    const double size = inLevel2Heading ? kHeadingScale * fontSize : fontSize;
    if (inLevel2Heading)
        format.setProperty(QTextFormat::FontPixelSize, qRound(size));
    if ((formatBits & 1) || inLevel2Heading)
        format.setFontWeight(QFont::Bold);
    if (formatBits & 2)
        format.setFontItalic(true);
    if (formatBits & document::kUnderline)
        format.setFontUnderline(true);
    if (formatBits & document::kStrikethrough)
        format.setFontStrikeOut(true);
    // The letter cases exclude each other (the editing commands keep one); small caps come last.
    if (formatBits & document::kLowercase)
        format.setFontCapitalization(QFont::AllLowercase);
    if (formatBits & document::kUppercase)
        format.setFontCapitalization(QFont::AllUppercase);
    if (formatBits & document::kCapitalize)
        format.setFontCapitalization(QFont::Capitalize);
    if (formatBits & document::kSmallCaps)
        format.setFontCapitalization(QFont::SmallCaps);
    if (formatBits & 16) {
        format.setFontFamilies(QStringList{QStringLiteral("Liberation Mono"),
                                           QStringLiteral("DejaVu Sans Mono"),
                                           QStringLiteral("monospace")});
        format.setFontStyleHint(QFont::Monospace);
        format.setFontFixedPitch(true);
    }
    if (formatBits & 128) {
        format.setBackground(QColor(255, 255, 0));
        format.setForeground(QColor(0, 0, 0));
    }
    // Must come after the heading size, which it replaces: in a level-2 heading at 16 px the
    // script is 0.75 * 19.2 = 14.4, rounded to 14.
    if (formatBits & (32 | 64)) {
        const double scriptSize = kScriptScale * size;
        format.setProperty(QTextFormat::FontPixelSize, qMax(1, qRound(scriptSize)));
        // Offsets are a share of the smaller face's height: raised by half an em, or lowered by
        // a quarter em.
        const double faceHeight = QFontMetricsF(surfaceFont(scriptSize)).height();
        const double em = scriptSize / faceHeight * 100;
        // Qt takes the offset in percent of the height. A 12 px script with a face height of 14
        // has an em of about 85.7, so it is raised by 42.9 or lowered by 21.4. Bit 64 wins when
        // both are set.
        format.setBaselineOffset((formatBits & 64) ? 0.5 * em : -0.25 * em);
    }
    return format;
}

void applyDocumentDefaults(QTextDocument& document, const SurfaceMetrics& metrics)
{
    const QFont font = surfaceFont(metrics.fontSize);
    document.setDefaultFont(font);
    document.setIndentWidth(kIndentStep);
    // Starts from the current option so that settings not named here are kept.
    QTextOption option = document.defaultTextOption();
    option.setTabStopDistance(4 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
}

// These are ordinary cursor edits and would enter the undo history; changeOutsideUndoHistory is
// the way to run them unrecorded.
void restyleBlocks(QTextDocument& document, const SurfaceMetrics& metrics)
{
    const int rootDirection =
        document.rootFrame()->frameFormat().intProperty(textprop::RootDirection);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // setBlockFormat replaces the whole format, so the new one starts as a copy that still
        // carries the stored properties.
        QTextBlockFormat format = block.blockFormat();
        applyBlockVisuals(format, metrics, rootDirection);
        // Blocks that already look right are left alone, which spares them a needless change and
        // layout.
        if (format == block.blockFormat())
            continue;
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

} // namespace fenn::editor
