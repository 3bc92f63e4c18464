// Test entry point: every test binary runs under a QApplication on the
// offscreen platform, so widget tests and core tests share one main. The
// build's bundle resources stand in for the installed ones.
#include <gtest/gtest.h>

#include <QApplication>

#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime of GCC 12 (and of LLVM before 17) takes a dynamic TLS
// block that glibc (2.25 and later) happens to place 16 bytes past a page
// boundary for one with the header of glibc 2.19, and reads a bogus range from
// the words before it. A program that has loaded a library with dynamic TLS
// (the image plug-ins, the network module) can then crash in the leak checker
// at exit after every test passed ("Tracer caught signal 11"). Without the
// __tls_get_addr interception those blocks are not scanned as ranges of their
// own; glibc allocates them with malloc, so they stay heap blocks the leak
// checker reaches from the thread's TLS.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("CORVANTIS_RESOURCES"))
        qputenv("CORVANTIS_RESOURCES", CV_BUNDLE_RESOURCES);
    // Run by an ordinary account, a privileged command that no fake sudo
    // serves would reach the real sudo with a password nobody typed: it is
    // refused before that. (As root, commands run directly.) Only the child
    // of RealSudo.ThrowawayUser uses the real sudo, with its own account.
    if (::geteuid() != 0 && qEnvironmentVariableIsEmpty("CORVANTIS_SUDO")
        && qEnvironmentVariable("CV_REAL_SUDO_CHILD") != QLatin1String("1"))
        qputenv("CORVANTIS_SUDO", CV_TEST_SUPPORT_DIR "/no-real-sudo.sh");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
