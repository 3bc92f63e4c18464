/*
 * Builds the text of a PPD from a template, a printer's settings and its label sizes. buildPpdText
 * checks the record, works out one value for each token on a copy of the settings, fills the
 * template in a single pass, lets normaliseOptions repair the option groups and last checks the
 * line lengths. Helpers refuse a value by throwing; buildPpdText catches that and returns it as an
 * error, so a caller gets either a whole PPD or a message. The ledger of reduced sizes is shared
 * by the whole process, but a build only reads the one it is given.
 */
#include "ppd/PpdBuilder.h"

#include "app/AppState.h"
#include "platform/SystemPaths.h"
#include "ppd/PpdRules.h"
#include "ppd/QuasiSet.h"
#include "ppd/QueueName.h"
#include "settings/HelperMod.h"
#include "settings/UtilityMod.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <functional>

namespace cv::ppd {

namespace {

// A value the PPD cannot carry; ends the build with its message.
struct Refused {
    QString message;
};

// Narrows to char, so it is only meaningful up to 0x7f; equalsAsciiNoCase rules out larger units
// before it calls this.
char asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char(c - u'A' + u'a') : char(c);
}

// Folds A-Z only, whatever the locale. Any other character has to be identical: "É" does not equal
// "é", as it would with Qt::CaseInsensitive.
bool equalsAsciiNoCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x > 0x7f || y > 0x7f || asciiLower(x) != asciiLower(y))
            return false;
    }
    return true;
}

bool containsAsciiNoCase(QStringView haystack, QStringView needle)
{
    // A needle longer than the haystack never enters the loop; an empty needle matches at once,
    // even in an empty haystack.
    for (qsizetype i = 0; i + needle.size() <= haystack.size(); ++i) {
        if (equalsAsciiNoCase(haystack.mid(i, needle.size()), needle))
            return true;
    }
    return false;
}

QString quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The text of a setting that becomes a choice keyword of a PPD option (see
// choiceProblem).
QString choiceText(const PrinterVars& vars, const QString& key)
{
    const QString t = vars.text(key);
    const QString problem = choiceProblem(key, t);
    // Throwing leaves the nested lambdas of buildPpdText in one step, so they can use the returned
    // text without checking it.
    if (!problem.isEmpty())
        throw Refused { problem };
    return t;
}

// The keyword that stands for a resolution in the PPD: "300" gives "300dpi", while "300x600" and
// "300 600" both give "300x600dpi". An item that does not parse keeps its text, with each blank
// turned into "x".
QString resolutionKeyword(const QString& item)
{
    const QString simple = item.simplified();
    const std::optional<Resolution> r = parseResolution(simple);
    if (!r)
        return QString(simple).replace(QLatin1Char(' '), QLatin1Char('x')) + QStringLiteral("dpi");
    // The way the item is written decides between one number and two, not whether the two values
    // differ: "300x300" becomes "300x300dpi", not "300dpi".
    const bool twoValues = simple.contains(QLatin1Char(' ')) || simple.contains(QLatin1Char('x'));
    return QString::number(r->x) + (twoValues ? QLatin1Char('x') + QString::number(r->y) : QString())
        + QStringLiteral("dpi");
}

// Resolution items of a comma-separated list: trimmed, inner white space made
// one blank, empty items and items of a keyword already listed left out.
QStringList resolutionItems(const QString& list)
{
    QStringList out;
    QStringList keywords;
    for (const QString& raw : list.split(QLatin1Char(','))) {
        const QString item = raw.simplified();
        // Compared by keyword rather than by text: in "300x600, 300 600" the second item is
        // dropped, because both would define the choice "300x600dpi".
        if (item.isEmpty() || keywords.contains(resolutionKeyword(item)))
            continue;
        out.append(item);
        keywords.append(resolutionKeyword(item));
    }
    return out;
}

// The choices of these options carry setpagedevice code. normaliseOptions therefore cannot make up
// a missing choice with an empty value for them and changes the default instead.
bool isUiKeywordWithCode(QStringView key)
{
    return key == u"PageSize" || key == u"PageRegion" || key == u"Resolution";
}

} // namespace

// ---- Context and ledger ---------------------------------------------------

PpdContext currentContext()
{
    const SystemPaths& paths = SystemPaths::instance();
    PpdContext c;
    c.shortVersion = App().ShortVersion;
    c.driverFolder = paths.driverFolder();
    // filterLocation appends "/Filters/", so a trailing slash here would be doubled.
    if (c.driverFolder.endsWith(QLatin1Char('/')))
        c.driverFolder.chop(1);
    // The folder that holds the bundle's Resources folder names the installed
    // copy of the utility.
    const QString resources = QDir::cleanPath(paths.resourcesFolder());
    // For resources in "/opt/tool/Resources" the name is "tool". cleanPath has to drop a trailing
    // slash first, or absolutePath would return the Resources folder itself. The name is joined to
    // utilityFolder() as it stands, with no separator added.
    c.appLocation = paths.utilityFolder() + QFileInfo(QFileInfo(resources).absolutePath()).fileName();
    c.driverType = App().driverType;
    c.rasterName = UtilityMod::rasterName;
    // An empty setting leaves the value that PpdContext starts with. The end of line must not be
    // empty, because normaliseOptions and the length check split the text by it.
    if (!UtilityMod::eol.isEmpty())
        c.eol = UtilityMod::eol;
    if (!UtilityMod::spe.isEmpty())
        c.spe = UtilityMod::spe;
    return c;
}

bool ReducedSizes::contains(const LabelSize& size) const
{
    for (const LabelSize& s : m_sizes) {
        if (s.sameSize(size))
            return true;
    }
    return false;
}

// Sizes that sameSize holds equal share one entry, so adding a size again changes nothing.
void ReducedSizes::add(const LabelSize& size)
{
    if (!contains(size))
        m_sizes.append(size);
}

// Created on the first call and kept for the life of the process. buildPpdText takes a ledger as
// const and reports what it made smaller in reducedIndexes; adding those sizes to the ledger is
// left to its caller.
ReducedSizes& reducedSizes()
{
    static ReducedSizes ledger;
    return ledger;
}

// ---- Steps ----------------------------------------------------------------

QString fillTemplate(const QString& templ, const QList<TemplateValue>& values)
{
    // Longest tokens first, so that "@!OVERTT" is never read as "@!OVERT";
    // the sort is stable, so of two equal tokens the first given wins.
    QList<TemplateValue> byLength = values;
    std::stable_sort(byLength.begin(), byLength.end(),
        [](const TemplateValue& a, const TemplateValue& b) { return a.token.size() > b.token.size(); });
    const QStringView text(templ);
    QString out;
    out.reserve(templ.size());
    // End of the template text already written to `out`. With "a@!MAKEb" the token is found at 1,
    // "a" and the value are written, and both positions move to 7; the "b" is added after the
    // loop.
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u"@!"); at >= 0; at = text.indexOf(u"@!", at)) {
        const TemplateValue* found = nullptr;
        for (const TemplateValue& v : std::as_const(byLength)) {
            // Tokens match in either case. A token has to start with "@!", since the search stops
            // nowhere else, and must not be empty, or `at` would stay where it is.
            if (at + v.token.size() <= text.size() && equalsAsciiNoCase(text.mid(at, v.token.size()), v.token)) {
                found = &v;
                break;
            }
        }
        if (!found) {
            // An unknown "@!" is ordinary text: only the search moves on, and the characters go
            // out with the next piece copied.
            ++at;
            continue;
        }
        out.append(text.mid(copied, at - copied));
        // The search runs over the template and never over `out`, so a "@!" inside a value stays
        // as it is.
        out.append(found->value);
        at += found->token.size();
        copied = at;
    }
    out.append(text.mid(copied));
    return out;
}

// Takes the settings by non-const reference because one language code rewrites "Language".
// buildPpdText relies on this and calls it before it reads the language for its own token.
QString cupsModelNumber(PrinterVars& vars)
{
    const QString language = vars.text(QStringLiteral("Language"));
    // Only the part before the first "|" is the code: "FPL|8" is compared as "FPL".
    const QString code = language.section(QLatin1Char('|'), 0, 0);
    auto is = [&](const char* c) { return equalsAsciiNoCase(code, QString::fromLatin1(c)); };
    auto headwidth = [&] { return vars.number(QStringLiteral("headwidth")); };

    static const struct {
        const char* code;
        int number;
    } fixed[] = {
        { "Z", 76 },
        { "E", 4 },
        { "TPCL", 60 },
        { "D", 0 },
        { "ST", 18 },
        { "BR", 19 },
        { "BL", 20 },
        { "CAB", 21 },
        { "DPC", 16 },
        { "TSPL", 400 },
        { "IPL", 104 },
        { "EZ", 44 },
        { "THA", 45 },
        { "MP", 70000 },
    };
    for (const auto& f : fixed) {
        if (is(f.code))
            return QString::number(f.number);
    }
    if (is("LP")) {
        const qint32 n = headwidth();
        // The head width is joined on as digits, not added: 4 gives "1704". Zero or less leaves
        // the bare "17".
        return n <= 0 ? QStringLiteral("17") : QStringLiteral("170") + QString::number(n);
    }
    if (is("FIN")) {
        // Added in 64 bits, so a head width near the limit of qint32 cannot overflow. A width of
        // 104 gives 304.
        const qint64 n = qint64(headwidth()) + 200;
        // Drops whatever follows the "|", so the language token and the settings handed back in
        // build.vars hold the bare code.
        vars.setText(QStringLiteral("Language"), QStringLiteral("FIN"));
        return QString::number(n);
    }
    // The number comes from the part after the first "|": "FPL|8" gives 108.
    if (is("FPL"))
        return QString::number(qint64(SettingValue(language.section(QLatin1Char('|'), 1, 1)).toInt()) + 100);
    if (is("SPL"))
        return QString::number(qint64(headwidth()) + 3000);
    if (is("DY")) {
        const QString model = vars.text(QStringLiteral("Model"));
        int k = 0;
        // A "4" anywhere in the model name wins over "Twin", since the second test is not reached.
        if (model.contains(QLatin1Char('4')))
            k = 5;
        else if (containsAsciiNoCase(model, u"Twin"))
            k = 1;
        // The factor of 10 keeps the last digit free for k: head width 4 gives 60040, 60041 for a
        // "Twin" model and 60045 for one with a "4" in its name.
        return QString::number(60000 + 10 * qint64(headwidth()) + k);
    }
    // A code that matches nothing above gets the same number as "E".
    return QStringLiteral("4");
}

// Make and model must both match, in either case, for the filter named here; any other pair uses
// the context's raster filter.
QString filterLocation(const PrinterVars& vars, const PpdContext& context)
{
    const QString folder = context.driverFolder + QStringLiteral("/Filters/");
    if (equalsAsciiNoCase(vars.text(QStringLiteral("Make")), u"Corvantis")
        && equalsAsciiNoCase(vars.text(QStringLiteral("Model")), u"Kestrove 5"))
        return folder + QStringLiteral("rastertocorvantisZ");
    return folder + context.rasterName;
}

QString makeDPIs(const QString& list, const QString& eol, const QString& spe)
{
    QString out;
    for (const QString& item : resolutionItems(list)) {
        // "300", "300x600" and "300 600"; anything else was refused before.
        const std::optional<Resolution> r = parseResolution(item);
        // An item that does not parse is written as it is for both numbers. An item "300x600" ends
        // up as HWResolution[300 600] under the keyword 300x600dpi.
        const QString x = r ? QString::number(r->x) : item;
        const QString y = r ? QString::number(r->y) : item;
        out += QStringLiteral("*Resolution ") + resolutionKeyword(item) + QStringLiteral("/") + item
            + QStringLiteral(" DPI: ") + spe + QStringLiteral("<</HWResolution[") + x + QLatin1Char(' ') + y
            + QStringLiteral("]>>setpagedevice") + spe + eol;
    }
    return out;
}

// Writes one of the four size sections; `kind` picks both the keyword and the form of the value.
// The keywords do not depend on `kind`, so the four sections name the same sizes in the same
// order, with the extraction choice last.
QString makeSizes(int kind, const QList<LabelSize>& sizes, int defaultSizeIndex, const PrinterVars& vars,
    const QString& eol, const QString& spe)
{
    static const char* const heads[] = { "PageSize", "PageRegion", "ImageableArea", "PaperDimension" };
    // Guards the array access below; a kind outside 1 to 4 gives an empty text.
    if (kind < 1 || kind > 4)
        return {};
    const QString head = QLatin1String(heads[kind - 1]);
    // For a width of 288 and a height of 432, kinds 1 and 2 give the code that sets the page size,
    // kind 3 gives "0.0 0.0 288 432" and kind 4 gives "288 432".
    auto value = [&](const QString& w, const QString& h) {
        switch (kind) {
        case 1:
        case 2:
            return QStringLiteral("<</PageSize[") + w + QLatin1Char(' ') + h
                + QStringLiteral("]/ImagingBBox null>>setpagedevice");
        case 3:
            return QStringLiteral("0.0 0.0 ") + w + QLatin1Char(' ') + h;
        default:
            return w + QLatin1Char(' ') + h;
        }
    };
    const QString separator = QStringLiteral(":               ");

    QString out;
    QString defaultKeyword;
    // With extraction on, the default is the cvtExtrac choice, which is written at the end of each
    // section whatever the sizes. Otherwise an index outside the list falls back to the first
    // size.
    if (vars.flag(QStringLiteral("extrac")))
        defaultKeyword = QStringLiteral("cvtExtrac");
    else if (!sizes.isEmpty())
        defaultKeyword
            = sizes.at(defaultSizeIndex >= 0 && defaultSizeIndex < sizes.size() ? defaultSizeIndex : 0).InternalName();
    // Without sizes and without extraction there is nothing to name, so the default line is left
    // out.
    if (!defaultKeyword.isEmpty())
        out += QStringLiteral("*Default") + head + QStringLiteral(": ") + defaultKeyword + eol;

    // A keyword names one choice. buildPpdText refuses sizes of the same
    // points before it gets here (sameSizesProblem); a caller that did not
    // check gets each keyword once.
    QSet<QString> written;
    for (const LabelSize& s : sizes) {
        const QString keyword = s.InternalName();
        if (written.contains(keyword))
            continue;
        written.insert(keyword);
        out += QLatin1Char('*') + head + QLatin1Char(' ') + keyword + QLatin1Char('/') + s.Name() + separator + spe
            + value(QString::number(HelperMod::InchesToPx(s.WidthInches())),
                QString::number(HelperMod::InchesToPx(s.HeightInches())))
            + spe + eol;
    }

    QString w = QStringLiteral("655");
    QString h = QStringLiteral("842");
    // Both keys must be present, so a stored width is never paired with the fallback height.
    if (vars.hasKey(QStringLiteral("extracPageWidth")) && vars.hasKey(QStringLiteral("extracPageHeight"))) {
        w = vars.text(QStringLiteral("extracPageWidth"));
        h = vars.text(QStringLiteral("extracPageHeight"));
    }
    out += QLatin1Char('*') + head + QStringLiteral(" cvtExtrac/Extract From Page") + separator + spe + value(w, h)
        + spe + eol;
    return out;
}

// Goes through each group from *OpenUI to *CloseUI, removes choices that are empty or repeated and
// makes sure the default is one of the choices left. `error` may be null; it receives only the
// first group found without a valid choice, and the other groups are still processed.
QString normaliseOptions(const QString& text, const QString& eol, QString* error)
{
    if (error)
        error->clear();
    QStringList lines = text.split(eol);
    bool changed = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(QLatin1String("*OpenUI *")))
            continue;
        // 9 is the length of "*OpenUI *", so `open` begins with the option's keyword.
        const QString open = lines.at(i).mid(9);
        qsizetype end = open.indexOf(QLatin1Char('/'));
        const qsizetype colon = open.indexOf(QLatin1Char(':'));
        // The keyword ends at whichever comes first, "/" or ":", so a slash inside the value after
        // the colon does not count. "*OpenUI *cvRev/Printer Reverse: PickOne" gives "cvRev". With
        // neither, left(-1) returns the whole rest.
        if (end < 0 || (colon >= 0 && colon < end))
            end = colon;
        const QString key = open.left(end).trimmed();
        const QString closeLine = QStringLiteral("*CloseUI: *") + key;
        int close = -1;
        for (int j = i + 1; j < lines.size(); ++j) {
            if (lines.at(j).trimmed() == closeLine) {
                close = j;
                break;
            }
        }
        // A group without its closing line has no known end, so it is left untouched.
        if (key.isEmpty() || close < 0)
            continue;

        // The blank here and the colon in the default prefix keep apart options whose keywords
        // begin alike: "*cvRev " does not match a line that starts with "*cvRevX".
        const QString choicePrefix = QLatin1Char('*') + key + QLatin1Char(' ');
        const QString defaultPrefix = QStringLiteral("*Default") + key + QLatin1Char(':');
        int defaultLine = -1;
        QStringList choices;
        for (int j = i + 1; j < close; ++j) {
            const QString& line = lines.at(j);
            if (line.startsWith(defaultPrefix)) {
                defaultLine = j;
                continue;
            }
            if (!line.startsWith(choicePrefix))
                continue;
            const QString rest = line.mid(choicePrefix.size());
            qsizetype stop = rest.indexOf(QLatin1Char('/'));
            const qsizetype c = rest.indexOf(QLatin1Char(':'));
            if (stop < 0 || (c >= 0 && c < stop))
                stop = c;
            const QString choice = rest.left(stop).trimmed();
            bool repeated = false;
            // Choices that differ only in case count as repeated, and the first one stays.
            for (const QString& seen : std::as_const(choices))
                repeated = repeated || seen.compare(choice, Qt::CaseInsensitive) == 0;
            if (choice.isEmpty() || repeated) {
                // The following lines move up by one, so `j` and `close` step back with them.
                // defaultLine needs no change, because it was found above `j`.
                lines.removeAt(j);
                --j;
                --close;
                changed = true;
                continue;
            }
            choices.append(choice);
        }
        if (choices.isEmpty()) {
            if (error && error->isEmpty())
                *error = QStringLiteral("The PPD option %1 would have no valid choice.").arg(quoted(key));
            continue;
        }
        if (defaultLine < 0)
            continue;
        const QString def = lines.at(defaultLine).mid(defaultPrefix.size()).trimmed();
        bool known = false;
        for (const QString& c : std::as_const(choices))
            known = known || c.compare(def, Qt::CaseInsensitive) == 0;
        if (known)
            continue;
        // An empty default, or one whose choice would need code, is replaced by the first choice
        // of the group.
        if (def.isEmpty() || isUiKeywordWithCode(key)) {
            lines[defaultLine] = defaultPrefix + QLatin1Char(' ') + choices.first();
        } else {
            // Any other unknown default becomes a choice of its own. With the choices 0 and 1 and
            // a default of 5, cvRev gets the line *cvRev 5/5: "" just above its *CloseUI.
            lines.insert(close, choicePrefix + def + QLatin1Char('/') + def + QStringLiteral(": \"\""));
            ++close;
        }
        changed = true;
        // `close` was moved along with the inserted line, so the outer loop goes on right behind
        // this group.
        i = close;
    }
    // Joining with the separator used for splitting gives back the untouched lines exactly.
    return changed ? lines.join(eol) : text;
}

// ---- The whole PPD --------------------------------------------------------

PpdBuild buildPpdText(const QString& templateText, const PrinterVars& input, const QList<LabelSize>& inputSizes,
    int defaultSizeIndex, const PpdContext& ctx, const ReducedSizes* reduced)
{
    // On failure only `error` is filled: the text and settings are set at the very end, and the
    // lists are cleared on the way out.
    PpdBuild build;
    if (templateText.isEmpty()) {
        build.error = QStringLiteral("The PPD template is missing or empty.");
        return build;
    }
    build.error = recordProblem(input, inputSizes, QString());
    // Without extraction the default page size is a label size: a PPD
    // without any would have no *DefaultPageSize.
    if (build.error.isEmpty() && inputSizes.isEmpty()
        && !(input.hasKey(QStringLiteral("extrac")) && input.flag(QStringLiteral("extrac"))))
        build.error = QStringLiteral("The printer has no label sizes. Add at least one label size.");
    if (!build.error.isEmpty())
        return build;

    // The input stays as the caller gave it. The copy takes the filled-in "DPIOpts" and any
    // shortened "Language", and goes back in build.vars when the build succeeds.
    PrinterVars vars = input;
    const QString& eol = ctx.eol;
    const QString& spe = ctx.spe;
    // Opening and closing delimiter with nothing between them: the value of a choice that carries
    // no code.
    const QString empty = spe + spe;
    // Every value is worked out first and the template is filled once at the
    // end, so no text of a value is ever taken for a token.
    QList<TemplateValue> values;
    auto put = [&values](const char* token, const QString& value) {
        // fromLatin1 copies the token, so the temporary text built for the size tokens may be gone
        // once this returns.
        values.append({ QString::fromLatin1(token), value });
    };
    // These helpers hold `vars` by reference, so they see changes made further down, such as the
    // filled-in "DPIOpts".
    auto text = [&vars](const char* key) { return vars.text(QLatin1String(key)); };
    auto choice = [&vars](const char* key) { return choiceText(vars, QLatin1String(key)); };
    auto flag = [&vars](const char* key) { return vars.flag(QLatin1String(key)); };

    try {
        // 1-6: header values and the settings lines.
        put("@!VERSION", ctx.shortVersion);
        put("@!PRNAME", ctx.fileName.isEmpty() ? ppdFileNameFor(text("Name")) : ctx.fileName);
        put("@!!QUASISECT", quasiSetLines(vars, eol, spe));
        put("@!SUPPORTLOC", ctx.driverFolder);
        put("@!MAKE", modelNameText(text("Make")));
        put("@!MODEL", modelNameText(text("Model")));

        // 7-12: model number, filter, application, language and resolutions.
        put("@!CUPSMODEL", cupsModelNumber(vars));
        put("@!FILTERLOC", filterLocation(vars, ctx));
        put("@!APPLOC", ctx.appLocation);
        put("@!LANGUAGE", text("Language"));
        // A missing or empty list of resolutions falls back to the single default resolution.
        if (!vars.hasKey(QStringLiteral("DPIOpts")) || text("DPIOpts").isEmpty())
            vars.setText(QStringLiteral("DPIOpts"), text("DPI"));
        QStringList resolutions = resolutionItems(text("DPIOpts"));
        QString defaultResolution = text("DPI").simplified();
        if (defaultResolution.isEmpty() && !resolutions.isEmpty())
            defaultResolution = resolutions.first();
        if (defaultResolution.isEmpty())
            throw Refused { QStringLiteral("The setting \"DPI\" names no resolution.") };
        // Makes sure the default is among the choices. The comparison is by text: for a default
        // "300 600" and a list holding "300x600" the default is appended, but makeDPIs drops it
        // again by keyword, and the default keyword 300x600dpi still has its choice.
        if (!resolutions.contains(defaultResolution))
            resolutions.append(defaultResolution);
        put("@!RESOLUTION", resolutionKeyword(defaultResolution));
        put("@!!RESOLUTIONS", makeDPIs(resolutions.join(QLatin1Char(',')), eol, spe));

        // 13-17: print method and page sizes.
        put("@!THERMALTYPE", flag("Ribbon") ? QStringLiteral("1") : QStringLiteral("0"));
        // Keeps the order and length of inputSizes, so defaultSizeIndex and reducedIndexes fit
        // both lists.
        build.sizes = inputSizes;
        if (equalsAsciiNoCase(ctx.driverType, u"Dymo") && flag("isInstalling")) {
            // The Dymo edition prints 6 mm inside the label: each size is made
            // smaller once while a queue is being installed.
            for (int i = 0; i < build.sizes.size(); ++i) {
                // Taken from the input, not from build.sizes, so the comparisons below see the
                // sizes before they were made smaller.
                const LabelSize& s = inputSizes.at(i);
                // Skips a size the ledger already holds, so it is not made smaller a second time;
                // a null ledger holds none. The loop below skips a size equal to an earlier one in
                // this list, which was dealt with there.
                bool done = reduced && reduced->contains(s);
                for (int j = 0; !done && j < i; ++j)
                    done = inputSizes.at(j).sameSize(s);
                if (done)
                    continue;
                const QString problem = sizeProblem(s, true);
                if (!problem.isEmpty())
                    throw Refused { problem };
                // 100 by 50 mm becomes 94 by 44 mm. sizeProblem has looked at the size before the
                // subtraction.
                build.sizes[i] = LabelSize(s.Name(), s.WidthMM() - 6.0, s.HeightMM() - 6.0, true);
                for (int j = i + 1; j < build.sizes.size(); ++j) {
                    if (inputSizes.at(j).sameSize(s))
                        build.sizes[j] = build.sizes.at(i);
                }
                // Only the first of several equal sizes is listed.
                build.reducedIndexes.append(i);
            }
        }
        // Sizes of their own points may meet once made smaller.
        if (const QString same = sameSizesProblem(build.sizes); !same.isEmpty())
            throw Refused { same };
        for (int kind = 1; kind <= 4; ++kind)
            put(QByteArray("@!SIZES" + QByteArray::number(kind)).constData(),
                makeSizes(kind, build.sizes, defaultSizeIndex, vars, eol, spe));

        // 18-30: label type, darkness, speed and gap.
        put("@!DEFEDGE", choice("defEdge"));
        auto range = [&](const char* minToken, const char* bangToken, const char* defToken, const char* maxToken,
                         const char* minKey, const char* defKey, const char* maxKey,
                         const std::function<QString(const QString&)>& choiceLine) {
            const QString lo = choice(minKey);
            const QString def = choice(defKey);
            const QString hi = choice(maxKey);
            put(minToken, lo);
            // The default needs a line of its own only when it is neither end of the range. For 0,
            // 10 and 30 it gives a line for 10, with a line break before it; a default of 30 gives
            // an empty text, so that choice is not written twice.
            put(bangToken, def != lo && def != hi ? eol + choiceLine(def) + empty : QString());
            put(defToken, def);
            put(maxToken, hi);
        };
        range("@!MINTEMP", "@!!DEFTEMP", "@!DEFTEMP", "@!MAXTEMP", "minHeat", "defHeat", "maxHeat",
            [](const QString& d) { return QStringLiteral("*cvTemp ") + d + QStringLiteral(": "); });
        range("@!MINSPEED", "@!!DEFSPEED", "@!DEFSPEED", "@!MAXSPEED", "minSpeed", "defSpeed", "maxSpeed",
            [](const QString& d) {
                return QStringLiteral("*cvSpeed ") + d + QLatin1Char('/') + d + QStringLiteral(" Inch Sec: ");
            });
        range("@!MINGAP", "@!!DEFGAP", "@!DEFGAP", "@!MAXGAP", "minGap", "defGap", "maxGap", [](const QString& d) {
            return QStringLiteral("*cvGap ") + d + QLatin1Char('/') + d + QStringLiteral(": ");
        });

        // 31: extraction switch.
        put("@!CVEXTRAC", flag("extrac") ? QStringLiteral("On") : QStringLiteral("Off"));

        // 32-43: orientation, bar offset and black mark.
        const QString orient = text("orient");
        // Only the choices 0 and 1 are offered: "-1" counts as 0, and otherwise the first
        // character decides, so "180" selects 1, which stands for 180 degrees.
        const QString porient = orient == QLatin1String("-1") ? QStringLiteral("0") : orient.left(1);
        put("@!!PORIENT",
            QStringList { QStringLiteral("*OpenUI *cvOrient/Print Orientation: PickOne"),
                QStringLiteral("*OrderDependency: 20 AnySetup *cvOrient"),
                QStringLiteral("*DefaultcvOrient: ") + porient, QStringLiteral("*cvOrient 0/0: ") + empty,
                QStringLiteral("*cvOrient 1/180: ") + empty, QStringLiteral("*CloseUI: *cvOrient") }
                .join(eol));
        put("@!PORIENT", porient);

        auto markGroup = [&](const char* option, const char* label, const char* presence, const char* bang,
                             const char* defToken, const char* minToken, const char* maxToken, const char* defKey,
                             const char* minKey, const char* maxKey, bool defaultCarriesCode) {
            // A default of -1 leaves the whole option out. The limits are not read in that case,
            // so an unusable limit does not stop the build.
            if (text(defKey) == QLatin1String("-1")) {
                put(presence, QString());
                return;
            }
            const QString o = QLatin1String(option);
            const QString def = choice(defKey);
            const QString lo = choice(minKey);
            const QString hi = choice(maxKey);
            // The default choice of the bar offset names the option and its
            // value; as a PostScript comment, so that CUPS can run the code.
            const QString code = defaultCarriesCode ? spe + QLatin1Char('%') + o + QLatin1Char('=') + def + spe : empty;
            // Empty when the default equals a limit. Otherwise it carries its own line breaks, so
            // it can stand in front of the line for the upper limit in the list below.
            const QString defaultChoice = def != lo && def != hi ? eol + QLatin1Char('*') + o + QLatin1Char(' ') + def
                    + QLatin1Char('/') + def + QStringLiteral(": ") + code + eol
                                                                 : QString();
            // If both limits are the same, the second line repeats the first choice and
            // normaliseOptions removes it. The empty entry in the list becomes a blank line after
            // *CloseUI.
            put(presence,
                QStringList { QStringLiteral("*OpenUI *") + o + QLatin1Char('/') + QLatin1String(label)
                        + QStringLiteral(": PickOne"),
                    QStringLiteral("*OrderDependency: 20 AnySetup *") + o,
                    QStringLiteral("*Default") + o + QStringLiteral(": ") + def,
                    QLatin1Char('*') + o + QLatin1Char(' ') + lo + QLatin1Char('/') + lo + QStringLiteral(": ") + empty,
                    defaultChoice + QLatin1Char('*') + o + QLatin1Char(' ') + hi + QLatin1Char('/') + hi
                        + QStringLiteral(": ") + empty,
                    QStringLiteral("*CloseUI: *") + o, QString(),
                    QStringLiteral("*Custom") + o + QStringLiteral(" True/Custom ") + o + QStringLiteral(": ") + empty,
                    QStringLiteral("*ParamCustom") + o + QStringLiteral(": 1 string 1 10") }
                    .join(eol));
            put(bang, defaultChoice);
            put(defToken, def);
            put(minToken, lo);
            put(maxToken, hi);
        };
        markGroup("cvBarOffset", "Bar Offset", "@!!PBAROFF", "@!!DEFBAROFF", "@!DEFBAROFF", "@!MINBAROFF",
            "@!MAXBAROFF", "defBarOff", "minBarOff", "maxBarOff", true);
        markGroup("cvBlackMark", "Black Mark", "@!!PBLACKMARK", "@!!DEFBLACKMARK", "@!DEFBLACKMARK", "@!MINBLACKMARK",
            "@!MAXBLACKMARK", "defBlackMark", "minBlackMark", "maxBlackMark", false);

        // 44-51: cutter, peeler and rewinder, reverse.
        if (text("cutter") == QLatin1String("1")) {
            const QString defCut = choice("defCutter");
            const qint32 n = vars.number(QStringLiteral("defCutter"));
            // 0 and 999 have their fixed choices in the group, so only another default is added: 5
            // gives "*cvCutEvery 5/Default: ".
            const QString defCutOption = n != 0 && n != 999
                ? QStringLiteral("*cvCutEvery ") + defCut + QStringLiteral("/Default: ") + empty + eol
                : QString();
            put("@!!CUTTER",
                QStringList { QStringLiteral("*OpenUI *cvCutEvery/Left Margin Adjust: PickOne"),
                    QStringLiteral("*OrderDependency: 20 AnySetup *cvCutEvery"),
                    QStringLiteral("*DefaultcvCutEvery: ") + defCut, QStringLiteral("*cvCutEvery 0/Off: ") + empty,
                    defCutOption + QStringLiteral("*cvCutEvery 999/End of Job: ") + empty,
                    QStringLiteral("*CloseUI: *cvCutEvery"), QString(),
                    QStringLiteral("*CustomcvCutEvery True: ") + empty,
                    QStringLiteral("*ParamCustomcvCutEvery Text: 1 string 1 10") }
                    .join(eol));
            put("@!DEFCUTOPT", defCutOption);
            put("@!DEFCUT", defCut);
        } else {
            put("@!!CUTTER", QString());
        }

        const bool rewinder = text("rewinder") == QLatin1String("1");
        // Peeler and rewinder share one option, so either of them brings in the group.
        if (rewinder || text("peeler") == QLatin1String("1")) {
            const QString defRew = choice("defPeelRew");
            QString group = QStringLiteral("*OpenUI *cvPeelRew/Peeler Actions: PickOne") + eol
                + QStringLiteral("*OrderDependency: 20 AnySetup *cvPeelRew") + eol
                + QStringLiteral("*DefaultcvPeelRew: ") + defRew + eol + QStringLiteral("*cvPeelRew 0/Tear: ") + empty
                + eol;
            // The default is not checked against the choices offered. With a peeler only and a
            // default of 2, normaliseOptions adds the missing choice "*cvPeelRew 2/2".
            if (text("peeler") == QLatin1String("1"))
                group += QStringLiteral("*cvPeelRew 1/Peeler: ") + empty + eol;
            if (rewinder)
                group += QStringLiteral("*cvPeelRew 2/Rewinder: ") + empty + eol;
            group += QStringLiteral("*CloseUI: *cvPeelRew");
            put("@!!REWINDER", group);
            put("@!DEFREW", defRew);
        } else {
            put("@!!REWINDER", QString());
        }

        const QString defRev = choice("defReverse");
        QString reverse = QStringLiteral("*OpenUI *cvRev/Printer Reverse: PickOne") + eol
            + QStringLiteral("*OrderDependency: 20 AnySetup *cvRev") + eol + QStringLiteral("*DefaultcvRev: ") + defRev
            + eol;
        if (equalsAsciiNoCase(text("Language"), u"Z")) {
            reverse += QStringLiteral("*cvRev 1/Default: ") + empty + eol;
            reverse += QStringLiteral("*cvRev 2/0 percent after print: ") + empty + eol;
            for (int p = 10; p <= 100; p += 10)
                reverse += QStringLiteral("*cvRev %1/%1 percent after print: ").arg(p) + empty + eol;
            reverse += QStringLiteral("*cvRev 1000/Ignore Reverse: ") + empty + eol;
        } else {
            reverse += QStringLiteral("*cvRev 0/No Reverse: ") + empty + eol;
            reverse += QStringLiteral("*cvRev 1/Reverse at end of label: ") + empty + eol;
        }
        reverse += QStringLiteral("*CloseUI: *cvRev") + eol + eol + QStringLiteral("*CustomcvRev True: ") + empty + eol
            + QStringLiteral("*ParamCustomcvRev Text: 1 string 1 10");
        put("@!!REVERSE", reverse);
        put("@!DEFREV", defRev);
        // The peeler's choice is already part of the @!!REWINDER group, so this token is simply
        // removed from the template.
        put("@!!PEELER", QString());

        // 52-54: pause between labels, print offset, dithering.
        put("@!SLOWPAGE", vars.hasKey(QStringLiteral("slowPage")) ? text("slowPage") : QStringLiteral("0"));
        put("@!pOff", text("printOff"));
        put("@!pDitherMode", choice("dithermode"));

        // 55-76: extraction geometry and raw output.
        static const char* const extraction[][2] = {
            { "@!EXTRACROT", "extracRot" },
            { "@!EXTRACTOP", "extracTop" },
            { "@!EXTRACLEFT", "extracLeft" },
            { "@!EXTRACSCALE", "extracScale" },
            { "@!EXTRACWID", "extracWidth" },
            { "@!EXTRACHEI", "extracHeight" },
            { "@!CROPL", "cropLeft" },
            { "@!CROPT", "cropTop" },
            { "@!CROPWID", "cropWidth" },
            { "@!CROPHEI", "cropHeight" },
            { "@!REPACC", "repeatAcross" },
            { "@!REPDWN", "repeatDown" },
            { "@!REPHMARG", "repeatHOff" },
            { "@!REPVMARG", "repeatVOff" },
            { "@!OVERTT", "overToTop" },
            { "@!OVERTL", "overToLeft" },
            { "@!OVERT", "overTop" },
            { "@!OVERL", "overLeft" },
            { "@!OVERW", "overWidth" },
            { "@!OVERH", "overHeight" },
        };
        // Read as plain text: these values are not put through the check for choice keywords.
        for (const auto& e : extraction)
            put(e[0], text(e[1]));
        // Going through number() writes a plain decimal integer. "@!OVER" is also the beginning of
        // "@!OVERT" and "@!OVERW", which fillTemplate keeps apart by trying longer tokens first.
        put("@!OVER", QString::number(vars.number(QStringLiteral("over"))));
        put("@!RAWOUT", flag("RawOut") ? QStringLiteral("On") : QStringLiteral("Off"));

        // 77-78: a queue shared by another computer.
        if (flag("isShared")) {
            const QString queueName = text("QueueName");
            put("@!!isShared",
                QStringLiteral("*cupsFilter: ") + spe + QStringLiteral("application/pdf 0 -") + spe + eol
                    + QStringLiteral("*cupsFilter: ") + spe + QStringLiteral("image/* 0 -") + spe + eol
                    + QStringLiteral("*APRemoteQueueID: ") + spe + queueName + spe + eol);
            put("@!queueName", queueName);
        } else {
            put("@!!isShared", QString());
        }

        // 79-83: darkness threshold, printer spec, special options.
        const QString threshold = choice("darkThreshold");
        // The option has a single choice, the stored threshold, so the default always has its
        // match.
        put("@!!THOLD",
            QStringLiteral("*OpenUI *cvThresh/Darkness Threshold: PickOne") + eol
                + QStringLiteral("*OrderDependency: 20 AnySetup *cvThresh") + eol + QStringLiteral("*DefaultcvThresh: ")
                + threshold + eol + QStringLiteral("*cvThresh ") + threshold + QStringLiteral("/Darkness: ") + empty
                + eol + QStringLiteral("*CloseUI: *cvThresh") + eol);
        put("@!THOLD", threshold);
        // Tested as plain text first: an empty spec means no option, and only a filled one has to
        // pass the check for choice keywords.
        if (text("cvPrinterSpec").isEmpty()) {
            put("@!!SPEC", QString());
        } else {
            const QString spec = choice("cvPrinterSpec");
            put("@!!SPEC",
                QStringLiteral("*OpenUI *cvPrinterSpec/Printer Spec: PickOne") + eol
                    + QStringLiteral("*OrderDependency: 20 AnySetup *cvPrinterSpec") + eol
                    + QStringLiteral("*DefaultcvPrinterSpec: ") + spec + eol + QStringLiteral("*cvPrinterSpec ") + spec
                    + QStringLiteral("/Spec: ") + empty + eol + QStringLiteral("*CloseUI: *cvPrinterSpec") + eol);
            put("@!SPEC", spec);
        }
        // A list of numbers, each followed by a bar: the first and third switch together give
        // "1|3|", none gives an empty text.
        QString special;
        if (flag("amazSpecial"))
            special += QStringLiteral("1|");
        if (flag("forceExtrac"))
            special += QStringLiteral("2|");
        if (flag("usePrinterSettings"))
            special += QStringLiteral("3|");
        put("@!speOpts", special);
    } catch (const KeyNotFoundError& e) {
        build.error = QStringLiteral("The printer settings lack the setting %1.").arg(quoted(e.key()));
    } catch (const Refused& r) {
        build.error = r.message;
    }
    // A throw may come after sizes were already made smaller. The lists are cleared so that a
    // caller does not record a reduction for a PPD that was never made.
    if (!build.error.isEmpty()) {
        build.sizes.clear();
        build.reducedIndexes.clear();
        return build;
    }

    QString problem;
    // Runs on the filled text, so the groups written in the template are repaired along with those
    // that came in as values.
    QString t = normaliseOptions(fillTemplate(templateText, values), eol, &problem);
    if (problem.isEmpty()) {
        for (QStringView line : QStringView(t).split(eol)) {
            // The file is UTF-8; the limit counts bytes.
            if (line.toUtf8().size() > 255) {
                problem = QStringLiteral("A line of the PPD would be longer than 255 characters: %1...")
                              .arg(line.left(60).toString());
                break;
            }
        }
    }
    if (!problem.isEmpty()) {
        build.error = problem;
        build.sizes.clear();
        build.reducedIndexes.clear();
        return build;
    }
    build.text = std::move(t);
    build.vars = std::move(vars);
    return build;
}

} // namespace cv::ppd
