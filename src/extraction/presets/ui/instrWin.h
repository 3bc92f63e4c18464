#pragma once

#include "extraction/presets/HelpContent.h"
#include "platform/WindowPlacement.h"

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTextBrowser>
#include <QTimer>

class QFrame;
class QLabel;
class QCheckBox;
class QPushButton;
class QScrollArea;

namespace cv {

class ControlAnimator;

// The help view: shows what the loader fetched; every link and picture goes
// through the loader's rules, so it never reaches another page or host.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(extraction::HelpLoader* loader, QWidget* parent);
    void showPage(const QUrl& url, const QByteArray& html);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The widest a picture of the page is drawn: the width of the text, so
    // the page never scrolls sideways.
    int pictureRoom() const;
    // Lays the page out again, at the same place.
    void relayOut();

    extraction::HelpLoader* m_loader;
    QUrl m_page;
    QString m_html;
    QHash<QUrl, QImage> m_images;
    QSet<QUrl> m_requested;
    int m_laidOutRoom = 0;
};

// The courier set-up help beside the extraction window: picture steps that
// slide like pages, or a courier's help page. It never blocks the extraction
// window and can always be closed.
class instrWin : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 742;
    static constexpr int kHeight = 592;
    static constexpr int kSlideMs = 300;

    // The shared instance: the open help window, or a new one (content
    // chosen from the wizard's two choices as it is created).
    static instrWin* shared();
    // The shared window while one is open, else null.
    static instrWin* sharedIfOpen();
    // A fresh window in the notice configuration: the picture of the
    // printing setting and a Close button. Not shown yet.
    static instrWin* notice(QWidget* parent);
    // Hooks the window into the extraction window (showing it beside the
    // extraction window, closing it, the notice after Save).
    static void installExtractionHooks();

    explicit instrWin(QWidget* parent = nullptr);

    // The width for the content, controls following their edges.
    void setWindowWidth(int width);
    // The width set for the content (742 or 1024).
    int designWidth() const { return m_designWidth; }
    // Where the screen has less room than the design width beside another
    // window, the window is narrowed to that room, down to this width (or
    // the design width, where that is less): its header wraps, the step
    // pictures are drawn smaller to fit its width, and the help page flows
    // in its own width. Where the screen has not even this much room, the
    // window lies over the other window, covering as little of its controls
    // as it can (see besideFixed).
    static constexpr int kLeastWidth = 400;
    // The window's size at `width` (between kLeastWidth and the design
    // width): the designed size at the design width; narrower, tall enough
    // for the wrapped header, a step picture at the width, and the bottom
    // bar.
    QSize sizeForWidth(int width) const;
    // Shows the window beside `other`, on its screen and never over it where
    // the screen has room, else over as little of its controls as it can
    // (see placePair); when `other` is not on screen yet, the pair is placed
    // as it shows. When `other` is then moved or resized, or one of its
    // panels shows or hides, it keeps its place and this window moves aside
    // (see besideFixed).
    void showBeside(QWidget* other);
    // Space between the two windows' frames.
    static constexpr int kGap = 8;
    const extraction::HelpChoice& choice() const { return m_choice; }

    // ---- properties -----------------------------------------------------------
    int canvOn = 0;
    QList<QPixmap> images;
    int pageOn = 0;

    // ---- controls ---------------------------------------------------------------
    QScrollArea* stage = nullptr; // the view the step pictures slide in
    QLabel* view1 = nullptr;
    QFrame* stepRect1 = nullptr;
    QLabel* stepLbl2 = nullptr;
    QLabel* view0 = nullptr;
    QFrame* stepRect = nullptr;
    QLabel* stepLbl1 = nullptr;
    QFrame* bgRect = nullptr;
    QFrame* white6 = nullptr;
    QPushButton* nextBtn = nullptr;
    QPushButton* prevBtn = nullptr;
    QPushButton* doneBtn = nullptr;
    QCheckBox* dontChk = nullptr;
    QPushButton* closeBtn = nullptr;
    ControlAnimator* Animator1 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Rectangle2 = nullptr;
    HelpBrowser* HTMLView = nullptr;
    extraction::HelpLoader* loader = nullptr;

    // ---- handlers ---------------------------------------------------------------
    void nextBtn_Action();
    void prevBtn_Action();
    void closeBtn_Action();
    void Animator1_AnimationFinished(bool stopped);
    // True when the load of `url` is to be cancelled.
    bool HTMLView_CancelLoad(const QUrl& url);
    void Event_Open();

    // The help view follows a link (relative to the page on show).
    void followLink(const QUrl& link);

    static QString loadingText();
    static QString failedText();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    // Places the controls for the window's size (see sizeForWidth).
    void layOut();
    int headerHeight(int width) const;
    // The height of a step picture drawn at `width`: the designed height,
    // scaled down with the width below the pictures' own width.
    static int pictureHeight(int width);
    // The step pictures and their badges drawn at `scale`.
    void scalePictures(double scale);
    // Watches the owner's panels (its child widgets) showing and hiding.
    void watchPanels(QWidget* owner, bool on);
    void slide(bool forward);
    void keepAboveOwner(QWidget* owner);
    // The owner and this window placed as a pair: while they come up, the
    // owner may move to make room.
    void placeBesideOwner();
    // Runs `place` once the window system's pending moves are in; `due`
    // says it is waiting.
    void placeSoon(bool& due, void (instrWin::*place)());
    // Places the pair again once the window system's pending moves are in.
    void placeBesideOwnerSoon();
    // This window beside the owner, which keeps its place.
    void placeAsideOfOwner();
    void placeAsideOfOwnerSoon();
    // Places the pair again when the window manager's frame around either
    // window differs from the one the pair was placed with: a window is
    // placed before the window manager frames it.
    void placeAgainIfFramedOtherwise();
    // With the main window as owner: a place (from `frame`, the window's last
    // frame) clear of the main window where the screen has room (see
    // clearOf), wholly on the screen. `extra` is what the frame adds to the
    // window's size, here and below.
    void placeClearOfMainWindow(const QRect& frame, const QSize& extra);
    // This window's frame height at a frame width, for the placements.
    HeightForWidth frameHeightFor(const QSize& extra) const;
    // Moves and sizes the window to the frame `frame`.
    void setFrame(const QRect& frame, const QSize& extra);

    struct Anchored {
        QWidget* widget;
        QRect design; // in the 742-wide window, relative to the parent
        bool left, right;
    };
    QList<Anchored> m_anchored;
    double m_pictureScale = 1.0;
    extraction::HelpChoice m_choice;
    bool m_noticeOnly = false;
    QPointer<QWidget> m_owner;
    bool m_besideOwner = false; // placed beside the owner whenever it shows or moves
    bool m_placementDue = false; // placeBesideOwnerSoon is waiting
    bool m_asideDue = false; // placeAsideOfOwnerSoon is waiting
    int m_designWidth = kWidth;
    // Frame less window of this window and of the owner, at the last
    // placement beside the owner.
    QSize m_placedFrame, m_placedOwnerFrame;
    // The window system reports no event when a window manager frames a
    // window that stays where it is: while a frame is not known yet, it is
    // looked at a few times.
    QTimer* m_frameWatch = nullptr;
    int m_frameLooks = 0;
};

} // namespace cv
