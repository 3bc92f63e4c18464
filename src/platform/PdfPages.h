#pragma once

// What the PDF module (a plug-in built over Poppler, loaded on first use)
// gives the core: an open document, drawn page by page. Shared by the core
// and the module, so it uses Qt types only.

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

namespace cv {

class PdfPages {
public:
    virtual ~PdfPages() = default;
    virtual int pageCount() const = 0;
    // See PdfDocument for what these do.
    virtual QSizeF pageSize(int n) const = 0;
    virtual QImage render(int n, QSize picture, const std::atomic<bool>* cancel) const = 0;
};

// The module's one exported function: opens `file`, or gives null with a
// reason in *error. The caller owns the result. The name carries the version
// of this interface (raised whenever PdfPages changes), so a module of another
// version is refused when it loads.
using PdfOpenFunction = PdfPages* (*)(const QString& file, QString* error);
#define CV_PDF_OPEN_SYMBOL "cvPdfOpen2"

} // namespace cv
