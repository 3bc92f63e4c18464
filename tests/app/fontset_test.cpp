// The application's font set leaves Type 1 files out (they open slowly),
// keeps every other face, and leaves a set-up the user names alone.
#include "app/ui/AppShell.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

using namespace cv;

namespace {

// Counts the fonts fontconfig lists before and after AppShell::preferOpenTypeFaces() and compares
// the counts. The current configuration belongs to the whole process, so each test takes its own
// starting counts.
struct FontFormats {
    int all = 0;
    int typeOne = 0;
};

FontFormats currentFormats()
{
    FontFormats counts;
    FcPattern* any = FcPatternCreate();
    // FcFontList merges entries whose requested fields are equal; without the file name, all fonts
    // of one format would count as one.
    FcObjectSet* fields = FcObjectSetBuild(FC_FONTFORMAT, FC_FILE, nullptr);
    FcFontSet* set = FcFontList(nullptr, any, fields);
    for (int i = 0; set && i < set->nfont; ++i) {
        ++counts.all;
        FcChar8* format = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch
            && QByteArray(reinterpret_cast<const char*>(format)) == "Type 1")
            ++counts.typeOne;
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(any);
    return counts;
}

} // namespace

TEST(FontSet, TypeOneFilesAreLeftOutAndTheRestKept)
{
    const FontFormats before = currentFormats();
    ASSERT_GT(before.all, 0) << "no fonts on this machine";
    AppShell::preferOpenTypeFaces();
    const FontFormats after = currentFormats();
    EXPECT_EQ(after.typeOne, 0);
    // With 10 fonts of which 3 are Type 1, exactly 7 must remain.
    EXPECT_EQ(after.all, before.all - before.typeOne);
}

TEST(FontSet, ASetUpTheUserNamesIsLeftAlone)
{
    const FontFormats before = currentFormats();
    // Kept to show by its address that the configuration was not replaced.
    FcConfig* config = FcConfigGetCurrent();
    qputenv("FONTCONFIG_PATH", "/etc/fonts");
    AppShell::preferOpenTypeFaces();
    qunsetenv("FONTCONFIG_PATH");
    EXPECT_EQ(FcConfigGetCurrent(), config);
    EXPECT_EQ(currentFormats().typeOne, before.typeOne);
}
