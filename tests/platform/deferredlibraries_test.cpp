// Poppler, Qt Network, libcups and Avahi are opened on first use, not at start-up: no
// program names them as a library it needs, and a PDF module that cannot be
// loaded makes a PDF fail to open with a reason instead of a crash. What the
// first window shows loads no image plug-in.
#include "app/Pictures.h"
#include "app/ui/AppShell.h"
#include "app/ui/MenuBar1.h"
#include "BuildConfig.h"
#include "PdfFixtures.h"
#include "platform/Command.h"
#include "platform/PageSource.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <elf.h>
#include <unistd.h>

#include <cstring>
#include <optional>

using namespace cv;
using namespace cv::test;

namespace {

// The DT_NEEDED entries of a 64-bit ELF file; nullopt when it is none.
std::optional<QStringList> neededLibraries(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const quint64 size = quint64(file.size());
    const uchar* data = file.map(0, qint64(size));
    auto holds = [&](quint64 offset, quint64 length) { return offset <= size && length <= size - offset; };
    Elf64_Ehdr header;
    if (!data || !holds(0, sizeof header))
        return std::nullopt;
    std::memcpy(&header, data, sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64
        || header.e_shentsize != sizeof(Elf64_Shdr)
        || !holds(header.e_shoff, quint64(header.e_shnum) * sizeof(Elf64_Shdr)))
        return std::nullopt;
    auto section = [&](quint64 i) {
        Elf64_Shdr s;
        std::memcpy(&s, data + header.e_shoff + i * sizeof s, sizeof s);
        return s;
    };
    QStringList needed;
    for (quint64 i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC)
            continue;
        if (dynamic.sh_link >= header.e_shnum)
            return std::nullopt;
        const Elf64_Shdr strings = section(dynamic.sh_link);
        if (!holds(dynamic.sh_offset, dynamic.sh_size) || !holds(strings.sh_offset, strings.sh_size))
            return std::nullopt;
        for (quint64 at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, data + dynamic.sh_offset + at, sizeof entry);
            if (entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag != DT_NEEDED || entry.d_un.d_val >= strings.sh_size)
                continue;
            const char* name = reinterpret_cast<const char*>(data + strings.sh_offset + entry.d_un.d_val);
            needed.append(QString::fromLatin1(name, qstrnlen(name, strings.sh_size - entry.d_un.d_val)));
        }
    }
    return needed;
}

// Links (or else copies) `from` to `to`: a copy of a bundle file, with its
// own path for /proc/self/exe.
bool place(const QString& from, const QString& to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 || QFile::copy(from, to);
}

const QString kBin = QStringLiteral(CV_BUNDLE_BIN);

} // namespace

TEST(DeferredLibraries, NoProgramNeedsPopplerCupsAvahiOrQtNetworkToStart)
{
    QStringList programs { kBin + "/corvantis-utility", kBin + "/cv-dev", QCoreApplication::applicationFilePath() };
    // The benchmarks and the programs they run, when they are built.
    const QDir bench(kBin + "/../../bench");
    for (const QString& name : bench.entryList(QDir::Files | QDir::Executable))
        programs.append(bench.filePath(name));

    // The tests themselves use Qt Network for their peers.
    const QRegularExpression deferred(QStringLiteral("^lib(poppler|cups|avahi-client|avahi-common)[.-]"));
    const QRegularExpression network(QStringLiteral("^libQt6Network[.]"));
    for (const QString& program : programs) {
        const std::optional<QStringList> needed = neededLibraries(program);
        ASSERT_TRUE(needed) << program.toStdString();
        EXPECT_TRUE(needed->contains("libQt6Core.so.6")) << program.toStdString(); // the entries are read
        const bool isTest = program == QCoreApplication::applicationFilePath();
        for (const QString& library : *needed)
            EXPECT_FALSE(deferred.match(library).hasMatch() || (!isTest && network.match(library).hasMatch()))
                << program.toStdString() << " needs " << library.toStdString();
    }

    // The modules carry Poppler and Qt Network instead, and nothing of the core.
    const std::optional<QStringList> module = neededLibraries(kBin + "/" + pdfModuleName());
    ASSERT_TRUE(module);
    EXPECT_FALSE(module->filter(QRegularExpression("^libpoppler-qt6\\.")).isEmpty()) << module->join(' ').toStdString();
    const std::optional<QStringList> net = neededLibraries(kBin + "/" CV_NET_MODULE);
    ASSERT_TRUE(net);
    EXPECT_FALSE(net->filter(network).isEmpty()) << net->join(' ').toStdString();
}

TEST(DeferredLibraries, AModuleThatDoesNotLoadGivesNullWithAReason)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("empty");
    QDir(dir.path()).mkpath("broken");
    QDir(dir.path()).mkpath("relative");
    QFile broken(dir.filePath("broken/" + pdfModuleName()));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library\n");
    broken.close();
    // A working module that only a relative folder names: never loaded.
    ASSERT_TRUE(place(kBin + "/" + pdfModuleName(), dir.filePath("relative/" + pdfModuleName())));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    const struct {
        const char* what;
        QStringList folders;
        QString reason; // part of the loader's reason
    } cases[] = {
        { "no module in the folder", { dir.filePath("empty") }, dir.filePath("empty/" + pdfModuleName()) },
        { "not a library", { dir.filePath("broken") }, dir.filePath("broken/" + pdfModuleName()) },
        { "relative folder", { "relative", "./relative" }, "no folder" },
        { "no folder", {}, "no folder" },
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_EQ(loadPdfModule(c.folders, &why), nullptr) << c.what;
        EXPECT_TRUE(why.contains(c.reason)) << c.what << ": " << why.toStdString();
    }
    QDir::setCurrent(before);

    // A second folder is tried when the first fails.
    QString why;
    EXPECT_NE(loadPdfModule({ dir.filePath("broken"), kBin }, &why), nullptr) << why.toStdString();

    ASSERT_TRUE(writePdf(dir.filePath("a.pdf"), { PdfPage { 200, 100, 0, cornerMarkers(200, 100) } }));
    QString error;
    EXPECT_EQ(openPdfWith(nullptr, dir.filePath("a.pdf"), &error), nullptr);
    EXPECT_EQ(error, "\"a.pdf\" cannot be read: the PDF module (corvantis-pdf.so) could not be loaded.");
}

// A copy of the bundle (as the driver installation makes one) opens PDF files
// in the page reader it carries, with the module it carries, and never with
// the build's.
TEST(DeferredLibraries, ACopiedBundleUsesTheModuleItCarries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("bundle/bin"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("bundle/Resources"));
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(CV_BUNDLE_RESOURCES "/" CV_BUNDLE_MARKER), dir.filePath("bundle/Resources/" CV_BUNDLE_MARKER)));
    ASSERT_TRUE(place(kBin + "/cv-dev", dir.filePath("bundle/bin/cv-dev")));
    ASSERT_TRUE(place(kBin + "/" CV_PAGE_READER, dir.filePath("bundle/bin/" CV_PAGE_READER)));
    ASSERT_TRUE(writePdf(dir.filePath("in.pdf"), { PdfPage { 300, 200, 0, cornerMarkers(300, 200) } }));

    RunOptions o;
    o.mergeErrors = false;
    const QStringList render { "render", dir.filePath("in.pdf"), "--out", dir.filePath("out.png") };
    const CommandResult without = CommandRunner::run(dir.filePath("bundle/bin/cv-dev"), render, o);
    EXPECT_EQ(without.exitCode, 1) << without.output.toStdString();
    EXPECT_TRUE(without.errorOutput.contains("could not be loaded")) << without.errorOutput.toStdString();

    ASSERT_TRUE(place(kBin + "/" + pdfModuleName(), dir.filePath("bundle/bin/" + pdfModuleName())));
    const CommandResult with = CommandRunner::run(dir.filePath("bundle/bin/cv-dev"), render, o);
    EXPECT_EQ(with.exitCode, 0) << with.errorOutput.toStdString();
    EXPECT_TRUE(with.output.contains("300 x 200")) << with.output.toStdString();
}

namespace {
// The image plug-ins this process has loaded, from its memory map.
QStringList loadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return { "(no /proc/self/maps)" };
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            found.append(QString::fromLatin1(line.mid(line.lastIndexOf(' ') + 1)));
    found.removeDuplicates();
    return found;
}
} // namespace

// The arrow of a menu bar's overflow button is the platform style's.
TEST(DeferredLibraries, TheMenuBarArrowIsThePlatformOne)
{
    const QIcon platformArrow = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(platformArrow.isNull());
    auto* style = new AppStyle;
    const QIcon arrow = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr);
    EXPECT_EQ(arrow.availableSizes(), platformArrow.availableSizes());
    for (const QSize size : platformArrow.availableSizes())
        EXPECT_EQ(arrow.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
            platformArrow.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32))
            << size.width() << "x" << size.height();
    delete style;
}

// Menu bars (each makes an overflow arrow) and the first window's pictures are
// read without asking every image plug-in about the file, which loads them all.
TEST(DeferredLibraries, StartUpPicturesLoadNoImagePlugin)
{
    if (!loadedImagePlugins().isEmpty())
        GTEST_SKIP() << "an earlier test of this process loaded image plug-ins";
    QApplication::setStyle(new AppStyle);
    QMenuBar bar;
    MenuBar1::instance();
    EXPECT_FALSE(Pictures::picture(QStringLiteral("Add")).isNull());
    EXPECT_FALSE(Pictures::picture(QStringLiteral("Maintenance")).isNull());
    const QStringList loaded = loadedImagePlugins();
    EXPECT_TRUE(loaded.isEmpty()) << loaded.join(' ').toStdString();

    // A JPEG picture loads the JPEG reader and no other.
    EXPECT_FALSE(Pictures::picture(QStringLiteral("custStep1")).isNull());
    const QStringList afterJpeg = loadedImagePlugins();
    ASSERT_EQ(afterJpeg.size(), 1) << afterJpeg.join(' ').toStdString();
    EXPECT_TRUE(afterJpeg[0].contains("jpeg")) << afterJpeg[0].toStdString();
}
