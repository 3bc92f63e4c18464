/*
 * Renders one page of a file through the extraction canvas and saves it as a PNG. RenderCanvas
 * keeps the reason of a failed load so that runRender can print it. Each load is started and then
 * waited for, once for the file and again for a page other than 1, and the picture is taken only
 * after that. Wrong arguments give 2, other failures 1.
 */
#include "DevCommand.h"

#include "extraction/canvas/SelectCanvasModel.h"

#include <QFileInfo>

namespace {

// The canvas's own loading, with failures printed instead of shown.
class RenderCanvas : public cv::SelectCanvasModel {
public:
    // Stays empty when the canvas ends up without a page but never called onLoadFailed; runRender
    // then prints a text of its own.
    QString failure;

protected:
    void onLoadFailed(const QString&, const QString& reason) override { failure = reason; }
};

int runRender(const QStringList& args)
{
    QString input, output;
    int page = 1;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--page") && i + 1 < args.size()) {
            bool ok = false;
            // Text such as "abc" leaves ok false, and 0 or a negative number is refused by the
            // range test.
            page = args[++i].toInt(&ok);
            if (!ok || page < 1) {
                cv::dev::err() << "cv-dev render: --page takes a page number from 1\n";
                return 2;
            }
        } else if (a == QLatin1String("--out") && i + 1 < args.size()) {
            output = args[++i];
        } else if (input.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            // Only the first bare argument becomes the input; a second one, or an option lacking
            // its value, falls through to the error.
            input = a;
        } else {
            cv::dev::err() << "cv-dev render: unexpected argument " << a << '\n';
            return 2;
        }
    }
    if (input.isEmpty() || output.isEmpty()) {
        cv::dev::err() << "usage: cv-dev render FILE.pdf [--page N] --out FILE.png\n";
        return 2;
    }
    if (!QFileInfo(input).isFile()) {
        cv::dev::err() << "cv-dev render: no such file: " << input << '\n';
        return 1;
    }
    RenderCanvas canvas;
    canvas.dropFile(input);
    canvas.waitForLoad();
    if (!canvas.hasPage()) {
        cv::dev::err() << "cv-dev render: "
                       << (canvas.failure.isEmpty() ? QStringLiteral("not a PDF or picture file name") : canvas.failure)
                       << '\n';
        return 1;
    }
    if (page != 1) {
        if (page > canvas.pageCount()) {
            cv::dev::err() << "cv-dev render: the file has " << canvas.pageCount() << " page(s)\n";
            return 1;
        }
        canvas.setPDFPage(page);
        canvas.waitForLoad();
        // The canvas's own page number tells whether the change took effect; if it differs, the
        // recorded reason is printed and nothing is saved.
        if (canvas.PDFPage() != page) {
            cv::dev::err() << "cv-dev render: " << canvas.failure << '\n';
            return 1;
        }
    }
    if (!canvas.image2.save(output, "PNG")) {
        cv::dev::err() << "cv-dev render: cannot write " << output << '\n';
        return 1;
    }
    cv::dev::out() << canvas.image2.width() << " x " << canvas.image2.height() << '\n';
    return 0;
}

} // namespace

CV_DEV_COMMAND("render", "FILE.pdf [--page N] --out FILE.png",
    "Writes a page as the extraction canvas renders it (before rotation and scale) and prints its size.", runRender);
