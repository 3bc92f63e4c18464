#pragma once

// The extraction selection canvas without widgets: its whole state, page
// loading, rotation and scale, the label frame, the crop rectangle, the move
// sections and the mouse/key state machine. `SelectCanvas` (ui/) is this class
// plus painting and Qt event translation, so everything here is reachable as
// `SelectControl1->editCanvas()->member`.
//
// What the extraction window calls:
//   - steering: setLabelSize(w, h, "in"|"mm"), setScale(percent),
//     setRotation(deg), setPosition(left, top, inches) (through SelectControl),
//     setCrops(bool), setPDFPage(n), setAcross/setDown/setHSpace/setVSpace,
//     setMoveStep(step), hoverMoveObject, setImageLocation(file);
//   - palette handlers: removeMoveSection(i) (AreasPallette1_RemoveArea),
//     MoveFromRects / MoveToPoints (LoadAreas, AreasMoved);
//   - Save reads: hasPage(), image2, image, pictureLoc, myScale (the scale
//     actually applied, always within kMinScale..kMaxScale), rotation, xPos,
//     yPos, labelWid, labelHei, labelWidIn, labelHeiIn, cropRect,
//     across()/down() (never below 1 once painted; use effectiveAcross() and
//     effectiveDown() to divide), hSpace(), vSpace(), MoveFromRects,
//     MoveToPoints; canvasgeo::pageOffset() turns xPos/yPos back into the
//     page's own orientation.
//   - the page menu: pdfPagesPopup is bound on the widget; pageCount() and
//     PDFPage() give its rows and choice.

#include "extraction/canvas/CanvasGeometry.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

namespace cv {

class PageLoader;

class SelectCanvasModel {
public:
    // Pointer shapes the handlers ask for.
    enum class Pointer { Arrow, OpenHand, ClosedHand, ResizeLeftRight, ResizeUpDown };
    // The state of one scroll bar as painting sees and sets it.
    struct ScrollBar {
        int maximum = 100;
        int value = 0;
        bool enabled = false;
    };
    // Character codes of the keys the canvas acts on.
    enum KeyCode { KeyBackspace = 8, KeyLeft = 28, KeyRight = 29, KeyUp = 30, KeyDown = 31 };

    SelectCanvasModel();
    virtual ~SelectCanvasModel();
    SelectCanvasModel(const SelectCanvasModel&) = delete;
    SelectCanvasModel& operator=(const SelectCanvasModel&) = delete;

    // ---- page and pictures ---------------------------------------------------
    QString pictureLoc; // the page file last loaded
    // Pages of the PDF last shown, which the page reader keeps open for page
    // turns; 0 before the first PDF.
    qint32 documentPages = 0;
    QImage image2; // the page on white, unrotated, at 100 %
    QImage image; // image2 turned and scaled (RGB32)
    qint32 rotation = 0; // clockwise: 0, 90, 180, 270
    double myScale = 100.0; // scale applied to `image`, percent
    bool hasPage() const { return !image2.isNull(); }
    int pageCount() const { return documentPages; }

    // ---- label frame -----------------------------------------------------------
    qint32 labelWid = 288;
    qint32 labelHei = 432;
    double labelWidIn = 0.0;
    double labelHeiIn = 0.0;
    QSize canvasSize { 879, 511 }; // last size given to centreFrame
    qint32 viewX = 0; // frame's top-left corner in canvas pixels
    qint32 viewY = 0;
    qint32 xPos = -1; // point of `image` under the frame's top-left corner
    qint32 yPos = -1;
    RectRef cropRect = makeRect(0, 0, 288, 432); // frame pixels

    // ---- move sections (index i of both lists is section i) ------------------
    QList<RectRef> MoveFromRects;
    QList<PointRef> MoveToPoints;
    qint32 hoverMoveObject = -1;

    // ---- pointer state ---------------------------------------------------------
    qint32 hoverCropHandle = -1; // 0 top, 1 right, 2 bottom, 3 left, -1 none
    bool hoverObj = false;
    bool mouseIsDown = false;
    qint32 xOff = 0;
    qint32 yOff = 0;
    Pointer pointer = Pointer::Arrow;

    bool adjusting = false; // opened to adjust an installed printer

    // ---- computed properties ---------------------------------------------------
    qint32 across() const { return macross; }
    qint32 down() const { return mdown; }
    qint32 hSpace() const { return mhSpace; }
    qint32 vSpace() const { return mvSpace; }
    qint32 MoveStep() const { return mMoveStep; }
    bool crops() const { return mcrops; }
    qint32 PDFPage() const { return mPDFPage; }
    // Counts that are safe to divide by: 1 for anything below 1.
    qint32 effectiveAcross() const { return macross < 1 ? 1 : macross; }
    qint32 effectiveDown() const { return mdown < 1 ? 1 : mdown; }
    void setAcross(qint32 v);
    void setDown(qint32 v);
    void setHSpace(qint32 v);
    void setVSpace(qint32 v);
    void setMoveStep(qint32 v) { mMoveStep = v; }
    // Resets the crop rectangle to the whole frame, then stores the flag.
    void setCrops(bool on);
    // Renders another page of the open PDF, as a load without FileDropped and
    // without opening the file again; ignored for the current page, below 1,
    // beyond the page count or before the first PDF.
    void setPDFPage(qint32 page);

    // ---- operations --------------------------------------------------------------
    // Loads an existing file whose extension is "pdf" (any case) and raises
    // FileDropped; anything else is ignored silently. The file is read and
    // drawn by the page reader (see PageLoad.h): the call returns at once and the page is
    // shown (or the failure told) from the event loop. A file that fails to
    // open or render, or takes longer than `pageTimeLimitMs`, changes nothing
    // and tells the user once. A newer load, page turns included, replaces a
    // pending one.
    void setImageLocation(const QString& file);
    // The drop handler's load: also takes jpg, jpeg, png and tiff pictures.
    void dropFile(const QString& file);
    // Time limit of a load (the setting CORVANTIS_PAGE_TIME_LIMIT_MS).
    int pageTimeLimitMs;
    // A load is pending.
    bool loading() const;
    // Starts the page reader ahead of the first load (the window does when it
    // shows); loads start it otherwise.
    void prepareReader();
    // The process id of the page reader; 0 when none runs.
    qint64 readerPid() const;
    // Runs the event loop until the pending load has ended, at most `ms`
    // (by default a little beyond the time limit); true when none is pending.
    bool waitForLoad(int ms = -1);
    // Makes a picture the page (copied onto white) and rebuilds `image`.
    void setImage(const QImage& picture);
    // Clamped to kMinScale..kMaxScale and kept also without a page (the next
    // page is shown at it); a value that is not a number is ignored.
    void setScale(double percent);
    void setRotation(qint32 degrees);
    void setLabelSize(double width, double height, const QString& unit);
    // Frame position from page margins; multiplies by the applied scale;
    // does nothing without a page.
    void setPosition(double left, double top, bool inches);
    // Centres the frame in a canvas of that size (the Part's `resize`).
    void centreFrame(QSize canvas);
    // Removes section i from both lists (the palette's RemoveArea); an index
    // out of range changes nothing. Raises no event. True when removed.
    bool removeMoveSection(qint32 index);

    // ---- input (canvas pixels) -------------------------------------------------
    void mouseMove(int x, int y);
    bool mouseDown(int x, int y); // always true
    void mouseDrag(int x, int y);
    void mouseUp();
    void keyUp(int code); // character code of the key (KeyCode)

    // ---- painting's tidying ------------------------------------------------------
    // Repeat counts below 1 become 1; with a page: frame origin at least 20,
    // scroll bar ranges from the frame, origin moved by the scroll values.
    void tidyForPaint(QSize canvas, ScrollBar& horizontal, ScrollBar& vertical);

protected:
    // Events (raised synchronously; the widget re-emits them as signals).
    virtual void onAddedMoveSection(int) { }
    virtual void onMoveSelectionChanged(int) { }
    virtual void onMovedMoveSection(int) { }
    virtual void onResizedMoveSection(int) { }
    virtual void onRemovedMoveSection(int) { }
    virtual void onFileDropped(const QString&) { }
    virtual void onSelectionChanged() { }
    // The canvas needs a repaint.
    virtual void onRepaint() { }
    // The pointer shape changed (also called when it is set again).
    virtual void onPointer(Pointer) { }
    // A PDF was rendered: refill the page menu with "1".."count".
    virtual void onPagesRefilled(int /*count*/) { }
    // A load failed; the default shows one message through the dialog service.
    virtual void onLoadFailed(const QString& file, const QString& reason);
    // A load started (true) or ended (false).
    virtual void onBusy(bool) { }

private:
    void loadFile(const QString& file, int page, bool dropped);
    void makeImage();
    void setPointer(Pointer p);

    qint32 macross = 1;
    qint32 mdown = 1;
    qint32 mhSpace = 0;
    qint32 mvSpace = 0;
    qint32 mMoveStep = -1;
    bool mcrops = false;
    qint32 mPDFPage = 1;
    std::unique_ptr<PageLoader> loader_;
};

// The message shown when a page file cannot be shown.
QString pageLoadFailedText();

} // namespace cv
