#pragma once

#include "publishing/zip_writer.h"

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
    EXPECT_TRUE(archive.has_value()) << archive.error();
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

} // namespace fenn::test
