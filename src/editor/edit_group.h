#pragma once

#include <QTextCursor>

namespace fenn::editor {

// Makes every edit made through any cursor on the document during its lifetime one undo step,
// or, with Join, part of the step before it.
class EditGroup
{
public:
    enum class Mode { NewStep, Join };

    explicit EditGroup(QTextCursor& cursor, Mode mode = Mode::NewStep) : m_cursor(cursor)
    {
        if (mode == Mode::Join)
            m_cursor.joinPreviousEditBlock();
        else
            m_cursor.beginEditBlock();
    }
    ~EditGroup() { m_cursor.endEditBlock(); }
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;

private:
    QTextCursor& m_cursor;
};

} // namespace fenn::editor
