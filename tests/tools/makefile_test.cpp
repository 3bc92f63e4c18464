/*
 * Checks which entries of a build folder the Makefile's benchmark loop starts. The test lays out a
 * program, a plain file and a folder with similar names, lets make run the loop over them, and
 * reads from a file the program writes what was really run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs the Makefile's benchmark loop alone (without building) over a build
// folder of the test's own.
struct Outcome {
    // Stays at -1 when make gave no result, so such a run cannot pass for exit code 0.
    int exitCode = -1;
    QByteArray errors;
};

Outcome runBenchmarkLoop(const QString& buildDir)
{
    QProcess make;
    // --eval adds a target whose recipe is the loop itself. BUILD_DIR given on the command line
    // overrides the Makefile's own assignment.
    make.start(QStringLiteral("make"),
        { QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral(CV_SOURCE_DIR "/Makefile"),
            QStringLiteral("--eval"), QStringLiteral("cv-bench-loop: ; @$(RUN_BENCHMARKS)"),
            QStringLiteral("cv-bench-loop"), QStringLiteral("BUILD_DIR=") + buildDir });
    // The wait also fails when make could not be started.
    if (!make.waitForFinished(30000) || make.exitStatus() != QProcess::NormalExit)
        return {};
    return { make.exitCode(), make.readAllStandardError() };
}

bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions mode)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.setPermissions(mode);
}

} // namespace

TEST(MakeBench, RunsTheBenchmarkProgramsAndNothingElse)
{
    QTemporaryDir build;
    ASSERT_TRUE(build.isValid());
    const QString bench = build.filePath(QStringLiteral("bench"));
    // Folders normally carry the execute bit too, so that bit alone does not mark a program.
    ASSERT_TRUE(QDir().mkpath(bench + QStringLiteral("/bench_canvas_autogen")));
    const QString ran = build.filePath(QStringLiteral("ran.txt"));
    const QFile::Permissions exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    ASSERT_TRUE(
        writeFile(bench + QStringLiteral("/bench_canvas"), "#!/bin/sh\necho canvas >> '" + ran.toUtf8() + "'\n", exec));
    ASSERT_TRUE(
        writeFile(bench + QStringLiteral("/bench_notes.txt"), "not a program\n", QFile::ReadOwner | QFile::WriteOwner));

    const Outcome make = runBenchmarkLoop(build.path());
    EXPECT_EQ(make.exitCode, 0);
    // A folder named like a benchmark is not run ("Permission denied").
    EXPECT_EQ(make.errors, QByteArray());
    QFile out(ran);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("canvas\n"));
}
