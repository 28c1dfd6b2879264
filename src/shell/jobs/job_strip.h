#pragma once

#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace fenn::shell {

class JobRunner;

// What runs in the background, above the page: a row for each job that is not a search (the
// search panel shows its own) with its line of progress (jobProgressText), a progress bar (a
// moving stripe while the total is not known) and Cancel; a job that changes the workspace adds
// why the page takes no typing. Hidden while no such job runs. It draws and forwards: Cancel
// asks the runner to stop the job.
class JobStrip : public QWidget
{
    Q_OBJECT
public:
    JobStrip(JobRunner& jobs, QWidget* parent);

    // The lines shown, one per job (tests, screenshots).
    QStringList shownLines() const;
    // Presses Cancel of the job on row `row`; false when there is none.
    bool cancel(int row);

signals:
    // The rows changed: the window places the strip again.
    void resized();

private:
    void refresh();

    struct Row
    {
        int job = 0;
        QWidget* widget = nullptr;
        QLabel* text = nullptr;
        QWidget* bar = nullptr;
        QPushButton* cancel = nullptr;
    };

    JobRunner& m_jobs;
    QVBoxLayout* m_layout;
    std::vector<Row> m_rows;
};

} // namespace fenn::shell
