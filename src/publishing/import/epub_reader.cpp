#include "epub_reader.h"

#include "publishing/formats/xml_reading.h"
#include "publishing/formats/zip_reader.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <unordered_map>

namespace fenn::publishing {

namespace {

struct ManifestItem
{
    std::string href;
    std::string mediaType;
};

struct Package
{
    std::vector<std::pair<std::string, std::string>> metadata;
    std::unordered_map<std::string, ManifestItem> manifest; // by id; a later item wins
    std::vector<std::string> spine;                         // idrefs, empty ones left out
    // The spine's "page-progression-direction": the book reads right to left or left to right.
    document::Direction direction = document::Direction::Auto;
};

// Package and container elements count by local name: producers prefix every one of them
// ("opf:package") as readily as they use a default namespace.
bool named(pugi::xml_node element, std::string_view name)
{
    return element.type() == pugi::node_element && localName(element) == name;
}

// An XML document's bytes; a missing and an empty entry both give nothing. The size and the
// amount of markup are checked before the document is parsed: a parsed node costs far more
// memory than the bytes that make it.
Result<std::optional<std::string>> readEntry(ZipReader& zip, const std::string& name)
{
    auto bytes = zip.read(name, kMaxEpubDocumentBytes);
    if (bytes && *bytes && (*bytes)->empty())
        return std::nullopt;
    if (bytes && *bytes &&
        std::ranges::count(**bytes, '<') > std::ptrdiff_t(kMaxEpubDocumentMarkup))
        return fail(ErrorKind::TooLarge, fmt::format("'{}' in EPUB holds more than {} tags", name,
                                                     kMaxEpubDocumentMarkup));
    return bytes;
}

// Counts what the chapters read so far hold against the bounds of one import.
class ImportBudget
{
public:
    [[nodiscard]] VoidResult take(const std::vector<document::Block>& blocks)
    {
        m_paragraphs += blocks.size();
        for (const document::Block& block : blocks)
            for (const document::Leaf& leaf : block.children)
                if (const auto* text = std::get_if<document::TextLeaf>(&leaf))
                    m_textBytes += text->text.size();
        if (m_paragraphs > kMaxEpubParagraphs)
            return fail(ErrorKind::TooLarge,
                        fmt::format("the EPUB is too large to import: more than {} paragraphs",
                                    kMaxEpubParagraphs));
        if (m_textBytes > kMaxEpubTextBytes)
            return fail(ErrorKind::TooLarge,
                        fmt::format("the EPUB is too large to import: more than {} MiB of text",
                                    kMaxEpubTextBytes >> 20));
        return {};
    }

private:
    std::size_t m_paragraphs = 0;
    std::uint64_t m_textBytes = 0;
};

// The book is a ZIP archive but broken as an EPUB: it names no contents, or what it names is
// missing.
Error damagedBook(std::string message)
{
    return Error{
        .kind = ErrorKind::Damaged, .message = std::move(message), .format = FileFormat::Epub};
}

// Where the container document is: at the top, or, for books zipped with their folder
// ("Book/META-INF/container.xml"), one folder down, whose name then prefixes every path the
// book names.
std::string containerFolder(const ZipReader& zip)
{
    constexpr std::string_view kNested = "/META-INF/container.xml";
    for (const std::string& name : zip.names()) {
        if (name.ends_with(kNested) && name.size() > kNested.size() &&
            name.find('/') == name.size() - kNested.size())
            return name.substr(0, name.size() - kNested.size() + 1);
    }
    return {};
}

Result<std::string> packagePath(ZipReader& zip)
{
    auto container = readEntry(zip, "META-INF/container.xml");
    if (!container)
        return fail(std::move(container.error()));
    std::string folder;
    if (!*container) {
        folder = containerFolder(zip);
        if (!folder.empty()) {
            container = readEntry(zip, folder + "META-INF/container.xml");
            if (!container)
                return fail(std::move(container.error()));
        }
    }
    if (!*container)
        return fail(Error{.kind = ErrorKind::Unsupported,
                          .message = "META-INF/container.xml not found in EPUB",
                          .format = FileFormat::Epub});
    pugi::xml_document document;
    parseXml(document, **container);
    const auto rootfile = firstElement(document, [](auto node) { return named(node, "rootfile"); });
    if (!rootfile)
        return fail(damagedBook("rootfile not found in container.xml"));
    std::string path = rootfile.attribute("full-path").value();
    if (path.empty())
        return fail(damagedBook("full-path attribute missing on rootfile"));
    return folder + path;
}

std::vector<std::pair<std::string, std::string>> readMetadata(pugi::xml_node metadata)
{
    constexpr std::size_t count = std::size(kEpubMetadataNames);
    std::array<pugi::xml_node, count> first;
    walkBelow(metadata, [&](pugi::xml_node node) {
        if (node.type() == pugi::node_element) {
            for (std::size_t i = 0; i < count; ++i) {
                if (!first[i] && localName(node) == kEpubMetadataNames[i])
                    first[i] = node;
            }
        }
        return Walk::Descend;
    });
    std::vector<std::pair<std::string, std::string>> values;
    for (std::size_t i = 0; i < count; ++i) {
        if (!first[i])
            continue;
        if (auto text = trimmedText(textContent(first[i])); !text.empty())
            values.emplace_back(kEpubMetadataNames[i], std::move(text));
    }
    return values;
}

Package readPackage(std::string_view text)
{
    pugi::xml_document document;
    parseXml(document, text);
    Package package;
    if (const auto metadata =
            firstElement(document, [](auto node) { return named(node, "metadata"); }))
        package.metadata = readMetadata(metadata);
    walkBelow(document, [&](pugi::xml_node node) {
        if (named(node, "item") && named(node.parent(), "manifest")) {
            package.manifest[node.attribute("id").value()] = {node.attribute("href").value(),
                                                              node.attribute("media-type").value()};
        } else if (named(node, "spine")) {
            package.direction = document::directionFromName(
                trimmedText(node.attribute("page-progression-direction").value()));
        } else if (named(node, "itemref") && named(node.parent(), "spine")) {
            if (std::string idref = node.attribute("idref").value(); !idref.empty())
                package.spine.push_back(std::move(idref));
        }
        return Walk::Descend;
    });
    return package;
}

} // namespace

Result<EpubContent> readEpub(std::string_view epub)
{
    auto zip = ZipReader::open(epub);
    if (!zip)
        return fail(std::move(zip.error()));
    auto path = packagePath(*zip);
    if (!path)
        return fail(std::move(path.error()));
    auto packageText = readEntry(*zip, *path);
    if (!packageText)
        return fail(std::move(packageText.error()));
    if (!*packageText)
        return fail(damagedBook("OPF file '" + *path + "' not found in EPUB"));
    Package package = readPackage(**packageText);

    const auto slash = path->rfind('/');
    const std::string base = slash == std::string::npos ? std::string() : path->substr(0, slash);

    EpubContent content{std::move(package.metadata), {}};
    ImportBudget budget;
    for (std::size_t s = 0; s < package.spine.size(); ++s) {
        const auto item = package.manifest.find(package.spine[s]);
        if (item == package.manifest.end() ||
            item->second.mediaType.find("html") == std::string::npos)
            continue;
        auto href = percentDecode(item->second.href);
        if (!href)
            return fail(std::move(href.error()));
        auto document = readEntry(*zip, base.empty() ? *href : base + "/" + *href);
        if (!document)
            return fail(std::move(document.error()));
        if (!*document)
            continue;
        EpubChapterText text = parseEpubChapter(**document, package.direction);
        if (auto within = budget.take(text.blocks); !within)
            return fail(std::move(within.error()));
        content.chapters.push_back(
            {text.title.empty() ? "Chapter " + std::to_string(s + 1) : std::move(text.title),
             std::move(text.blocks), text.direction});
    }
    // An empty book would look like a successful import of a book that was not read.
    if (content.chapters.empty())
        return fail(damagedBook(kNoReadableSpine));
    return content;
}

const std::string* epubMetadata(const EpubContent& content, std::string_view name)
{
    for (const auto& [key, value] : content.metadata) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

} // namespace fenn::publishing
