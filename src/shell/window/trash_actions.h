#pragma once

#include "workspace/trash_contents.h"

#include <QObject>
#include <functional>

class QWidget;

namespace fenn::shell {

class DeleteConfirmation;
class TrashDialog;
class WorkspaceController;

// The Trash in the window: the list that the sidebar's "Trash" opens, and the question asked
// before anything leaves it for good, naming what would be lost (Cancel the default). A restore
// closes the list: the item is then selected where it went back.
class TrashActions : public QObject
{
    Q_OBJECT
public:
    TrashActions(QWidget* window, WorkspaceController& controller);

    // Opens the list, read afresh.
    void open();
    // Whether the list or its question is shown.
    bool isOpen() const;
    // Keeps the list and its question above the window's other layers.
    void raise();
    void close();

    TrashDialog* dialog() const { return m_dialog; }
    DeleteConfirmation* confirmation() const { return m_confirmation; }

signals:
    // The list was closed (dismissed, or by a restore).
    void closed();

private:
    void askToDelete(const workspace::TrashItem& item);
    void askToEmpty();

    WorkspaceController& m_controller;
    TrashDialog* m_dialog;
    DeleteConfirmation* m_confirmation;
    std::function<void()> m_onConfirmed; // what the question shown asks about
};

} // namespace fenn::shell
