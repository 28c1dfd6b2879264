/*
 * Carries out one `fenn` command line: the first argument picks the command, the rest is split
 * into words, options and flags, and the checked values go to the functions that do the work. A
 * Session holds the two output streams and the one database and store its commands share. What can
 * be refused from the arguments alone is refused before a workspace is opened, with the usage
 * status; what goes wrong later gives the failure status. Results go to the output stream, while
 * reasons, notes and unreadable chapters go to the error stream, so a script can capture the
 * results by themselves.
 */
#include "cli/cli_commands.h"

#include "cli/argument_dialogs.h"
#include "cli/cli_backup.h"
#include "cli/cli_find.h"
#include "cli/cli_import.h"
#include "cli/cli_metadata.h"
#include "cli/cli_plans.h"
#include "cli/cli_repair.h"
#include "cli/cli_stats.h"
#include "cli/cli_trash.h"
#include "cli/cli_workspace.h"
#include "host/app_identity.h"
#include "host/database.h"
#include "host/utf8.h"
#include "publishing/export/book_export.h"
#include "publishing/export/workspace_archive.h"
#include "publishing/formats/export_metadata_store.h"
#include "store/file_utils.h"
#include "store/schema.h"
#include "store/workspace_file.h"
#include "store/writing_days.h"
#include "workspace/backup_settings.h"
#include "workspace/file_chooser.h"
#include "workspace/plan_search.h"
#include "workspace/workspace_backup.h"
#include "workspace/workspace_search.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <variant>

namespace fenn::cli {
namespace {

// A raw string, so that \1, \9 and \n in the text are printed as typed. Nothing derives it from
// the lists given to parseLine, so a new command, option or flag has to be added here by hand as
// well.
constexpr const char* kUsage = R"(Usage: fenn COMMAND ...

Commands:
  tree WORKSPACE                 print the workspace tree as JSON
  export docx WORKSPACE --series SLUG --book SLUG [-o OUT] [--force]
  export epub WORKSPACE --series SLUG --book SLUG [-o OUT] [--force]
  export pdf WORKSPACE --series SLUG --book SLUG [-o OUT] [--force]
                                 export one book; the default output is the book's
                                 suggested file name in the current folder, which is
                                 not replaced when it exists unless --force is given
  export zip WORKSPACE [-o OUT] [--force]
                                 export the whole workspace as plain text with a manifest
  import epub BOOK.epub NEW      build the new workspace file NEW from the EPUB, as the
                                 app's "Import EPUB" does; NEW must not exist yet
  import docx|md|txt FILE WORKSPACE [--series SLUG] [--book NAME] [--split RULE]
                                 add the manuscript FILE to the existing WORKSPACE as one
                                 new book, as the app's "Import Manuscript" does, and print
                                 its slug: into series SLUG, or a new series named after
                                 the book; named NAME, or after the document's title or
                                 file name; chapters split by RULE (heading1, heading2,
                                 chapter-lines, one-chapter), or as the file calls for
  find WORKSPACE TEXT [--case] [--words] [--regex] [--json] [--count]
                                 print every match of TEXT in the chapters, as the app's
                                 search finds it: series, book and chapter, paragraph number
                                 and a line of context (a JSON array with --json); --case
                                 matches case, --words whole words only, --regex reads TEXT
                                 as a regular expression; "--" before a TEXT starting with "-";
                                 --count prints only how many matches there are (with --json,
                                 the matches and the chapters holding them)
  replace WORKSPACE TEXT REPLACEMENT [--case] [--words] [--regex] [--series SLUG [--book SLUG]]
                                 replace every match of TEXT with REPLACEMENT, as the app's
                                 Replace All does: in the whole workspace, or the series, or
                                 its book; each changed chapter's text is kept in its history
                                 first ("Before replace"), all in one transaction; prints how
                                 many matches in how many chapters were replaced (with
                                 --regex, \1 to \9 in REPLACEMENT stand for groups, \0 for
                                 the match)
  stats WORKSPACE [--json]       print the words of the workspace, its series, books and
                                 chapters (with their targets), today's words against the
                                 daily goal, the streak, and the words of the last 30 days
  new WORKSPACE [--name NAME]    create the new, empty workspace file WORKSPACE (no series
                                 yet, for imports to fill), named NAME or after the file
  metadata WORKSPACE [--series SLUG [--book SLUG]] [--set KEY=VALUE ...] [--json]
                                 print the export metadata of the workspace, a series or a
                                 book (as stored, and as its exports resolve it), or set its
                                 fields: author, publisher, language, description, subject,
                                 rights, and the submission settings paper (a4, letter), font
                                 (times, courier), runningHeader and wordCount (on, off),
                                 contact (lines joined by \n) and sceneBreak ("#", "* * *");
                                 an empty VALUE clears a series' or book's field
  delete WORKSPACE --series SLUG [--book SLUG [--chapter SLUG]]
                                 move the series, book or chapter with everything in it
                                 to the workspace's Trash and print what it held
  trash WORKSPACE [--json]       list what is in the Trash, newest first: id, kind, name,
                                 where it was, its words and when it was deleted
  restore WORKSPACE ID [--series SLUG [--book SLUG]]
                                 put the Trash's item ID back where it was (a parent in
                                 the Trash comes back with it), or last into the series
                                 (a book) or the book (a chapter) given
  empty-trash WORKSPACE          delete everything in the Trash for good
  outline WORKSPACE [--series SLUG [--book SLUG]] [--json]
                                 print the chapters of a book, of a series or of every
                                 series with their status, label, words, target and
                                 synopsis, and the totals
  set WORKSPACE --series SLUG [--book SLUG [--chapter SLUG]] [--status NAME]
      [--label NAME] [--synopsis TEXT] [--target N]
                                 change the plan of a series (its synopsis), book or
                                 chapter; an empty NAME or TEXT clears it, a target of 0
                                 removes it; a status or label not in the workspace's
                                 lists joins them
  bible WORKSPACE [--series SLUG] [--json]
                                 print the entries of every bible, or of one series',
                                 with the chapters that name them and how often
  bible add WORKSPACE [--series SLUG] --kind KIND --name NAME [--alias NAME ...]
      [--description TEXT]      add an entry to a series' bible, or to the workspace's
  backup WORKSPACE [-o FILE]     back the workspace up now, checked, into its folder of
                                 backups (or into the new file FILE) and print the path
  backups WORKSPACE [--json]     list the workspace's backups, newest first: date and
                                 time, size, words and path
  check WORKSPACE                check the whole file and read every chapter and snapshot;
                                 print what is damaged (exit status 1 when anything is)
  recover WORKSPACE -o NEW       copy everything of a damaged WORKSPACE that can still be
                                 read into the new workspace file NEW, which must not exist,
                                 and list the chapters that cannot
  --help                         show this text
  --version                      show the version

Exit status: 0 done, 1 failed (reason on standard error), 2 wrong command line.
)";

// A command line split into positional words, "--name value" options and "--name" flags.
struct ParsedLine
{
    // In the order given, without the command and the format or "add" that the callers cut off
    // first; words[0] is therefore WORKSPACE for most commands, but FILE for the imports.
    std::vector<std::string> words;
    std::map<std::string, std::string> options;               // the last value of each
    // Needed for options that add up, such as --alias, where `options` would keep the last value
    // alone.
    std::map<std::string, std::vector<std::string>> repeated; // every value of each, in order
    // Lets the metadata command take its --set assignments in the order they were typed.
    std::vector<std::pair<std::string, std::string>> given;   // every option, in order
    // A set, so giving a flag twice is the same as giving it once.
    std::set<std::string> flags;
};

// A type of its own, so that a variant holding it tells a wrong command line from a parsed one and
// the caller can answer with the usage status.
struct UsageError
{
    // Without the program's name and the pointer to --help, which Session::usage() adds around it.
    std::string reason;
};

// Options take one value each; "-o" is "--output". Flags take none; after "--" every argument is
// a word. Every word must be valid UTF-8: file names are given to SQLite and Qt alike, and both
// must name the same file.
std::variant<ParsedLine, UsageError> parseLine(const std::vector<std::string>& args,
                                               const std::vector<std::string>& allowed,
                                               const std::vector<std::string>& allowedFlags = {})
{
    // Filled in one pass. For example "W --set a=1 --set b=2" gives words {"W"}, options["--set"]
    // = "b=2", repeated["--set"] = {"a=1", "b=2"}, and two pairs in `given`.
    ParsedLine line;
    // Set by the first "--" and not cleared again, so a second "--" is itself a word: "find W --
    // --" looks for the text "--".
    bool wordsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (host::utf8Error(arg))
            return UsageError{"arguments must be valid UTF-8 (a file name is not)"};
        if (arg == "--" && !wordsOnly) {
            wordsOnly = true;
            continue;
        }
        // Rewritten before the lists are consulted, so commands allow and look up only "--output".
        // The messages below quote args[i] instead, and so show "-o" when that is what was typed.
        if (arg == "-o")
            arg = "--output";
        // An empty argument counts as a word here. A single "-" does not: it starts with a dash
        // and is refused as an unknown option unless "--" came before it.
        if (wordsOnly || !arg.starts_with("-")) {
            // Takes args[i] and not `arg`: after "--", a word "-o" has already been rewritten to
            // "--output" above, and the text has to be kept as typed.
            line.words.push_back(args[i]);
            continue;
        }
        // Looked up before the options, and without touching the next argument, so in "find W
        // --json TEXT" the word TEXT is not swallowed as a value.
        if (std::ranges::find(allowedFlags, arg) != allowedFlags.end()) {
            line.flags.insert(arg);
            continue;
        }
        if (std::ranges::find(allowed, arg) == allowed.end())
            return UsageError{fmt::format("unknown option '{}'", args[i])};
        // Checked before args[++i] below, which would otherwise read past the end when an option
        // comes last.
        if (i + 1 == args.size())
            return UsageError{fmt::format("option '{}' needs a value", args[i])};
        // The next argument is the value whatever it looks like: "new W --name --json" names the
        // workspace "--json". The increment also keeps the loop from reading the value again, and
        // the two lines below rely on `i` already standing on it.
        line.options[arg] = args[++i];
        line.repeated[arg].push_back(args[i]);
        line.given.emplace_back(arg, args[i]);
    }
    return line;
}

// Has no entry for "epub", which importCommand sends to importEpub before asking here, because it
// builds a new workspace and does not add to an existing one. Matching is exact, so "DOCX" gives
// nothing and ends as a usage error.
std::optional<publishing::ManuscriptFormat> manuscriptFormatNamed(const std::string& name)
{
    if (name == "docx")
        return publishing::ManuscriptFormat::Docx;
    if (name == "md")
        return publishing::ManuscriptFormat::Markdown;
    if (name == "txt")
        return publishing::ManuscriptFormat::Text;
    return std::nullopt;
}

// The names are written out again in kUsage and in importCommand's error message, so a new rule
// has to be added in all three places. An unknown name gives nothing, which the caller must keep
// apart from --split not being given at all.
std::optional<publishing::ChapterRule> chapterRuleNamed(const std::string& name)
{
    using publishing::ChapterRule;
    for (const auto& [rule, ruleName] : {std::pair{ChapterRule::Headings1, "heading1"},
                                         std::pair{ChapterRule::Headings2, "heading2"},
                                         std::pair{ChapterRule::ChapterLines, "chapter-lines"},
                                         std::pair{ChapterRule::OneChapter, "one-chapter"}})
        if (name == ruleName)
            return rule;
    return std::nullopt;
}

// Keeps an absent option apart from one given an empty value: `--synopsis ""` comes back as a
// present, empty string, which is how the set command is asked to clear it. The name must be the
// long one, since parseLine files "-o" under "--output".
std::optional<std::string> option(const ParsedLine& line, const std::string& name)
{
    const auto found = line.options.find(name);
    return found == line.options.end() ? std::nullopt : std::optional(found->second);
}

// Compares with publishing::formatWord, so the words accepted here are the exporter's own.
// exportCommand relies on "zip" giving nothing: that is how it tells the archive from the export
// of one book.
std::optional<publishing::BookExportFormat> bookExportFormat(std::string_view word)
{
    for (const auto format :
         {publishing::BookExportFormat::Docx, publishing::BookExportFormat::Epub,
          publishing::BookExportFormat::Pdf})
        if (publishing::formatWord(format) == word)
            return format;
    return std::nullopt;
}

// The state of one command line. The command methods share a course: parse, refuse a wrong line
// through usage(), open the workspace or hand its path on, then print and return an exit status.
// No method leaves the store ready for another, so a session is meant for a single run(), as
// runCommand uses it.
class Session
{
public:
    // Both streams are kept by reference and have to outlive the session.
    Session(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    // Matches the first argument exactly and passes the others on. Errors come back as exit
    // statuses with their reason already printed, so the caller has nothing left to report.
    int run(const std::vector<std::string>& args)
    {
        if (args.empty())
            return usage("no command given");
        const std::string& command = args.front();
        // `args` is known not to be empty here, so begin() + 1 is valid, and is the end when the
        // command stands alone.
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // Recognized only as the first argument: "fenn tree --help" is refused as an unknown
        // option, because parseLine is not told of such a flag.
        if (command == "--help" || command == "-h") {
            m_out << kUsage;
            return kExitOk;
        }
        if (command == "--version") {
            m_out << host::kVersion << '\n';
            return kExitOk;
        }
        if (command == "tree")
            return tree(rest);
        if (command == "export")
            return exportCommand(rest);
        if (command == "import")
            return importCommand(rest);
        if (command == "find")
            return find(rest);
        if (command == "replace")
            return replace(rest);
        if (command == "stats")
            return statsCommand(rest);
        if (command == "new")
            return newCommand(rest);
        if (command == "metadata")
            return metadataCommand(rest);
        if (command == "delete")
            return deleteCommand(rest);
        if (command == "trash")
            return trashCommand(rest);
        if (command == "restore")
            return restoreCommand(rest);
        if (command == "empty-trash")
            return emptyTrashCommand(rest);
        if (command == "outline")
            return outlineCommand(rest);
        if (command == "set")
            return setCommand(rest);
        if (command == "bible")
            return bibleCommand(rest);
        if (command == "backup")
            return backup(rest);
        if (command == "backups")
            return backups(rest);
        if (command == "check")
            return check(rest);
        if (command == "recover")
            return recover(rest);
        return usage(fmt::format("unknown command '{}'", command));
    }

private:
    // For a line that cannot be carried out whatever the files hold. The status differs from
    // failure()'s, so a script can tell a mistyped command from work that went wrong.
    int usage(const std::string& reason)
    {
        m_err << "fenn: " << reason << " (see fenn --help)\n";
        return kExitUsage;
    }
    // For a line that was well formed but whose work failed. The reason goes to the error stream,
    // and the output stream is left alone.
    int failure(const std::string& reason)
    {
        m_err << "fenn: " << reason << '\n';
        return kExitFailure;
    }
    int failure(const Error& error) { return failure(error.message); }

    // Prints the tree that opening the workspace returned, in the form of the archive's manifest;
    // no chapter text is asked for here.
    int tree(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {});
        // `parsed` is a named constant, so this pointer and the reference taken from it below stay
        // valid until the method returns. The other commands unpack their lines in the same way.
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        // Also guards words[0] below, which must not be read when no word was given.
        if (line.words.size() != 1)
            return usage("tree takes one WORKSPACE");
        const auto opened = openExistingWorkspace(m_store, line.words[0]);
        if (!opened)
            return failure(opened.error());
        m_out << publishing::workspaceManifestJson(*opened) << '\n';
        return kExitOk;
    }

    // Both kinds of export end in one ExportProduct, which goes through the app's FileChooser with
    // ArgumentDialogs answering in place of a person. Only the building differs: one book with its
    // resolved metadata, or the archive of the whole workspace.
    int exportCommand(const std::vector<std::string>& args)
    {
        if (args.empty())
            return usage("export needs a format: docx, epub, pdf or zip");
        const std::string& format = args.front();
        const auto bookFormat = bookExportFormat(format);
        // Decides between the two kinds throughout the method, and guards the uses of *bookFormat,
        // *series and *bookSlug, which are empty or unchecked for the archive.
        const bool book = bookFormat.has_value();
        if (!book && format != "zip")
            return usage(fmt::format("unknown export format '{}'", format));
        // The archive is not offered --series and --book, so "export zip W --series a" is refused
        // as an unknown option; were they allowed, the user might take the whole archive for one
        // series.
        const std::vector<std::string> allowed =
            book ? std::vector<std::string>{"--series", "--book", "--output"}
                 : std::vector<std::string>{"--output"};
        const auto parsed = parseLine({args.begin() + 1, args.end()}, allowed, {"--force"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage(fmt::format("export {} takes one WORKSPACE", format));
        const auto series = option(line, "--series");
        const auto bookSlug = option(line, "--book");
        // The presence checked here is what allows *series and *bookSlug to be read further down.
        if (book && (!series || !bookSlug))
            return usage(fmt::format("export {} needs --series and --book", format));

        const auto opened = openExistingWorkspace(m_store, line.words[0]);
        if (!opened)
            return failure(opened.error());
        // --force matters only without -o. A path given with -o is accepted even when the file
        // exists, because the user named it; the suggested name was not chosen by anyone, so
        // replacing it has to be asked for.
        ArgumentDialogs dialogs(option(line, "--output"), std::nullopt,
                                line.flags.contains("--force"));
        store::FileUtilities files(m_store);
        workspace::FileChooser chooser(dialogs, files);
        Result<publishing::ExportProduct> built;
        if (book) {
            // Checked before anything is built, so a slug that is not in the tree ends with its
            // own reason and no file is written.
            if (const VoidResult present = requireBook(*opened, *series, *bookSlug); !present)
                return failure(present.error());
            publishing::ExportMetadataStore metadata(m_store);
            metadata.loadWorkspaceExportMetadata();
            const auto resolved = metadata.bookExportMetadata(*series, *bookSlug);
            const std::string name = publishing::bookDisplayName(*opened, *series, *bookSlug);
            built =
                publishing::exportBookAs(*bookFormat, m_store, *series, *bookSlug, resolved, name);
        } else {
            auto archived = publishing::exportWorkspaceArchive(m_store, *opened);
            if (archived) {
                // A chapter that cannot be read does not stop the archive. It is named on the
                // error stream, the rest is still saved, and the exit status remains that of
                // success.
                for (const publishing::LeftOutChapter& chapter : archived->leftOut)
                    m_err << "fenn: not exported, cannot be read: " << chapter.seriesName
                          << " \u203A " << chapter.bookName << " \u203A " << chapter.chapterName
                          << " (" << chapter.reason << ")\n";
                built = std::move(archived->product);
            } else {
                // Handed on through `built`, so that both kinds of export report a failure at the
                // one check below.
                built = fail(std::move(archived.error()));
            }
        }
        if (!built)
            return failure(built.error());
        // Three outcomes are folded into this value: an error, an empty answer when the save
        // dialog was cancelled, and the path written. That is why it is looked into twice, and
        // printed with two stars.
        const auto done = chooser.saveProductFile(built->data(), built->suggestedName);
        if (!done)
            return failure(done.error());
        // ArgumentDialogs cancels in one case: no -o, no --force, and the suggested name is taken.
        // Running the same plain export twice in one folder ends here the second time, and
        // chosenPath() still holds the refused name for the message.
        if (!*done)
            return failure(fmt::format("'{}' already exists; name it with -o to replace it, or "
                                       "add --force",
                                       dialogs.chosenPath()));
        m_out << **done << '\n';
        return kExitOk;
    }

    // Handles the manuscript formats, which add one book to an existing workspace, and passes
    // "epub" on to importEpub, which takes other arguments and creates the workspace.
    int importCommand(const std::vector<std::string>& args)
    {
        if (args.empty())
            return usage("import needs a format: epub, docx, md or txt");
        const std::string& format = args.front();
        if (format == "epub")
            return importEpub({args.begin() + 1, args.end()});
        const auto manuscriptFormat = manuscriptFormatNamed(format);
        if (!manuscriptFormat)
            return usage(fmt::format("unknown import format '{}'", format));
        const auto parsed =
            parseLine({args.begin() + 1, args.end()}, {"--series", "--book", "--split"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        // The order matters below: words[0] is the manuscript to read and words[1] the workspace
        // it goes into.
        if (line.words.size() != 2)
            return usage(fmt::format("import {} takes FILE and WORKSPACE", format));
        ManuscriptImportOptions options;
        // The empty string stands for no --series given, the case in which the book gets a new
        // series. The book's name stays optional, so that without --book the name can come from
        // the document.
        options.seriesSlug = option(line, "--series").value_or(std::string());
        options.bookName = option(line, "--book");
        // Without --split the rule is left as the options start out, and the choice falls to the
        // importer. A given but unknown name must not fall into that case, so it is refused here.
        if (const auto split = option(line, "--split")) {
            options.rule = chapterRuleNamed(*split);
            if (!options.rule)
                return usage(fmt::format("unknown --split rule '{}' (heading1, heading2, "
                                         "chapter-lines, one-chapter)",
                                         *split));
        }
        const auto added = importManuscriptIntoWorkspace(m_store, *manuscriptFormat, line.words[0],
                                                         line.words[1], options);
        if (!added)
            return failure(added.error());
        // The book has been added by now, so these are remarks and not errors. They stay off the
        // output stream, where a script expects nothing but the new book's slug.
        for (const std::string& note : added->notes)
            m_err << "fenn: " << note << '\n';
        m_out << added->added.bookSlug << '\n';
        return kExitOk;
    }

    // Allows no options at all: the EPUB fills a whole new workspace, so there is no series or
    // book to choose. The first word is the file read, the second the file created.
    int importEpub(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 2)
            return usage("import epub takes BOOK.epub and NEW workspace file");
        const auto done = importEpubAsNewWorkspace(m_store, line.words[0], line.words[1]);
        if (!done)
            return failure(done.error());
        // Lists the entries that had to be read leniently. The import has succeeded all the same,
        // so the status is that of success and the new file's path is still printed.
        for (const std::string& entry : *done)
            m_err << "fenn: read as HTML, not being well-formed XML: " << entry << '\n';
        m_out << line.words[1] << '\n';
        return kExitOk;
    }

    // Prints matches while the scan is running, so a long search shows its first results early and
    // the matches of all chapters need not be held at once. With --count the same scan only adds
    // up numbers.
    int find(const std::vector<std::string>& args)
    {
        const auto parsed =
            parseLine(args, {}, {"--case", "--words", "--regex", "--json", "--count"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 2)
            return usage("find takes WORKSPACE and TEXT");
        // An empty text is given by `find W ""`, which passes the check on the number of words.
        if (line.words[1].empty())
            return usage("find needs a TEXT to look for");
        // Built before the workspace is opened, so a malformed expression is answered as a wrong
        // command line without the file being touched. Without --regex the text is taken
        // literally.
        const auto matcher =
            document::TextMatcher::create(QString::fromStdString(line.words[1]),
                                          {.matchCase = line.flags.contains("--case"),
                                           .wholeWords = line.flags.contains("--words"),
                                           .regularExpression = line.flags.contains("--regex")});
        if (!matcher)
            return usage("TEXT is not a regular expression: " + matcher.error().message);
        const auto opened = openExistingWorkspace(m_store, line.words[0]);
        if (!opened)
            return failure(opened.error());
        const bool json = line.flags.contains("--json");
        const bool countOnly = line.flags.contains("--count");
        // Matches are printed, or counted, chapter by chapter as they are found.
        FindPrinter printer(m_out, json);
        std::size_t matches = 0;
        std::size_t chapters = 0;
        // With --count the limit on listed matches is 0, since only each chapter's count is used
        // and collecting places and context lines would be wasted work.
        const auto searched = workspace::scanChapters(
            m_store, *matcher, {}, {}, countOnly ? 0 : workspace::kListEveryMatch,
            [&](workspace::ChapterMatches& chapter) -> VoidResult {
                // Adds the chapter's own count and not the length of a list, which would be 0
                // under --count. Three matches in one chapter and two in another give matches = 5
                // and chapters = 2.
                matches += chapter.count;
                ++chapters;
                if (!countOnly)
                    printer.print(chapter);
                return {};
            },
            [&](workspace::UnreadableChapter& chapter) {
                // Returns nothing, so unlike the callback above it has no way to end the scan: the
                // chapter is named on the error stream and does not change the exit status.
                m_err << "fenn: not searched, cannot be read: " << placeName(chapter.place) << " ("
                      << chapter.reason << ")\n";
            });
        if (!searched)
            return failure(searched.error());
        // Plans belong to the listing only. The two numbers of --count are about chapters, so the
        // plans are not searched for them.
        if (!countOnly) {
            // Then the plans, listed apart from the chapters.
            std::vector<workspace::PlanMatches> plans;
            std::vector<workspace::UnreadablePlan> unreadablePlans;
            if (auto planned =
                    workspace::searchPlans(m_store, *matcher, {}, {}, plans, unreadablePlans);
                !planned)
                return failure(planned.error());
            // Printed after the last chapter and before finish(), which has to come last because
            // the printer writes its output piece by piece.
            printer.printPlans(plans);
            printer.finish();
        } else if (json)
            m_out << nlohmann::ordered_json{{"matches", matches}, {"chapters", chapters}}.dump()
                  << '\n';
        else
            m_out << matches << '\n';
        // Finding nothing is not a failure: the status is the same with no match as with many.
        return kExitOk;
    }

    // The pattern, the scope's shape and the scope's presence in the tree are all checked before
    // replaceInChapters is called, because that one call changes every matching chapter in the
    // scope.
    int replace(const std::vector<std::string>& args)
    {
        const auto parsed =
            parseLine(args, {"--series", "--book"}, {"--case", "--words", "--regex"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 3)
            return usage("replace takes WORKSPACE, TEXT and REPLACEMENT");
        if (line.words[1].empty())
            return usage("replace needs a TEXT to look for");
        // Empty strings stand for options not given: both empty means the whole workspace, a
        // series alone means all its books. A book without a series is refused below, since its
        // slug is looked up within its series.
        const workspace::SearchScope scope{option(line, "--series").value_or(std::string()),
                                           option(line, "--book").value_or(std::string())};
        if (scope.seriesSlug.empty() && !scope.bookSlug.empty())
            return usage("--book needs the --series it is in");
        const auto matcher =
            document::TextMatcher::create(QString::fromStdString(line.words[1]),
                                          {.matchCase = line.flags.contains("--case"),
                                           .wholeWords = line.flags.contains("--words"),
                                           .regularExpression = line.flags.contains("--regex")});
        if (!matcher)
            return usage("TEXT is not a regular expression: " + matcher.error().message);
        // Opened for change, unlike the commands that only read and use openExistingWorkspace.
        const auto opened = openWorkspaceForChange(m_store, line.words[0]);
        if (!opened)
            return failure(opened.error());
        // Stops a slug that is not in the tree with a reason of its own; otherwise a mistyped name
        // could look like a search that merely found nothing to replace.
        if (const VoidResult present = requireScope(*opened, scope.seriesSlug, scope.bookSlug);
            !present)
            return failure(present.error());
        const auto replaced = workspace::replaceInChapters(
            m_store, *matcher, QString::fromStdString(line.words[2]), scope);
        if (!replaced)
            return failure(replaced.error());
        // Each noun follows its own number: 3 matches in 1 chapter print "replaced 3 matches in 1
        // chapter", and a text that is not found prints "replaced 0 matches in 0 chapters" with
        // the status of success.
        m_out << fmt::format("replaced {} {} in {} {}\n", replaced->replaced,
                             replaced->replaced == 1 ? "match" : "matches", replaced->chapters,
                             replaced->chapters == 1 ? "chapter" : "chapters");
        return kExitOk;
    }

    // The whole text, plain or JSON, is built before any of it is printed, so a failure leaves the
    // output stream empty.
    int statsCommand(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {}, {"--json"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("stats takes one WORKSPACE");
        const auto opened = openExistingWorkspace(m_store, line.words[0]);
        if (!opened)
            return failure(opened.error());
        // The writing day is read once here and passed in, so the figures of one run all refer to
        // the same day, even when midnight passes meanwhile.
        const auto statistics = writingStatistics(m_store, *opened, store::currentWritingDay(),
                                                  line.flags.contains("--json"));
        if (!statistics)
            return failure(statistics.error());
        // These chapters are missing from the totals below. Naming them on the error stream tells
        // the user why a sum is low, and keeps JSON output parseable.
        for (const std::string& chapter : statistics->uncountable)
            m_err << "fenn: not counted, cannot be read: " << chapter << '\n';
        m_out << statistics->text;
        return kExitOk;
    }

    // Works on the file at its path and not through the open store: m_store serves only to give
    // the workspace its id, and has let go of the file before the backup starts.
    int backup(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {"--output"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("backup takes one WORKSPACE");
        const std::string& path = line.words[0];
        if (!QFileInfo(QString::fromStdString(path)).isFile())
            return failure(fmt::format("no workspace file at '{}'", path));
        // Comes before the copy, so that the backup holds the id as well. It may write to the
        // workspace, but only when no id was found.
        if (auto identified = identifyWorkspace(m_store, path); !identified)
            return failure(identified.error());
        const auto target = option(line, "--output");
        // With -o the backup goes to the named file, and neither the backup settings nor the
        // current time is consulted; without it both are passed on for the workspace's folder of
        // backups.
        const auto made = target ? workspace::backUpWorkspaceTo(path, *target)
                                 : workspace::backUpWorkspace(path, workspace::loadBackupSettings(),
                                                              QDateTime::currentDateTime());
        if (!made)
            return failure(made.error());
        m_out << made->path << '\n';
        return kExitOk;
    }

    // Does not open the workspace: its path is enough to find the folder of backups, and the word
    // counts come from the backups themselves.
    int backups(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {}, {"--json"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("backups takes one WORKSPACE");
        const std::string& path = line.words[0];
        if (!QFileInfo(QString::fromStdString(path)).isFile())
            return failure(fmt::format("no workspace file at '{}'", path));
        const auto folder = workspace::backupFolderOf(path, workspace::loadBackupSettings());
        if (!folder)
            return failure(folder.error());
        std::vector<ListedBackup> listed;
        // Neither this loop nor backupsOutput sorts, so the order printed is the one listBackups
        // returns.
        for (workspace::BackupFile& file : workspace::listBackups(*folder)) {
            // Read before the next line moves `file` into the list, after which its path can no
            // longer be relied on.
            const auto words = workspace::workspaceWords(file.path);
            // A backup that cannot be read is listed with -1 words and not left out, so the user
            // sees that it exists and is no use for restoring.
            listed.push_back({std::move(file), words.value_or(-1)});
        }
        m_out << backupsOutput(listed, line.flags.contains("--json"));
        return kExitOk;
    }

    // Prints a report in either case and speaks through the exit status as well. Being unable to
    // check the file at all is a different outcome: then there is only a reason on the error
    // stream.
    int check(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("check takes one WORKSPACE");
        // Read as it is: neither brought up to date nor copied, so what is checked is the file.
        const std::string& path = line.words[0];
        if (!QFileInfo::exists(QString::fromStdString(path)))
            return failure(fmt::format("no workspace file at '{}'", path));
        // Asked before SQLite opens the file, so a file of another kind gets its own reason and is
        // not reported as a damaged workspace.
        if (auto ours = store::refuseWhatIsNotOurs(path, store::FileUse::Read); !ours)
            return failure(ours.error());
        // Opens the database directly, where other commands go through a function that takes the
        // store. m_store is built on this same database, so checkWorkspace below reads the file
        // opened here.
        if (auto opened = m_database.open(path, host::DbAccess::ReadOnly); !opened)
            return failure(opened.error());
        const auto report = workspace::checkWorkspace(m_store);
        if (!report)
            return failure(fmt::format("'{}' cannot be read: {}", path, report.error().message));
        m_out << checkOutput(path, *report);
        // Damage gives the failure status although the check itself worked, so a script can test a
        // workspace without reading the report.
        return report->damaged() ? kExitFailure : kExitOk;
    }

    // Hands both paths on and does not use the session's own store. There is no default name for
    // the new file, so -o is required here although it is optional for export and backup.
    int recover(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {"--output"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        const auto target = option(line, "--output");
        if (line.words.size() != 1 || !target)
            return usage("recover takes one WORKSPACE and -o NEW");
        if (!QFileInfo::exists(QString::fromStdString(line.words[0])))
            return failure(fmt::format("no workspace file at '{}'", line.words[0]));
        // An existing target is refused, so a recovery cannot replace another workspace, or the
        // damaged one when its own path is given as the target.
        const auto report =
            workspace::recoverWorkspace(line.words[0], *target, workspace::ExistingTarget::Refuse);
        if (!report)
            return failure(report.error());
        m_out << recoveryOutput(*target, *report);
        // The status is that of success even when the report lists chapters that could not be
        // copied; only a recovery that could not be made at all is a failure.
        return kExitOk;
    }

    // Prints the path exactly as it was typed, so the output can be given to the import commands
    // that fill the new workspace.
    int newCommand(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {"--name"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("new takes one WORKSPACE file to create");
        const std::string& path = line.words[0];
        // completeBaseName drops the folder and only the last suffix: "books/My.Saga.fenn" is
        // named "My.Saga".
        const auto name =
            option(line, "--name")
                .value_or(QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString());
        if (const VoidResult created = createEmptyWorkspace(m_store, path, name); !created)
            return failure(created.error());
        m_out << path << '\n';
        return kExitOk;
    }

    // One command for reading and for changing: with no --set it prints the report from a
    // workspace opened for reading; with at least one it opens the file for writing, sets the
    // fields and prints the report that results.
    int metadataCommand(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {"--series", "--book", "--set"}, {"--json"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("metadata takes one WORKSPACE");
        // Both parts stay optional: neither given means the workspace itself, a series alone the
        // series, and both the book.
        const MetadataScope scope{option(line, "--series"), option(line, "--book")};
        if (scope.bookSlug && !scope.seriesSlug)
            return usage("metadata --book needs --series");
        std::vector<std::pair<std::string, std::string>> fields;
        // Walks `given` and not `options`, which would keep only the last --set. The pairs for
        // --series and --book are in this list too, and are passed over.
        for (const auto& [name, value] : line.given) {
            if (name != "--set")
                continue;
            // All the assignments are read before the workspace is opened, so in "--set author=A
            // --set nonsense" the second one ends the command before the first has been stored.
            auto field = metadataAssignment(value);
            if (!field)
                return usage(field.error().message);
            fields.push_back(std::move(*field));
        }
        // Decides between reading and writing. A line without --set must not open the file for
        // writing merely to show it.
        if (fields.empty()) {
            const auto opened = openExistingWorkspace(m_store, line.words[0]);
            if (!opened)
                return failure(opened.error());
            const auto report =
                metadataReport(m_store, *opened, scope, line.flags.contains("--json"));
            if (!report)
                return failure(report.error());
            m_out << *report;
            return kExitOk;
        }
        const QFileInfo file(QString::fromStdString(line.words[0]));
        // Gives a plain reason when the path is missing or names a folder, before the open for
        // writing is tried.
        if (!file.isFile())
            return failure(fmt::format("no workspace file at '{}'", line.words[0]));
        const auto opened = store::openWorkspace(m_store, line.words[0]);
        if (!opened)
            return failure(opened.error());
        if (const VoidResult set = setMetadataFields(m_store, *opened, scope, fields); !set)
            return failure(set.error());
        // Built after the fields are set, so what is printed already includes the change.
        const auto report = metadataReport(m_store, *opened, scope, line.flags.contains("--json"));
        if (!report)
            return failure(report.error());
        m_out << *report;
        return kExitOk;
    }

    // A command's printed result, or its failure.
    int printed(const Result<std::string>& result)
    {
        // The error's reason is printed by failure(); the text is written as it stands, so a
        // result has to bring its own line breaks.
        if (!result)
            return failure(result.error());
        m_out << *result;
        return kExitOk;
    }

    // The deepest slug given decides what is moved. Opening the workspace is left to
    // moveItemToTrash, which is why the path is handed on and not a tree.
    int deleteCommand(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {"--series", "--book", "--chapter"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("delete takes one WORKSPACE");
        const auto series = option(line, "--series");
        const auto book = option(line, "--book");
        const auto chapter = option(line, "--chapter");
        if (!series)
            return usage("delete needs --series");
        // Together with the check above it makes the slugs an unbroken chain: a chapter implies a
        // book, and a book implies a series. The choice of kind below depends on that.
        if (chapter && !book)
            return usage("delete --chapter needs --book");
        // Tested from the deepest level up, because a chapter's line carries a book and a series
        // as well. "--series a --book b" gives a Book with the slugs "a", "b" and an empty
        // chapter.
        const store::ItemKind kind = chapter ? store::ItemKind::Chapter
                                     : book  ? store::ItemKind::Book
                                             : store::ItemKind::Series;
        return printed(moveItemToTrash(
            m_store, line.words[0],
            {kind, *series, book.value_or(std::string()), chapter.value_or(std::string())}));
    }

    int trashCommand(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {}, {"--json"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("trash takes one WORKSPACE");
        // Only the opening counts here: the tree it returns is dropped, and trashListing reads
        // from the store that is now open.
        if (const auto opened = openExistingWorkspace(m_store, line.words[0]); !opened)
            return failure(opened.error());
        return printed(trashListing(m_store, line.flags.contains("--json")));
    }

    // Puts back one item by its number. Without options it returns to where it was; --series and
    // --book name another parent for it.
    int restoreCommand(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {"--series", "--book"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 2)
            return usage("restore takes WORKSPACE and ID");
        std::int64_t id = 0;
        const std::string& idText = line.words[1];
        // from_chars stops at the first character that does not belong to the number, so `end` has
        // to reach the end of the text: "12x" reads 12 but stops at "x" and is refused. Empty
        // text, a leading blank or plus sign, and a number too large for 64 bits come back as
        // errors, while 0 parses and falls to the last test.
        const auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        if (error != std::errc() || end != idText.data() + idText.size() || id <= 0)
            return usage(
                fmt::format("ID must be a number from the Trash's list, not '{}'", idText));
        const auto series = option(line, "--series");
        const auto book = option(line, "--book");
        if (book && !series)
            return usage("restore needs --series with --book");
        // Empty means back to its former place, which is not the same as a RestoreInto with an
        // empty book slug: that one names a series only.
        std::optional<store::RestoreInto> into;
        if (series)
            into = store::RestoreInto{*series, book.value_or(std::string())};
        return printed(restoreItem(m_store, line.words[0], id, into));
    }

    // Asks for no confirmation, since the command's name is the request. What it deletes cannot be
    // brought back with the restore command.
    int emptyTrashCommand(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("empty-trash takes one WORKSPACE");
        return printed(emptyTrashNow(m_store, line.words[0]));
    }

    // The checks on the slugs' shape are made here; whether they exist is left to outlineListing,
    // which gets the tree along with them.
    int outlineCommand(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {"--series", "--book"}, {"--json"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("outline takes one WORKSPACE");
        const auto series = option(line, "--series");
        const auto book = option(line, "--book");
        if (book && !series)
            return usage("outline --book needs --series");
        const auto opened = openExistingWorkspace(m_store, line.words[0]);
        if (!opened)
            return failure(opened.error());
        // Empty slugs widen the listing: no book means all of the series, and no series means
        // every series.
        return printed(outlineListing(m_store, *opened, series.value_or(std::string()),
                                      book.value_or(std::string()), line.flags.contains("--json")));
    }

    // Gathers the changes first and opens nothing itself: setItemPlan gets the path, the item and
    // the change together, after the line has passed all the checks.
    int setCommand(const std::vector<std::string>& args)
    {
        const auto parsed = parseLine(args, {"--series", "--book", "--chapter", "--status",
                                             "--label", "--synopsis", "--target"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("set takes one WORKSPACE");
        const auto series = option(line, "--series");
        const auto book = option(line, "--book");
        const auto chapter = option(line, "--chapter");
        if (!series)
            return usage("set needs --series");
        if (chapter && !book)
            return usage("set --chapter needs --book");
        // A field left without a value means "do not change", while an empty string is a value and
        // clears the field. The options are therefore passed on as they are, not turned into empty
        // strings as the slugs are.
        store::PlanChange change{option(line, "--status"), option(line, "--label"),
                                 option(line, "--synopsis"), std::nullopt};
        if (const auto target = option(line, "--target")) {
            std::int64_t words = 0;
            const auto [end, error] =
                std::from_chars(target->data(), target->data() + target->size(), words);
            // Zero is let through, unlike for the restore command's ID, because a target of 0
            // removes the target. "1,000" stops at the comma and is refused; so are an empty
            // value, "-5", and a number too large for 64 bits.
            if (error != std::errc() || end != target->data() + target->size() || words < 0)
                return usage(fmt::format("--target must be a number of words, not '{}'", *target));
            change.target = words;
        }
        // Tests whether the fields were given and not what they hold, so `--synopsis ""` or
        // "--target 0" alone is a change.
        if (!change.status && !change.label && !change.synopsis && !change.target)
            return usage("set needs --status, --label, --synopsis or --target");
        const store::ItemKind kind = chapter ? store::ItemKind::Chapter
                                     : book  ? store::ItemKind::Book
                                             : store::ItemKind::Series;
        // Refused and not ignored, so "set W --series a --synopsis T --status Draft" does not
        // store the synopsis and silently drop the status.
        if (kind == store::ItemKind::Series && (change.status || change.label || change.target))
            return usage("a series has only a synopsis; give --book for a status, label or "
                         "target");
        return printed(setItemPlan(
            m_store, line.words[0],
            {kind, *series, book.value_or(std::string()), chapter.value_or(std::string())},
            change));
    }

    // The word "add" directly after the command is taken for the subcommand, so a workspace file
    // of that name has to be written "./add".
    int bibleCommand(const std::vector<std::string>& args)
    {
        if (!args.empty() && args.front() == "add")
            return bibleAddCommand({args.begin() + 1, args.end()});
        const auto parsed = parseLine(args, {"--series"}, {"--json"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("bible takes one WORKSPACE");
        const auto opened = openExistingWorkspace(m_store, line.words[0]);
        if (!opened)
            return failure(opened.error());
        // The series is passed as an optional and not as an empty string: without the option the
        // entries of every bible are listed.
        return printed(bibleListing(m_store, *opened, option(line, "--series"),
                                    line.flags.contains("--json")));
    }

    // Requires a kind and a name, and passes the kind on as typed, with no check of its own.
    // Without --series the slug is empty, which stands for the workspace's own bible.
    int bibleAddCommand(const std::vector<std::string>& args)
    {
        const auto parsed =
            parseLine(args, {"--series", "--kind", "--name", "--alias", "--description"});
        if (const auto* error = std::get_if<UsageError>(&parsed))
            return usage(error->reason);
        const auto& line = std::get<ParsedLine>(parsed);
        if (line.words.size() != 1)
            return usage("bible add takes one WORKSPACE");
        const auto kind = option(line, "--kind");
        const auto name = option(line, "--name");
        if (!kind || !name)
            return usage("bible add needs --kind and --name");
        // Looked up in `repeated`, since `options` would hold only the last alias: "--alias Lizzy
        // --alias Eliza" gives both, in that order. The entry is missing altogether when no alias
        // was given, hence the test for the end below.
        const auto aliases = line.repeated.find("--alias");
        return printed(addBibleEntry(
            m_store, line.words[0],
            {0, option(line, "--series").value_or(std::string()), *kind, *name,
             aliases == line.repeated.end() ? std::vector<std::string>() : aliases->second,
             option(line, "--description").value_or(std::string())}));
    }

    std::ostream& m_out;
    std::ostream& m_err;
    // Declared before m_store, which is built on it. Members are created in this order and
    // destroyed in reverse, so the database is there for as long as the store is; swapping the two
    // would break that.
    host::Database m_database;
    store::Store m_store{m_database};
};

} // namespace

// The session is a temporary: its store and database are gone when the statement ends, so two
// calls share no open workspace. The streams are the caller's, which lets the commands write to
// something other than the terminal.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return Session(out, err).run(args);
}

// Looks only at the two places where run() and exportCommand() read the command and the format,
// and does not check the rest: "export pdf" without a workspace also answers true, though it ends
// as a usage error. Must be kept in step with those two if the format's place changes.
bool needsFonts(const std::vector<std::string>& args)
{
    return args.size() >= 2 && args[0] == "export" && args[1] == "pdf";
}

} // namespace fenn::cli
