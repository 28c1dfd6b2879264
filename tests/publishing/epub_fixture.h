#pragma once

#include "document/chapter_document.h"
#include "publishing/formats/zip_writer.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// Small EPUBs built from strings for the import tests.
namespace fenn::test {

using ZipFiles = std::vector<std::pair<std::string, std::string>>;

// A ZIP archive of the given entries, deflated, in order.
inline std::string zipOf(const ZipFiles& files)
{
    publishing::ZipWriter writer(0, 6);
    for (const auto& [name, bytes] : files)
        writer.addDeflated(name, bytes);
    auto archive = writer.finish();
    EXPECT_TRUE(archive.has_value()) << archive.error().message;
    return archive.value_or(std::string());
}

inline std::string containerXml(const std::string& packagePath)
{
    return "<?xml version=\"1.0\"?><container version=\"1.0\" "
           "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
           "<rootfile full-path=\"" +
           packagePath +
           "\" media-type=\"application/oebps-package+xml\"/></rootfiles></container>";
}

// A package document: `metadata` inside the metadata element, and one html manifest item and
// spine reference per (id, href) pair, in order.
inline std::string packageXml(const std::string& metadata,
                              const std::vector<std::pair<std::string, std::string>>& chapters,
                              const std::string& moreManifest = {})
{
    std::string manifest;
    std::string spine;
    for (const auto& [id, href] : chapters) {
        manifest +=
            "<item id=\"" + id + "\" href=\"" + href + "\" media-type=\"application/xhtml+xml\"/>";
        spine += "<itemref idref=\"" + id + "\"/>";
    }
    return "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
           "version=\"3.0\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">" +
           metadata + "</metadata><manifest>" + manifest + moreManifest + "</manifest><spine>" +
           spine + "</spine></package>";
}

inline std::string xhtml(const std::string& title, const std::string& body)
{
    return "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>" +
           title + "</title></head><body>" + body + "</body></html>";
}

// Imported blocks one line each, to compare with what a reader expects to see: "h2: " and the
// text for a heading, "p: " for a paragraph that starts with its tab (the tab not shown), "p!: "
// for one without, "***" for the editor's scene break. Inside, <b> and <i> mark the format bits,
// <br> a line break and <tab> a tab; with `allBits`, <u>, <s>, <sub>, <sup> and <sc> (small caps)
// mark those bits too.
inline std::vector<std::string> blockLines(const std::vector<document::Block>& blocks,
                                           bool allBits = false)
{
    using namespace document;
    std::vector<std::string> lines;
    for (const Block& block : blocks) {
        std::size_t first = 0;
        std::string line;
        if (block.kind == BlockKind::Heading) {
            line = block.tag + ": ";
        } else if (block.alignment == Alignment::Center && blockPlainText(block) == "* * *") {
            lines.push_back("***");
            continue;
        } else if (!block.children.empty() && std::holds_alternative<TabLeaf>(block.children[0])) {
            line = "p: ";
            first = 1;
        } else {
            line = "p!: ";
        }
        for (std::size_t i = first; i < block.children.size(); ++i) {
            const Leaf& leaf = block.children[i];
            if (std::holds_alternative<LineBreakLeaf>(leaf)) {
                line += "<br>";
            } else if (std::holds_alternative<TabLeaf>(leaf)) {
                line += "<tab>";
            } else {
                const auto& text = std::get<TextLeaf>(leaf);
                std::string open, close;
                for (const auto& [bit, tag] :
                     {std::pair{kBold, "b"}, std::pair{kItalic, "i"}, std::pair{kUnderline, "u"},
                      std::pair{kStrikethrough, "s"}, std::pair{kSubscript, "sub"},
                      std::pair{kSuperscript, "sup"}, std::pair{kSmallCaps, "sc"}}) {
                    if ((text.format & bit) == 0 || (!allBits && bit != kBold && bit != kItalic))
                        continue;
                    open += std::string("<") + tag + ">";
                    close = std::string("</") + tag + ">" + close;
                }
                line += open + text.text + close;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A small book: " Sea  Book " by Ann Lee and Bo, whose spine names the first of its two
// documents twice.
inline const std::string kSeaBook = zipOf({
    {"META-INF/container.xml", containerXml("OEBPS/content.opf")},
    {"OEBPS/content.opf",
     packageXml("<dc:title> Sea  Book </dc:title><dc:creator>Ann Lee</dc:creator>"
                "<dc:creator>Bo</dc:creator><dc:language>en</dc:language><dc:date>2020</dc:date>",
                {{"c1", "one.xhtml"}, {"c2", "two.xhtml"}, {"c1", "one.xhtml"}})},
    {"OEBPS/one.xhtml", xhtml("", "<h1>Storm</h1><p>Rain \"fell\"</p>")},
    {"OEBPS/two.xhtml", xhtml("", "<p>Untitled text</p>")},
});

} // namespace fenn::test
