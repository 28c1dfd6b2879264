// The animated caret and typewriter scrolling, each against the bare Qt work it stands on: the
// overlay's drawing per frame (breathing at rest, and gliding) against an empty paint of the
// same size (for gliding also what blitting the glide's shapes alone costs), and typewriter
// centring after a keystroke in a 100,000-word chapter against QTextEdit::cursorRect plus one
// scroll-bar move.

#include "document/chapter_document_json.h"
#include "editor/caret_overlay.h"
#include "editor/caret_raster.h"
#include "editor/chapter_editor.h"
#include "editor/editor_decorations.h"
#include "editor/typewriter_scroller.h"
#include "timing.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <chrono>
#include <memory>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace fenn;
using namespace fenn::editor;
using namespace fenn::document;
using Clock = std::chrono::steady_clock;
constexpr int kWords = 100000;
constexpr int kWordsPerParagraph = 90;
constexpr int kFrames = 2000;
constexpr int kKeystrokes = 200;
constexpr int kRuns = 7;

class OneChapter : public ChapterStorage
{
public:
    std::string storedText;
    Result<store::ChapterRecord> loadChapter(const ChapterAddress&) override
    {
        return store::ChapterRecord{"c", "c", storedText};
    }
    VoidResult saveChapterContent(const ChapterAddress&, const std::string&) override { return {}; }
};

std::string chapterText()
{
    static const char* const words[] = {"rain",    "fell", "over",  "the",   "quiet",
                                        "harbour", "and",  "boats", "slept", "softly"};
    ChapterDocument chapter;
    for (int word = 0; word < kWords;) {
        std::string text;
        for (int i = 0; i < kWordsPerParagraph && word < kWords; ++i, ++word)
            text += std::string(words[word % std::size(words)]) + ' ';
        chapter.blocks.push_back(Block{.children = {TextLeaf{.text = text}}});
    }
    return serializeChapterDocument(chapter);
}

// A widget that paints nothing: the floor of any paint of this size.
class EmptyWidget : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override { QPainter painter(this); }
};

// Paints the bar a raster already holds, and nothing else: the drawing a frame cannot leave out.
class BlitWidget : public QWidget
{
public:
    const CaretRaster* raster = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (raster)
            raster->paint(painter);
    }
};

// Median seconds per frame of `frame`, run kFrames times per run.
double perFrame(const std::function<void()>& frame)
{
    return bench::medianSeconds(kRuns,
                                [&] {
                                    for (int i = 0; i < kFrames; ++i)
                                        frame();
                                }) /
           kFrames;
}

// One frame of the overlay as its frame loop runs it: the motion step, and the repaint of the
// widget into `target`.
void overlayFrame(CaretOverlay& overlay, QImage& target)
{
    overlay.advanceFrame(1.0 / 60);
    overlay.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
}

void waitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        QTest::qWait(5);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    OneChapter storage;
    storage.storedText = chapterText();
    SettingsModel settings;
    AppSettings values;
    values.autoSaveInterval = 0;
    settings.setSettings(values);
    ChapterEditor editor(storage, settings);
    editor.resize(900, 700);
    editor.setChapterKey("s/b/c");
    editor.show();
    editor.activateWindow();
    (void)QTest::qWaitForWindowActive(&editor);
    editor.setFocus();
    auto& decorations = *editor.findChild<EditorDecorations*>();
    CaretOverlay& overlay = *decorations.caretOverlay();

    bench::printHeader("Animated caret, per frame");
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    waitUntil([&] { return overlay.isCaretShown() && overlay.motion().isSettled(); });
    QTest::qWait(700); // past the rest: the caret breathes
    QImage target(overlay.size(), QImage::Format_ARGB32_Premultiplied);
    EmptyWidget empty;
    empty.resize(overlay.size());
    const double floor = perFrame([&] { empty.render(&target, QPoint(), QRegion(), {}); });
    const double breathing = perFrame([&] { overlayFrame(overlay, target); });
    bench::printRatio("breathing at rest vs empty paint", breathing, floor, 3.0);

    // Whole glides between two far places: each click (outside the timing) starts one, and its
    // frames are timed until the bar has settled, so every frame draws a new shape. The click's
    // own work (event handling, the editor's repaint) leaves the caches cold for the frames after
    // it, so the floors here are taken the same way, each after a click of its own: as many empty
    // paints as that glide had frames, and as many paints that only blit the glide's shapes,
    // rasterised beforehand (the drawing no frame can leave out: the bar's pixels reach the
    // target's memory).
    const QPoint places[] = {QPoint(600, 500), QPoint(40, 40)};
    size_t place = 0;
    const auto clickAndWaitForGlide = [&] {
        waitUntil([&] { return overlay.motion().isSettled(); });
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, places[place]);
        place = 1 - place;
        waitUntil([&] { return !overlay.motion().isSettled(); });
    };
    BlitWidget blit;
    blit.resize(overlay.size());
    std::vector<CaretQuad> shapes;
    std::vector<double> opacities;
    std::vector<std::unique_ptr<CaretRaster>> rasters;
    std::vector<double> gliding;
    std::vector<double> glideFloor;
    std::vector<double> glideBlit;
    const auto timedFrames = [](int count, const std::function<void(int)>& frame) {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i)
            frame(i);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (int run = 0; run < kRuns; ++run) {
        double seconds = 0;
        double floorSeconds = 0;
        double blitSeconds = 0;
        int frames = 0;
        while (frames < kFrames) {
            clickAndWaitForGlide();
            shapes.clear();
            opacities.clear();
            auto start = Clock::now();
            while (!overlay.motion().isSettled()) {
                overlayFrame(overlay, target);
                shapes.push_back(overlay.motion().corners());
                opacities.push_back(overlay.opacity());
            }
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            const auto glideFrames = static_cast<int>(shapes.size());
            frames += glideFrames;

            clickAndWaitForGlide();
            floorSeconds += timedFrames(glideFrames, [&](int) {
                empty.render(&target, QPoint(), QRegion(), {});
            });

            while (rasters.size() < shapes.size())
                rasters.push_back(std::make_unique<CaretRaster>());
            for (size_t i = 0; i < shapes.size(); ++i)
                rasters[i]->render(shapes[i], CaretOverlay::kColour, opacities[i],
                                   overlay.devicePixelRatioF());
            clickAndWaitForGlide();
            blitSeconds += timedFrames(glideFrames, [&](int i) {
                blit.raster = rasters[static_cast<size_t>(i)].get();
                blit.render(&target, QPoint(), QRegion(), {});
            });
        }
        gliding.push_back(seconds / frames);
        glideFloor.push_back(floorSeconds / frames);
        glideBlit.push_back(blitSeconds / frames);
    }
    std::ranges::sort(gliding);
    std::ranges::sort(glideFloor);
    std::ranges::sort(glideBlit);
    bench::printRatio("gliding vs empty paint, each after the same click", gliding[kRuns / 2],
                      glideFloor[kRuns / 2], 3.0);
    bench::printRatio("gliding vs the empty paint at rest above", gliding[kRuns / 2], floor, 3.0);
    // What is left for the overlay's own work once the bar's pixels are drawn.
    std::printf("  (blitting the glide's shapes alone: %.3f ms, %.2fx the empty paint; gliding is "
                "%.2fx that)\n",
                glideBlit[kRuns / 2] * 1e3, glideBlit[kRuns / 2] / glideFloor[kRuns / 2],
                gliding[kRuns / 2] / glideBlit[kRuns / 2]);
    std::printf("(overlay %d x %d px, %d frames a run)\n", overlay.width(), overlay.height(),
                kFrames);

    bench::printHeader("Typewriter centring after a keystroke, 100,000 words");
    values.typewriterMode = true;
    settings.setSettings(values);
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    TypewriterScroller& scroller = decorations.scroller();
    scroller.adjustNow();
    QScrollBar& bar = *editor.verticalScrollBar();
    // Each keystroke is followed by a nudge of the view, so every measured step has to move the
    // bar; keystroke and nudge are outside the timing.
    const auto keystroke = [&](int i) {
        QTest::keyClick(&editor, i % 6 == 5 ? Qt::Key_Space : Qt::Key_A);
        scroller.adjustNow();
        bar.setValue(bar.value() + (i % 2 ? 40 : -40));
        QCoreApplication::processEvents();
    };
    const auto timed = [&](const std::function<void()>& step) {
        double seconds = 0;
        for (int i = 0; i < kKeystrokes; ++i) {
            keystroke(i);
            const auto start = Clock::now();
            step();
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        return seconds / kKeystrokes;
    };
    std::vector<double> ours;
    std::vector<double> bare;
    for (int run = 0; run < kRuns; ++run) {
        ours.push_back(timed([&] { scroller.adjustNow(); }));
        bare.push_back(timed([&] {
            const QRect caret = editor.cursorRect();
            bar.setValue(bar.value() + caret.center().y() - editor.viewport()->height() / 2);
        }));
    }
    std::ranges::sort(ours);
    std::ranges::sort(bare);
    bench::printRatio("centring vs cursorRect + one scroll-bar move", ours[kRuns / 2],
                      bare[kRuns / 2], 2.0);
    return 0;
}
