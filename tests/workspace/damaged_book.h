#pragma once

#include <string>

namespace fenn::test {

// A closed workspace "Damaged" > "Series 1" > "Book 1" > "Chapter 1" ... "Chapter N", each
// chapter about 2,700 words long (its text spills into pages of its own) with one earlier
// version kept as a snapshot, and no free pages, so that each text stands in the file once:
// chapter n's current text holds chapterMark(n) less than halfway in, in one of its own pages
// but not the last, its snapshot draftMark(n). Every chapter holds the word "harbour" three times.
void writeDamagedBook(const std::string& path, int chapters);

std::string chapterMark(int chapter);
std::string draftMark(int chapter);

} // namespace fenn::test
