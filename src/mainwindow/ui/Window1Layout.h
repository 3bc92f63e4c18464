#pragma once

// One row of the main window's layout tables: a control's name, kind (the
// type of its member), parent and page, place in window coordinates, text
// and settings, and the events the window handles for it.

#include <QRgb>
#include <QStringList>

#include <type_traits>

class QWidget;

namespace cv {

class Window1;

enum RowFlag : unsigned {
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    Wraps = 1u << 2,
    AlignLeft = 1u << 3, // labels: left-aligned text
    AlignRight = 1u << 4, // labels: right-aligned text (otherwise centred)
    Bold = 1u << 5,
    SystemFace = 1u << 6, // the platform's interface font instead of Helvetica Neue
    CancelButton = 1u << 7, // pushed by Escape (and Command-period)
    DefaultButton = 1u << 8, // pushed by Return
    Ticked = 1u << 9,
    TextRight = 1u << 10, // text fields
    TextCenter = 1u << 11, // text fields
    NoFocusRing = 1u << 12,
    DisplayLight = 1u << 13, // "SF UI Display Light"
    RequiresSelection = 1u << 14,
};

// Font size given as "system size": the platform's standard control size.
inline constexpr int kSystemSize = 0;
inline constexpr int kSystemSizePx = 13;

struct ControlRow {
    const char* name;
    QWidget* (*create)(Window1* window, QWidget* parent);
    const char* parent; // nullptr: the window; a panel or control name
    int page; // the parent panel's page; -1 when the parent is a control
    int left, top, width, height; // window coordinates
    const char* text; // UTF-8, CR kept; %SUPPORT% and %POSTAGE% are settings
    int fontPx; // kSystemSize for the system size
    unsigned flags;
    const char* events; // handled events, comma separated
    QStringList rows = {}; // pop-up rows
    const char* cue = nullptr;
    QRgb colour = 0; // labels: text colour; shapes: fill (0: default)
    QRgb border = 0; // shapes: border colour
    int pages = 0; // page panels: number of pages
    const char* columns = nullptr; // list boxes: column widths ("85%,0,0,15%", ",30", "366,")
    int rowHeight = 0; // list boxes: row height
};

} // namespace cv

// Names a control of the table and creates it as the kind of its member.
#define CV_CTRL(member)                                                                                                \
#member, [](::cv::Window1* w, QWidget* p) -> QWidget* {                               \
        auto* control = new typename std::remove_cvref_t<decltype(w->member)>::element_type(p); \
        w->member = control;                                                               \
        return control;                                                                    \
    }
