#pragma once
// The desktop canvas beside the notebook: the desktop or form of the object
// on the page drawn whole, fitted to the canvas or zoomed (25 % to 400 %).
// A click chooses an object; Ctrl or Shift and a click, a rubber band (with
// Alt: what it touches) or Ctrl+A choose several, the one on the page first.
// Dragging the chosen objects (snapping to the guides of other objects and
// the desktop's centre, Alt for a free drag), their handles, the arrow keys
// and the arrange tools (align, distribute, same size) ask for position
// edits, which the window makes through each object's page.

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "core/graphics/desktop_render.h"
#include "core/theme/canvas_geometry.h"
#include "core/theme/canvas_layout.h"

class QAction;
class QComboBox;
class QMenu;
class QScrollArea;
class QTimer;
class QToolBar;
class QToolButton;

namespace kae::app {

class CanvasView;
class PreviewTick;

// One object's position edit of an arrangement.
struct CanvasEdit {
    std::string section;
    theme::PositionEdit edit;
};

// Texts on the canvas pictures drawn with QPainter.
class QtTextPainter : public graphics::TextPainter {
public:
    // Texts that are not UTF-8 are in this code page (the interface language's).
    void setCodePage(int codePage) { codePage_ = codePage; }
    int codePage() const { return codePage_; }
    void drawText(Image& picture, const theme::CanvasRect& box, const std::vector<std::string>& lines,
                  const graphics::TextStyle& style, graphics::TextAlign align) override;
    graphics::TextExtent measure(const graphics::TextStyle& style, std::string_view text) override;
    void drawTextAt(Image& picture, int x, int y, std::string_view text, const graphics::TextStyle& style,
                    int turn) override;

private:
    QString decode(std::string_view bytes) const;
    int codePage_ = 1252;
};

class DesktopCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHandleSize = 7;  // screen pixels
    static constexpr double kMinZoom = 0.25, kMaxZoom = 4.0;

    explicit DesktopCanvas(QWidget* parent = nullptr);
    ~DesktopCanvas() override;

    // Another theme: every kept picture is forgotten.
    void setThemePath(const std::string& themePath);
    void setScreenSize(theme::CanvasSize size);
    // Where buttons' bare icon names are looked for (set after the theme path).
    void setIconFolders(const theme::IconSearchFolders& folders);
    // The clock the drawings show the time of (the window's preview tick:
    // its time and the local standard offset); the system's without one.
    void setClockSource(const PreviewTick* tick) { clock_ = tick; }
    // The code page of texts that are not UTF-8; another one draws every text again.
    void setCodePage(int codePage);
    // Draws `fileBase` ("desktop0", "form2") afresh from its file and
    // outlines `section` (none when empty or not on it). Drawn at once while
    // shown, else when next shown.
    void showFile(const std::string& fileBase, const std::string& section);
    // The same file again, after it was written.
    void redraw();
    // Draws the clocks again at the clock source's time and composites their
    // places alone. While the canvas is shown and holds a clock, a timer of
    // its own (canvas_clock_tick) calls it just after each second begins.
    void tickClocks();

    const std::string& fileBase() const { return fileBase_; }
    const std::string& selected() const { return selected_; }
    // The chosen objects, the one on the page first.
    const std::vector<std::string>& chosen() const { return chosen_; }
    // Chooses the sections of the drawing among `sections` (the first is the
    // one on the page); says so through chosenChanged.
    void setChosen(const std::vector<std::string>& sections);
    // The guides the drag in progress snapped to.
    const std::vector<theme::SnapGuide>& guides() const { return guides_; }
    // The arrange tools and the menu that holds them with their shortcuts.
    QToolBar* arrangeBar() const { return arrangeBar_; }
    QMenu* arrangeMenu() const { return arrangeMenu_; }
    const graphics::DesktopDrawing& drawing() const { return drawing_; }
    const QImage& composed() const { return composed_; }

    bool fitsWindow() const;
    // Off: the zoom (100 % unless chosen).
    void setFitsWindow(bool fit);
    // Screen pixels per desktop pixel when not fitted, kMinZoom to kMaxZoom;
    // `about` (a view point) stays over the same desktop point.
    void setZoom(double zoom, std::optional<QPoint> about = {});
    double zoom() const { return zoom_; }
    // Screen pixels per desktop pixel.
    double scale() const;
    // The place on the view of a desktop point, and back.
    QPoint viewPoint(int64_t x, int64_t y) const;
    QPointF desktopPoint(const QPoint& viewPoint) const;
    QWidget* view() const;

signals:
    void objectChosen(const QString& section);
    void editRequested(const QString& section, const kae::theme::PositionEdit& edit);
    // Several objects' edits, to be made as one step.
    void editsRequested(const std::vector<kae::app::CanvasEdit>& edits);
    void chosenChanged(const QStringList& sections);
    // Ctrl+C, Ctrl+V and Ctrl+D on the canvas: the chosen objects copied,
    // the copies pasted, or both at once with the copies moved by the grid.
    void copyRequested();
    void pasteRequested();
    void duplicateRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CanvasView;
    void draw();
    // Sets the renderer's time from the clock source.
    void setRendererClock();
    // Runs the clock timer to the next second while shown with a clock, else stops it.
    void scheduleClockTick();
    // shown_ made again from composed_ at its size.
    void remakeShown(QSize size);
    void layOutView();
    const theme::PlacedObject* selectedObject() const;
    const theme::PlacedObject* objectOf(const std::string& section) const;
    // The chosen objects of the drawing, the one on the page first.
    std::vector<theme::PlacedObject> chosenObjects() const;
    bool isChosen(const std::string& section) const;
    void buildArrangeTools(QWidget* bar);
    // Edits of the chosen objects: several as one step, one as before.
    void requestEdits(const std::vector<theme::PositionEdit>& edits);
    // The view's mouse and keys.
    void press(const QPoint& at, Qt::KeyboardModifiers modifiers);
    void move(const QPoint& at, Qt::KeyboardModifiers modifiers);
    // The cursor over the view when no button is held: a resize cursor on a handle.
    void hover(const QPoint& at);
    void release();
    bool key(int key, Qt::KeyboardModifiers modifiers);
    bool wheel(const QPoint& at, int delta, Qt::KeyboardModifiers modifiers);
    void paintView(QWidget* view, const QRect& exposed);

    QtTextPainter painter_;
    std::unique_ptr<graphics::DesktopRenderer> renderer_;
    std::string themePath_;
    const PreviewTick* clock_ = nullptr;
    theme::CanvasSize screen_ = theme::kDefaultScreen;
    std::string fileBase_, selected_;
    std::vector<std::string> chosen_;  // selected_ first while it is set
    std::vector<theme::SnapGuide> guides_;
    double zoom_ = 1.0;
    bool stale_ = true;
    graphics::DesktopDrawing drawing_;
    QImage composed_;
    QImage shown_;  // composed_ at the view's size, made once per size so a drag only outlines

    struct Drag {
        enum class Kind { Move, Resize, Band } kind = Kind::Move;
        std::string section;
        int edges = 0;  // the resized edges
        QPointF start, now;
        theme::PositionEdit edit;            // a resize
        std::vector<theme::PositionEdit> edits;  // a move: one for each chosen object
        bool touching = false;               // a band with Alt: what it touches
        bool adding = false;                 // a band with Ctrl or Shift: added to the chosen
    };
    std::optional<Drag> drag_;

    QTimer* clockTick_ = nullptr;
    QToolButton* fitButton_ = nullptr;
    QComboBox* zoomList_ = nullptr;
    QToolBar* arrangeBar_ = nullptr;
    QMenu* arrangeMenu_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    CanvasView* view_ = nullptr;
};

}  // namespace kae::app
