/*
 * Shows a rendered desktop in a scroll area and turns the mouse and arrow keys into requests for
 * position edits. draw() has the renderer fill drawing_ and flattens it into composed_;
 * layOutView() derives shown_ at the current scale, and paintView() copies that to the screen with
 * the outline and handles on top. Setters mark the canvas stale_, and a hidden canvas waits for
 * showEvent() to draw. Dragging never alters drawing_: release() and key() emit editRequested, and
 * the result appears only after a later draw. A one-shot timer, armed again after each tick,
 * repaints just the clocks' places in composed_.
 */
#include "app/desktop_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/preview_tick.h"
#include "core/error.h"
#include "core/i18n/codepage.h"

namespace kae::app {

namespace {

QColor qcolour(Rgba c) { return QColor(c.r, c.g, c.b, c.a); }

QFont qfont(const graphics::TextStyle& style) {
    QFont font(QString::fromStdString(style.font));
    // QFont refuses sizes of zero or less, so a style with size 0 is drawn at 1 point.
    font.setPointSize(std::clamp(style.size, 1, 500));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

// Texts are measured as they are drawn: on a picture of the canvas's kind.
const QImage& measuringSurface() {
    // Its pixels are never read; it only lends its resolution to the font metrics, which turn
    // points into pixels.
    static const QImage surface(8, 8, QImage::Format_RGBA8888);
    return surface;
}

}  // namespace

// UTF-8 as it stands (a file with its byte-order mark, or plain ASCII);
// anything else in the code page, as the pages read it.
QString QtTextPainter::decode(std::string_view bytes) const {
    // fromUtf8 puts U+FFFD where bytes are not valid UTF-8, so finding that character means the
    // text must be read another way. A lone byte E9, for instance, fails here and goes on to the
    // code page.
    QString utf8 = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
    try {
        return QString::fromStdString(i18n::decodeCodePage(bytes, codePage_));
    } catch (const UserError&) {
        // Latin-1 gives every byte a character, so this last resort cannot fail.
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    }
}

void QtTextPainter::drawText(Image& picture, const theme::CanvasRect& box, const std::vector<std::string>& lines,
                             const graphics::TextStyle& style, graphics::TextAlign align) {
    if (picture.isNull() || lines.empty()) return;
    // The surface wraps the picture's own pixels without copying, so painting writes straight into
    // `picture`, which must outlive it. Rows are taken as tightly packed, 4 bytes a pixel.
    QImage surface(reinterpret_cast<uchar*>(picture.pixels.data()), picture.width, picture.height,
                   qsizetype(picture.width) * 4, QImage::Format_RGBA8888);
    QPainter p(&surface);
    QFont font = qfont(style);
    p.setFont(font);
    p.setPen(qcolour(rgbaFromColorRef(style.colour)));
    // The 64-bit width and height are capped at 1048576 before the cast, so a huge box cannot
    // overflow an int.
    QRect area(int(box.left), int(box.top), int(std::min<int64_t>(box.width, 1 << 20)),
               int(std::min<int64_t>(box.height, 1 << 20)));
    p.setClipRect(area);
    QFontMetrics metrics(font);
    int flags = align == graphics::TextAlign::Centre  ? Qt::AlignHCenter
                : align == graphics::TextAlign::Right ? Qt::AlignRight
                                                      : Qt::AlignLeft;
    int y = area.top();
    for (const std::string& line : lines) {
        p.drawText(QRect(area.left(), y, area.width(), metrics.height()), flags | Qt::AlignTop | Qt::TextSingleLine,
                   decode(line));
        y += metrics.lineSpacing();
        // Stops once a line would start below the box; the clip cuts one that only sticks out.
        // With top 10, height 40 and a spacing of 16, lines start at 10, 26 and 42, and 58 is past
        // the bottom row 49.
        if (y > area.bottom()) break;
    }
}

// The height is the font's and not the text's, so an empty text has width 0 but still a full
// line's height.
graphics::TextExtent QtTextPainter::measure(const graphics::TextStyle& style, std::string_view text) {
    QFontMetrics metrics(qfont(style), &measuringSurface());
    return {metrics.horizontalAdvance(decode(text)), metrics.height()};
}

void QtTextPainter::drawTextAt(Image& picture, int x, int y, std::string_view text, const graphics::TextStyle& style,
                               int turn) {
    if (picture.isNull()) return;
    QImage surface(reinterpret_cast<uchar*>(picture.pixels.data()), picture.width, picture.height,
                   qsizetype(picture.width) * 4, QImage::Format_RGBA8888);
    QPainter p(&surface);
    QFont font = qfont(style);
    p.setFont(font);
    p.setPen(qcolour(rgbaFromColorRef(style.colour)));
    // The origin moves to the corner before the turn, so the text rotates about (x, y) and not
    // about the picture's corner.
    p.translate(x, y);
    // The corner turns with the text: +90 reads upwards, -90 downwards.
    if (turn == 90) p.rotate(-90);
    else if (turn == -90) p.rotate(90);
    // drawText takes the baseline, so the ascent is added to put the top of the text at the
    // corner.
    p.drawText(0, QFontMetrics(font, &surface).ascent(), decode(text));
}

// The drawn desktop; its mouse and keys go to the canvas.
class CanvasView : public QWidget {
public:
    explicit CanvasView(DesktopCanvas* canvas) : QWidget(nullptr), canvas_(canvas) {
        setObjectName("canvas_view");
        setAccessibleName("Desktop canvas");
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, moves arrive only while a button is held, and hover() could not change
        // the cursor.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* e) override { canvas_->paintView(this, e->rect()); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        setFocus();
        canvas_->press(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() & Qt::LeftButton) canvas_->move(e->position().toPoint());
        else canvas_->hover(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) canvas_->release();
    }
    void keyPressEvent(QKeyEvent* e) override {
        // The base class ignores the event, which lets keys the canvas has no use for travel on to
        // the scroll area.
        if (!canvas_->key(e->key(), e->modifiers() & Qt::ShiftModifier)) QWidget::keyPressEvent(e);
    }

private:
    DesktopCanvas* canvas_;
};

DesktopCanvas::DesktopCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName("p_canvas");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    fitButton_ = new QToolButton(this);
    fitButton_->setObjectName("b_canvas_fit");
    fitButton_->setCheckable(true);
    // Checked before the signal is connected: the handler calls layOutView(), which needs scroll_
    // and view_, and neither exists yet.
    fitButton_->setChecked(true);
    fitButton_->setText("Fit");
    fitButton_->setToolTip("Fit to the window (off: 100 %)");
    fitButton_->setAccessibleName("Fit the desktop to the window");
    connect(fitButton_, &QToolButton::toggled, this, [this](bool fit) {
        fitButton_->setText(fit ? "Fit" : "100 %");
        layOutView();
    });
    column->addWidget(fitButton_, 0, Qt::AlignLeft);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("sa_canvas");
    // layOutView() alone sets the view's size; a resizable widget would be stretched to the
    // viewport instead.
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setFocusPolicy(Qt::NoFocus);
    view_ = new CanvasView(this);
    scroll_->setWidget(view_);
    column->addWidget(scroll_, 1);
    setTabOrder(fitButton_, view_);
    clockTick_ = new QTimer(this);
    clockTick_->setObjectName("canvas_clock_tick");
    // Each tick works out the next delay afresh from the clock, so small delays do not add up.
    clockTick_->setSingleShot(true);
    clockTick_->setTimerType(Qt::PreciseTimer);  // a coarse one could fire before the second turns
    connect(clockTick_, &QTimer::timeout, this, &DesktopCanvas::tickClocks);
}

DesktopCanvas::~DesktopCanvas() = default;

QWidget* DesktopCanvas::view() const { return view_; }

void DesktopCanvas::setThemePath(const std::string& themePath) {
    if (themePath == themePath_ && renderer_) return;
    themePath_ = themePath;
    // The renderer keeps using painter_ through this pointer; painter_ is declared before
    // renderer_ and so is destroyed after it. Icon folders given to the former renderer are not
    // handed on, so setIconFolders() has to follow.
    renderer_ = std::make_unique<graphics::DesktopRenderer>(themePath_, &painter_);
    stale_ = true;
}

void DesktopCanvas::setIconFolders(const theme::IconSearchFolders& folders) {
    // Folders given before there is a renderer are dropped. The canvas is not marked stale either,
    // so drawing again is up to the caller.
    if (renderer_) renderer_->setIconFolders(folders);
}

void DesktopCanvas::setCodePage(int codePage) {
    if (codePage == painter_.codePage()) return;
    painter_.setCodePage(codePage);
    // Pictures the renderer keeps may hold texts decoded in the former code page.
    if (renderer_) renderer_->clear();
    stale_ = true;
}

void DesktopCanvas::setScreenSize(theme::CanvasSize size) {
    // An empty size is ignored and the last good one stays in use.
    if (size.width < 1 || size.height < 1 || size == screen_) return;
    screen_ = size;
    stale_ = true;
    if (isVisible()) draw();
}

void DesktopCanvas::showFile(const std::string& fileBase, const std::string& section) {
    fileBase_ = fileBase;
    selected_ = section;
    // A drag under way belongs to the former drawing. The section is not checked here:
    // selectedObject() finds nothing if the new drawing lacks it.
    drag_.reset();
    stale_ = true;
    if (isVisible()) draw();
}

void DesktopCanvas::redraw() {
    stale_ = true;
    if (isVisible()) draw();
}

void DesktopCanvas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // An up-to-date canvas needs no drawing, only the timer that hideEvent() stopped.
    if (stale_) draw();
    else scheduleClockTick();
}

void DesktopCanvas::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    clockTick_->stop();
}

void DesktopCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutView();
}

void DesktopCanvas::draw() {
    // Cleared even if drawing fails, so a broken file is not tried again at every show, only after
    // a setter or redraw() marks it stale. The old pictures go first, which leaves a failed
    // drawing blank.
    stale_ = false;
    drawing_ = {};
    composed_ = QImage();
    shown_ = QImage();
    if (renderer_ && !fileBase_.empty()) {
        setRendererClock();
        try {
            drawing_ = renderer_->draw(fileBase_, screen_);
            Image picture = graphics::composeDesktop(drawing_);
            // The inner QImage only borrows the pixels of the local `picture`; converting the
            // format makes the copy that composed_ can keep after this block.
            composed_ = QImage(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                               qsizetype(picture.width) * 4, QImage::Format_RGBA8888)
                            .convertToFormat(QImage::Format_RGB32);
        } catch (const UserError& e) {
            drawing_.problems.push_back(e.what());
        }
    }
    setToolTip(drawing_.problems.empty() ? QString()
                                         : "Left out: " + QString::fromStdString(drawing_.problems.front()));
    layOutView();
    // layOutView() returns before its own update when there is no picture, so the blank view is
    // repainted from here.
    view_->update();
    scheduleClockTick();
}

void DesktopCanvas::setRendererClock() {
    // Callers must have checked renderer_ already.
    if (!clock_) return;
    renderer_->setTime(toLocalSeconds(clock_->now()));
    renderer_->setStandardOffset(clock_->localStandardOffsetMinutes());
}

void DesktopCanvas::scheduleClockTick() {
    bool holdsClock = false;
    // Objects and pictures are matched by index, and a clock without a picture does not count, as
    // there is nothing to refresh.
    for (size_t i = 0; i < drawing_.objects.size() && i < drawing_.pictures.size(); ++i)
        holdsClock = holdsClock || (drawing_.pictures[i] && graphics::isClockLook(drawing_.objects[i].geometry.look));
    if (!isVisible() || !holdsClock || composed_.isNull()) {
        clockTick_->stop();
        return;
    }
    const int millisecond = (clock_ ? clock_->now() : QDateTime::currentDateTime()).time().msec();
    // Aims 5 ms past the next full second: at 250 ms the wait is 755 ms, ending at 1005.
    clockTick_->start(1000 - millisecond + 5);
}

void DesktopCanvas::tickClocks() {
    // With a full drawing due or nothing to patch, the timer is left unarmed; the next draw() arms
    // it again.
    if (!renderer_ || composed_.isNull() || stale_) return;
    setRendererClock();
    std::vector<size_t> changed;
    try {
        changed = renderer_->redrawClocks(drawing_);
    } catch (const UserError&) {
        // The file went away: the clocks stay as they are until the next drawing names it.
    }
    if (!changed.empty()) {
        // Remembered because shown_ may be emptied next. At full size both images share one
        // buffer, and painting on composed_ would otherwise first copy all of it.
        const QSize size = shown_.size();
        if (size == composed_.size()) shown_ = QImage();  // not shared: composed_ is changed in place
        QRect dirty;
        {
            // The inner block ends this painter before remakeShown() reads composed_; a QImage
            // still being painted on is copied in full instead of shared.
            QPainter p(&composed_);
            // Replaces the old pixels, where blending could let the former time show through.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (size_t i : changed) {
                const theme::CanvasRect area = graphics::onDesktop(drawing_, drawing_.objects[i].rect);
                Image part = graphics::composeArea(drawing_, area);
                if (part.isNull()) continue;
                p.drawImage(QPoint(int(area.left), int(area.top)),
                            QImage(reinterpret_cast<const uchar*>(part.pixels.data()), part.width, part.height,
                                   qsizetype(part.width) * 4, QImage::Format_RGBA8888));
                dirty |= QRect(int(area.left), int(area.top), part.width, part.height);
            }
        }
        remakeShown(size);
        const double s = scale();
        // `dirty` is in desktop pixels. It is scaled, rounded outwards and widened by 2, since
        // smooth scaling spreads a change to neighbouring pixels. At scale 0.5, left 101 and width
        // 51 give 50.5 to 76, then 50 to 76, then 48 to 78.
        view_->update(QRectF(dirty.left() * s, dirty.top() * s, dirty.width() * s, dirty.height() * s)
                          .toAlignedRect()
                          .adjusted(-2, -2, 2, 2));
    }
    scheduleClockTick();
}

void DesktopCanvas::remakeShown(QSize size) {
    // At full size the two share their pixels, so no copy is made.
    shown_ = size == composed_.size() ? composed_
                                      : composed_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool DesktopCanvas::fitsWindow() const { return fitButton_->isChecked(); }
void DesktopCanvas::setFitsWindow(bool fit) { fitButton_->setChecked(fit); }

double DesktopCanvas::scale() const {
    if (!fitsWindow() || composed_.isNull()) return 1.0;
    QSize room = scroll_->viewport()->size();
    // The tighter direction decides, so the whole picture fits: 1920 by 1080 in a room of 960 by
    // 700 gives 0.5 and about 0.65, hence 0.5. The result is never above 1, so small desktops are
    // not enlarged.
    double s = std::min(double(std::max(room.width(), 1)) / composed_.width(),
                        double(std::max(room.height(), 1)) / composed_.height());
    return std::clamp(s, 0.05, 1.0);
}

void DesktopCanvas::layOutView() {
    if (composed_.isNull()) {
        shown_ = QImage();
        view_->resize(1, 1);
        return;
    }
    double s = scale();
    QSize size(std::max(1, int(std::lround(composed_.width() * s))), std::max(1, int(std::lround(composed_.height() * s))));
    // Scaling is costly, so it is repeated only for a new size; draw() empties shown_ to force it
    // for new content.
    if (shown_.size() != size || shown_.isNull()) remakeShown(size);
    view_->resize(size);
    view_->update();
}

QPoint DesktopCanvas::viewPoint(int64_t x, int64_t y) const {
    double s = scale();
    // Aims at the middle of the desktop pixel. At scale 0.5, x 101 becomes 50.75 and so 50;
    // desktopPoint() gives 100 back, as two desktop pixels share one on the view.
    return QPoint(int(std::floor((double(x) + 0.5) * s)), int(std::floor((double(y) + 0.5) * s)));
}

QPointF DesktopCanvas::desktopPoint(const QPoint& at) const {
    double s = scale();
    return QPointF(at.x() / s, at.y() / s);
}

// The pointer leads into drawing_.objects and is void once draw() replaces drawing_, so callers
// look it up anew for each event.
const theme::PlacedObject* DesktopCanvas::selectedObject() const {
    if (selected_.empty()) return nullptr;
    for (const theme::PlacedObject& o : drawing_.objects)
        if (o.geometry.section == selected_) return &o;
    return nullptr;
}

void DesktopCanvas::press(const QPoint& at) {
    drag_.reset();
    QPointF p = desktopPoint(at);
    // Rounds down rather than towards zero, so a point just outside the left or top edge becomes
    // -1 and not 0.
    int64_t x = int64_t(std::floor(p.x())), y = int64_t(std::floor(p.y()));
    // The handles of the chosen object come first: they stand over its edges.
    if (const theme::PlacedObject* chosen = selectedObject()) {
        // Handles keep their size on the screen, so their reach in desktop pixels grows as the
        // scale shrinks: 7 at scale 0.5 is 14.
        int handle = int(std::ceil(kHandleSize / scale()));
        if (int edges = theme::handleAt(*chosen, x, y, handle)) {
            drag_ = Drag{chosen->geometry.section, edges, p, {}};
            return;
        }
    }
    std::optional<size_t> hit = theme::objectAt(drawing_.objects, x, y);
    if (!hit) return;
    // Copied, because a slot of objectChosen may call showFile(), which replaces drawing_ and the
    // object with it.
    std::string section = drawing_.objects[*hit].geometry.section;
    if (section != selected_) emit objectChosen(QString::fromStdString(section));
    // The window loaded the object (or refused to leave the page): drag what is chosen now.
    if (selected_ == section) drag_ = Drag{section, 0, p, {}};
}

void DesktopCanvas::move(const QPoint& at) {
    const theme::PlacedObject* o = selectedObject();
    if (!drag_ || !o || o->geometry.section != drag_->section) return;
    QPointF p = desktopPoint(at);
    // Measured from where the drag began and not from the last event, so rounding errors do not
    // pile up.
    int64_t dx = int64_t(std::lround(p.x() - drag_->start.x())), dy = int64_t(std::lround(p.y() - drag_->start.y()));
    drag_->edit = drag_->edges ? theme::resizeEdit(*o, drag_->edges, dx, dy, drawing_.grid)
                               : theme::moveEdit(*o, dx, dy, drawing_.grid, true);
    view_->update();
}

void DesktopCanvas::hover(const QPoint& at) {
    const theme::PlacedObject* o = selectedObject();
    QPointF p = desktopPoint(at);
    int edges = o ? theme::handleAt(*o, int64_t(std::floor(p.x())), int64_t(std::floor(p.y())),
                                    int(std::ceil(kHandleSize / scale())))
                  : 0;
    using namespace theme::edge;
    bool horizontal = edges & (Left | Right), vertical = edges & (Top | Bottom);
    // Corners on the same diagonal share a cursor. Left with Top, or Right with Bottom, makes both
    // comparisons equal and gives the "\" shape; Left with Bottom makes them differ and gives "/".
    Qt::CursorShape shape = !edges                                  ? Qt::ArrowCursor
                            : horizontal && vertical                ? ((edges & Left) == 0) == ((edges & Top) == 0)
                                                                          ? Qt::SizeFDiagCursor
                                                                          : Qt::SizeBDiagCursor
                            : horizontal                            ? Qt::SizeHorCursor
                                                                    : Qt::SizeVerCursor;
    view_->setCursor(shape);
}

void DesktopCanvas::release() {
    if (!drag_) return;
    // Taken out and cleared before the signal, as its slots may load or redraw the file. A click
    // without a move leaves the edit empty and asks for nothing.
    Drag done = std::move(*drag_);
    drag_.reset();
    view_->update();
    if (!done.edit.empty()) emit editRequested(QString::fromStdString(done.section), done.edit);
}

bool DesktopCanvas::key(int key, bool shift) {
    const theme::PlacedObject* o = selectedObject();
    if (!o) return false;
    // With a grid of 8, Shift and Left give dx -8 and dy 0.
    int step = shift ? drawing_.grid : 1;
    int dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
    int dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
    if (dx == 0 && dy == 0) return false;
    theme::PositionEdit edit = theme::moveEdit(*o, dx, dy, drawing_.grid, false);
    if (!edit.empty()) emit editRequested(QString::fromStdString(o->geometry.section), edit);
    // An arrow counts as used even when the edit came out empty; otherwise it would scroll the
    // area around the view.
    return true;
}

void DesktopCanvas::paintView(QWidget* view, const QRect& exposed) {
    QPainter p(view);
    if (composed_.isNull()) {
        p.fillRect(exposed, palette().window());
        return;
    }
    double s = scale();
    // shown_ already has the view's size, so the exposed part is copied one to one without
    // scaling.
    p.drawImage(exposed, shown_, exposed);
    const theme::PlacedObject* o = selectedObject();
    if (!o) return;
    // During a drag only this outline follows the mouse; the picture beneath stays where it was
    // drawn.
    theme::CanvasRect r = drag_ && drag_->section == o->geometry.section ? theme::editedRect(*o, drag_->edit) : o->rect;
    QRectF outline(r.left * s, r.top * s, r.width * s, r.height * s);
    p.setPen(QPen(qcolour(graphics::kSelectionOutline), 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its line, so insetting by 1 keeps the outline inside the
    // object.
    p.drawRect(outline.adjusted(1, 1, -1, -1));
    if (!o->geometry.sizeEditable || o->geometry.locked) return;
    p.setBrush(qcolour(graphics::kSelectionOutline));
    const double h = kHandleSize;
    for (double fx : {0.0, 0.5, 1.0})
        for (double fy : {0.0, 0.5, 1.0}) {
            // Nine places less the centre leave eight handles. A full-width object keeps only the
            // middle ones at top and bottom, a full-height one those at left and right, and one
            // that is both has none.
            if (fx == 0.5 && fy == 0.5) continue;
            if (o->geometry.fullWidth && fx != 0.5) continue;
            if (o->geometry.fullHeight && fy != 0.5) continue;
            QPointF c(outline.left() + fx * outline.width(), outline.top() + fy * outline.height());
            p.drawRect(QRectF(c.x() - h / 2, c.y() - h / 2, h, h));
        }
}

}  // namespace kae::app
