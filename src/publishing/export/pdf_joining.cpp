/*
 * Appends later PDF parts to the first through qpdf handles, then serialises that first handle to
 * memory. Every part is opened before a page is moved, and all handles stay alive in one vector
 * until the result is copied out, because appended pages still draw on their source. Failures come
 * either from a call's result bits or from the error a handle has recorded, and both become the
 * same kind of message.
 */
#include "publishing/export/pdf_joining.h"

#include <memory>
#include <qpdf/qpdf-c.h>

namespace fenn::publishing {
namespace {

// qpdf's C interface: its C++ headers do not compile with clang 16 against libstdc++ 12 in
// C++20 and later (the fuzz build), the C header does everywhere.
struct QpdfCleanup
{
    // qpdf_cleanup takes the handle's address so that it can null it; here that is the deleter's
    // own copy.
    void operator()(_qpdf_data* pdf) const { qpdf_cleanup(&pdf); }
};
using Qpdf = std::unique_ptr<_qpdf_data, QpdfCleanup>;

// Taking the error out of the handle also clears it, so call this once per failure, on the handle
// that failed.
std::string lastError(const Qpdf& pdf)
{
    return std::string("the PDF could not be put together: ") +
           qpdf_get_error_full_text(pdf.get(), qpdf_get_error(pdf.get()));
}

// A part read in place: qpdf reads the bytes it needs while the joined file is written, so the
// part's bytes stay where they are until then.
Result<Qpdf> readPart(const QByteArray& bytes, std::size_t index)
{
    Qpdf pdf(qpdf_init());
    qpdf_set_suppress_warnings(pdf.get(), QPDF_TRUE);
    const std::string name = "part " + std::to_string(index + 1) + " of the PDF";
    // Only the error bit is tested, so a part read with mere warnings is accepted. Index 0 is
    // named "part 1 of the PDF" in messages.
    if (qpdf_read_memory(pdf.get(), name.c_str(), bytes.constData(),
                         static_cast<unsigned long long>(bytes.size()), nullptr) &
        QPDF_ERRORS)
        return fail(lastError(pdf));
    return pdf;
}

void setAuthor(const Qpdf& pdf, std::string_view author)
{
    const qpdf_oh trailer = qpdf_get_trailer(pdf.get());
    qpdf_oh info = qpdf_oh_get_key(pdf.get(), trailer, "/Info");
    // An existing dictionary is kept, so its other entries, such as the title, survive.
    if (!qpdf_oh_is_dictionary(pdf.get(), info)) {
        info = qpdf_make_indirect_object(pdf.get(), qpdf_oh_new_dictionary(pdf.get()));
        qpdf_oh_replace_key(pdf.get(), trailer, "/Info", info);
    }
    qpdf_oh_replace_key(pdf.get(), info, "/Author",
                        qpdf_oh_new_unicode_string(pdf.get(), std::string(author).c_str()));
}

} // namespace

Result<std::string> joinPdfParts(const std::vector<QByteArray>& parts, std::string_view author)
{
    if (parts.empty())
        return fail("a PDF needs at least one part to join");
    std::vector<Qpdf> read;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto part = readPart(parts[i], i);
        if (!part)
            return fail(part.error());
        read.push_back(std::move(*part));
    }
    const Qpdf& joined = read.front();
    for (std::size_t i = 1; i < read.size(); ++i) {
        const int pages = qpdf_get_num_pages(read[i].get());
        for (int page = 0; page < pages; ++page) {
            const qpdf_oh added = qpdf_get_page_n(read[i].get(), std::size_t(page));
            if (qpdf_add_page(joined.get(), read[i].get(), added, QPDF_FALSE) & QPDF_ERRORS)
                return fail(lastError(joined));
        }
        // The page count and page lookup return no status, so their failures show only as an error
        // recorded on the source part.
        if (qpdf_has_error(read[i].get()))
            return fail(lastError(read[i]));
    }
    setAuthor(joined, author);
    if (qpdf_has_error(joined.get()) || qpdf_init_write_memory(joined.get()) & QPDF_ERRORS)
        return fail(lastError(joined));
    qpdf_set_stream_data_mode(joined.get(), qpdf_s_preserve);
    if (qpdf_write(joined.get()) & QPDF_ERRORS)
        return fail(lastError(joined));
    // The buffer belongs to the handle, so it is copied before the handles are destroyed on
    // return.
    return std::string(reinterpret_cast<const char*>(qpdf_get_buffer(joined.get())),
                       qpdf_get_buffer_length(joined.get()));
}

} // namespace fenn::publishing
