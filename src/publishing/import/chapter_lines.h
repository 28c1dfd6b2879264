#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fenn::publishing {

// What a line that stands for a chapter heading in a manuscript gives.
enum class ChapterLineKind {
    Named,  // the line is the chapter's name: "Chapter 12", "CHAPTER XII", "Part Two",
            // "Chapter Twelve: The Ferry", "Prologue", "Epilogue: Ten Years On"
    Divider // a line of "#" ("###", "# # #" is a scene break): a chapter without a name
};

// Recognises a chapter line: a word for a division (Chapter, Part, Book, in any letter case)
// followed by its number (digits, Roman numerals or English number words up to ninety-nine),
// optionally followed by ":", ".", or a dash and a title; or a book's named section (Prologue,
// Epilogue, Preface, Foreword, Introduction, Interlude, Afterword) alone or with ":" and a
// title; or three or more "#" and nothing else. A sentence that only starts like one ("Chapter
// one was hard") is not one. White space around the line does not count.
std::optional<ChapterLineKind> chapterLineKind(std::string_view line);

} // namespace fenn::publishing
