// One frame of the gliding caret at a device pixel ratio of 2, over the longest glide the page
// allows (corner to corner of a 900 x 700 editor on a 100,000-word chapter): the motion step and
// the overlay's drawing of the bar, timed frame by frame against the budget of 2 % of a 60 Hz
// frame. The window's whole repaint of the frame (the text under the bar is the editor's to
// draw, as under any caret) is printed beside it.

#include "bench_chapter.h"
#include "document/chapter_document_json.h"
#include "editor/caret_overlay.h"
#include "editor/chapter_editor.h"
#include "editor/editor_decorations.h"
#include "timing.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <chrono>

namespace {

using namespace fenn;
using namespace fenn::editor;
using Clock = std::chrono::steady_clock;
constexpr int kGlides = 60;
constexpr double kFrameInterval = 1.0 / 60;

void waitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        QTest::qWait(5);
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    bench::OneChapter storage;
    storage.storedText = document::serializeChapterDocument(bench::makeChapter(100000));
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
    CaretOverlay& overlay = *editor.findChild<EditorDecorations*>()->caretOverlay();
    const double ratio = overlay.devicePixelRatioF();
    QImage target(overlay.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    // What the platform's frame callback delivers: the window paints what the frame marked (the
    // bar's old and new places, with the text under them) into its backing store.
    QEvent paintNow(QEvent::UpdateRequest);

    // Each click (outside the timing) starts a glide to the far corner; every frame until the bar
    // settles is timed on its own, as the frame timer would run it.
    const QPoint corners[] = {QPoint(20, 20), QPoint(880, 680)};
    std::vector<double> caret;
    std::vector<double> window;
    for (int glide = 0; glide < kGlides; ++glide) {
        waitUntil([&] { return overlay.isCaretShown() && overlay.motion().isSettled(); });
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, corners[glide % 2]);
        waitUntil([&] { return !overlay.motion().isSettled(); });
        while (!overlay.motion().isSettled()) {
            const auto start = Clock::now();
            overlay.advanceFrame(kFrameInterval);
            overlay.render(&target);
            caret.push_back(secondsSince(start));
            const auto repaint = Clock::now();
            QCoreApplication::sendEvent(&editor, &paintNow);
            window.push_back(caret.back() + secondsSince(repaint));
        }
    }
    std::ranges::sort(caret);
    std::ranges::sort(window);
    const auto row = [](const std::string& work, double seconds) {
        char share[32];
        std::snprintf(share, sizeof share, "%.2f %%", 100 * seconds / kFrameInterval);
        bench::printBudget(work, seconds, "a 60 Hz frame", kFrameInterval, share, "<= 2 %",
                           seconds <= 0.02 * kFrameInterval);
    };
    const auto median = [](const std::vector<double>& sorted) { return sorted[sorted.size() / 2]; };
    const auto slowest = [](const std::vector<double>& sorted) {
        return sorted[sorted.size() * 99 / 100];
    };
    row("gliding caret frame, DPR 2, median", median(caret));
    row("gliding caret frame, DPR 2, 99th percentile", slowest(caret));
    std::printf("  (%zu frames over %d glides; with the window's repaint of the text under the "
                "bar: median %s, 99th percentile %s)\n",
                caret.size(), kGlides, bench::duration(median(window)).c_str(),
                bench::duration(slowest(window)).c_str());
    return 0;
}
