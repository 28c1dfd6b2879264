#include "epub_reader.h"

#include "epub_styles.h"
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

// The book's style sheets: every CSS item of the manifest, in manifest order. One that cannot be
// read gives no styles; its text is still imported.
EmphasisStyles bookStyles(ZipReader& zip, const std::vector<ManifestItem>& items,
                          const std::string& base)
{
    EmphasisStyles styles;
    for (const ManifestItem& item : items) {
        if (item.mediaType != "text/css")
            continue;
        const auto href = percentDecode(item.href);
        if (!href)
            continue;
        const auto css = zip.read(base.empty() ? *href : base + "/" + *href, kMaxEpubDocumentBytes);
        if (css && *css)
            styles.addStyleSheet(**css);
    }
    return styles;
}

struct Package
{
    std::vector<std::pair<std::string, std::string>> metadata;
    std::unordered_map<std::string, ManifestItem> manifest; // by id; a later item wins
    std::vector<ManifestItem> items;                        // in manifest order
    std::vector<std::string> spine;                         // idrefs, empty ones left out
    bool readAsHtml = false;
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

// The archive's one package document, when it holds exactly one: the book's contents where its
// container does not say where they are.
std::optional<std::string> onlyPackage(const ZipReader& zip)
{
    std::optional<std::string> found;
    for (const std::string& name : zip.names()) {
        std::string lower = name;
        std::ranges::transform(lower, lower.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
        if (!lower.ends_with(".opf"))
            continue;
        if (found)
            return std::nullopt;
        found = name;
    }
    return found;
}

// The path the container names, or the failure that it names none.
Result<std::string> namedPackagePath(ZipReader& zip)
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
    parseMarkup(document, **container);
    const auto rootfile = firstElement(document, [](auto node) { return named(node, "rootfile"); });
    if (!rootfile)
        return fail(damagedBook("rootfile not found in container.xml"));
    std::string path = rootfile.attribute("full-path").value();
    if (path.empty())
        return fail(damagedBook("full-path attribute missing on rootfile"));
    return folder + path;
}

// The package document's path and text. Where the container is missing or broken, or names an
// entry that is not there (a folder, say), the archive's only package document is read, as
// reading systems do; without one, the container's failure stands.
Result<std::pair<std::string, std::string>> packageDocument(ZipReader& zip)
{
    auto path = namedPackagePath(zip);
    if (path) {
        auto text = readEntry(zip, *path);
        if (!text)
            return fail(std::move(text.error()));
        if (*text)
            return std::pair{std::move(*path), std::move(**text)};
    }
    if (const auto only = onlyPackage(zip)) {
        auto text = readEntry(zip, *only);
        if (!text)
            return fail(std::move(text.error()));
        if (*text)
            return std::pair{*only, std::move(**text)};
    }
    if (!path)
        return fail(std::move(path.error()));
    return fail(damagedBook("OPF file '" + *path + "' not found in EPUB"));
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
    Package package;
    package.readAsHtml = parseMarkup(document, text) == MarkupReading::Html;
    if (const auto metadata =
            firstElement(document, [](auto node) { return named(node, "metadata"); }))
        package.metadata = readMetadata(metadata);
    walkBelow(document, [&](pugi::xml_node node) {
        if (named(node, "item") && named(node.parent(), "manifest")) {
            ManifestItem item{node.attribute("href").value(), node.attribute("media-type").value()};
            package.items.push_back(item);
            package.manifest[node.attribute("id").value()] = std::move(item);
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
    auto found = packageDocument(*zip);
    if (!found)
        return fail(std::move(found.error()));
    const std::string& path = found->first;
    Package package = readPackage(found->second);

    const auto slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? std::string() : path.substr(0, slash);

    const EmphasisStyles styles = bookStyles(*zip, package.items, base);
    EpubContent content{std::move(package.metadata), {}, {}};
    if (package.readAsHtml)
        content.readAsHtml.push_back(path);
    ImportBudget budget;
    for (std::size_t s = 0; s < package.spine.size(); ++s) {
        const auto item = package.manifest.find(package.spine[s]);
        if (item == package.manifest.end() ||
            item->second.mediaType.find("html") == std::string::npos)
            continue;
        auto href = percentDecode(item->second.href);
        if (!href)
            return fail(std::move(href.error()));
        const std::string entry = base.empty() ? *href : base + "/" + *href;
        auto document = readEntry(*zip, entry);
        if (!document)
            return fail(std::move(document.error()));
        if (!*document)
            continue;
        EpubChapterText text = parseEpubChapter(**document, package.direction, styles);
        if (text.readAsHtml &&
            std::ranges::find(content.readAsHtml, entry) == content.readAsHtml.end())
            content.readAsHtml.push_back(entry);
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
