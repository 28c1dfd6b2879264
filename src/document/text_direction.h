#pragma once

#include "document/chapter_document.h"

#include <QStringView>
#include <string_view>

namespace fenn::document {

// The direction a paragraph's text takes by itself, as the editor lays out a paragraph that
// states none: that of its first strong character (a letter of a left-to-right or a
// right-to-left script), text between an isolate and its end passed over (Unicode's
// bidirectional rules P2 and P3). Text without a strong character is left to right.
class TextDirectionFinder
{
public:
    // Reads on in the paragraph's text; once a strong character is found, more changes nothing.
    void add(QStringView text);
    void add(std::string_view utf8);
    bool found() const { return m_found != Direction::Auto; }
    Direction direction() const { return found() ? m_found : Direction::Ltr; }

private:
    void add(char32_t c);
    Direction m_found = Direction::Auto;
    int m_isolates = 0;
};

Direction textDirection(QStringView text);

} // namespace fenn::document
