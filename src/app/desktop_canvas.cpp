/*
 * Draws a theme's desktop, shows it scaled in a scroll area and turns mouse, keys and arrange
 * commands into requests to change object positions. draw() composes the renderer's output into
 * composed_, remakeShown() derives shown_ at the view's size, and paintView() lays outlines,
 * handles, guides and the rubber band over it. CanvasView passes its input to press(), move() and
 * release(); a drag lives in drag_ as a preview, and signals ask for the real edit once the button
 * is let go. selected_ names the object on the page, chosen_ those chosen on the canvas. A theme
 * path has to be set before anything is drawn, and changes made while hidden only set stale_ until
 * the canvas is shown.
 */
#include "app/desktop_canvas.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/preview_tick.h"
#include "core/error.h"
#include "core/text/codepage.h"

namespace kae::app {

namespace {

QColor qcolour(Rgba c) { return QColor(c.r, c.g, c.b, c.a); }

// The size is clamped because Qt refuses a point size of 0 or less: a style of size 0 is drawn at
// 1 point.
QFont qfont(const graphics::TextStyle& style) {
    QFont font(QString::fromStdString(style.font));
    font.setPointSize(std::clamp(style.size, 1, 500));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

// A tool's 16 x 16 icon: the guide line (when there is one) in the outline
// colour and the objects as grey boxes, each "x y w h" in a text.
QIcon toolIcon(const char* boxes, QLine guide) {
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    QStringList numbers = QString(boxes).split(' ', Qt::SkipEmptyParts);
    // Four numbers make one box, so "2 2 10 5 2 9 6 5" gives two, at i = 0 and i = 4; an
    // incomplete group at the end is passed over.
    for (qsizetype i = 0; i + 3 < numbers.size(); i += 4) {
        const QRect box(numbers[i].toInt(), numbers[i + 1].toInt(), numbers[i + 2].toInt(), numbers[i + 3].toInt());
        p.fillRect(box, QColor(110, 110, 110));
        p.setPen(QColor(40, 40, 40));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the
        // border is taken in by one to stay on the filled box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
    if (!guide.isNull()) {
        p.setPen(QPen(qcolour(graphics::kSelectionOutline), 1));
        p.drawLine(guide);
    }
    return QIcon(icon);
}

// Texts are measured as they are drawn: on a picture of the canvas's kind.
const QImage& measuringSurface() {
    // The font metrics take the resolution of this surface, which decides how many pixels a point
    // size becomes. One surface is made on first use and serves every later measurement.
    static const QImage surface(8, 8, QImage::Format_RGBA8888);
    return surface;
}

}  // namespace

// UTF-8 as it stands (a file with its byte-order mark, or plain ASCII);
// anything else in the code page, as the pages read it.
QString QtTextPainter::decode(std::string_view bytes) const {
    // Bytes that are not valid UTF-8 come out as replacement characters, so finding one means the
    // text has to be read in the code page. A valid text that really holds that character takes
    // the same way.
    QString utf8 = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
    try {
        return QString::fromStdString(i18n::decodeCodePage(bytes, codePage_));
    } catch (const UserError&) {
        // Latin-1 gives a character for every byte value, so this last resort cannot fail and a
        // text is still drawn when the code page cannot be decoded.
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    }
}

void QtTextPainter::drawText(Image& picture, const theme::CanvasRect& box, const std::vector<std::string>& lines,
                             const graphics::TextStyle& style, graphics::TextAlign align) {
    if (picture.isNull() || lines.empty()) return;
    // The QImage wraps the picture's own pixels without copying them, so painting on it changes
    // the picture. This needs rows of exactly width * 4 bytes, and the pixels must stay where they
    // are while the painter is active.
    QImage surface(reinterpret_cast<uchar*>(picture.pixels.data()), picture.width, picture.height,
                   qsizetype(picture.width) * 4, QImage::Format_RGBA8888);
    QPainter p(&surface);
    QFont font = qfont(style);
    p.setFont(font);
    p.setPen(qcolour(rgbaFromColorRef(style.colour)));
    // The box has 64-bit sides; they are capped at 1 << 20 before being narrowed to int, so a huge
    // width or height cannot wrap round to a negative one.
    QRect area(int(box.left), int(box.top), int(std::min<int64_t>(box.width, 1 << 20)),
               int(std::min<int64_t>(box.height, 1 << 20)));
    p.setClipRect(area);
    QFontMetrics metrics(font);
    int flags = align == graphics::TextAlign::Centre  ? Qt::AlignHCenter
                : align == graphics::TextAlign::Right ? Qt::AlignRight
                                                      : Qt::AlignLeft;
    // Lines go down from the top of the box until one would start below it. With top 10, height 40
    // and a line spacing of 15 they start at 10, 25 and 40; the third is cut by the clip, and 55
    // lies past the bottom row 49, so the loop ends.
    int y = area.top();
    for (const std::string& line : lines) {
        p.drawText(QRect(area.left(), y, area.width(), metrics.height()), flags | Qt::AlignTop | Qt::TextSingleLine,
                   decode(line));
        y += metrics.lineSpacing();
        if (y > area.bottom()) break;
    }
}

// Uses the same font and decoding as the drawing methods, so that the extent fits what they draw.
// An empty text has width 0 but still the height of a line.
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
    // The origin is moved to the corner before the rotation, so the text turns about (x, y); the
    // other way round, the corner itself would be swung about the picture's origin.
    p.translate(x, y);
    // The corner turns with the text: +90 reads upwards, -90 downwards.
    if (turn == 90) p.rotate(-90);
    else if (turn == -90) p.rotate(90);
    // drawText() takes a baseline, not a top edge: going down by the ascent puts the top of the
    // text at the corner. A turn other than 90 or -90 leaves the text level.
    p.drawText(0, QFontMetrics(font, &surface).ascent(), decode(text));
}

// The drawn desktop; its mouse and keys go to the canvas.
class CanvasView : public QWidget {
public:
    // Made without a parent because the scroll area takes ownership in setWidget(). The canvas
    // pointer only leads back to the owner and is not deleted here.
    explicit CanvasView(DesktopCanvas* canvas) : QWidget(nullptr), canvas_(canvas) {
        setObjectName("canvas_view");
        setAccessibleName("Desktop canvas");
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, Qt sends move events only while a button is down, and hover() could
        // not change the cursor over a handle.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* e) override { canvas_->paintView(this, e->rect()); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        setFocus();
        canvas_->press(e->position().toPoint(), e->modifiers());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // With the left button down the movement belongs to the drag that press() began; otherwise
        // it only picks the cursor's shape.
        if (e->buttons() & Qt::LeftButton) canvas_->move(e->position().toPoint(), e->modifiers());
        else canvas_->hover(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) canvas_->release();
    }
    void keyPressEvent(QKeyEvent* e) override {
        // QWidget's handler ignores the key, which lets Qt offer it to the parent widgets.
        if (!canvas_->key(e->key(), e->modifiers())) QWidget::keyPressEvent(e);
    }
    void wheelEvent(QWheelEvent* e) override {
        // A wheel turn without Ctrl is not used by the canvas; passed on as ignored, it reaches
        // the scroll area and scrolls it.
        if (!canvas_->wheel(e->position().toPoint(), e->angleDelta().y(), e->modifiers())) QWidget::wheelEvent(e);
    }

private:
    DesktopCanvas* canvas_;
};

DesktopCanvas::DesktopCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName("p_canvas");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    fitButton_ = new QToolButton(bar);
    fitButton_->setObjectName("b_canvas_fit");
    fitButton_->setCheckable(true);
    fitButton_->setChecked(true);
    fitButton_->setText("Fit");
    fitButton_->setToolTip("Fit to the window (off: the zoom)");
    fitButton_->setAccessibleName("Fit the desktop to the window");
    // Connected after the button was checked above: the slot uses zoomList_ and, through
    // layOutView(), view_, neither of which exists yet at that point of the constructor.
    connect(fitButton_, &QToolButton::toggled, this, [this](bool fit) {
        // Setting the index from code does not emit activated(), so the list's own slot is not run
        // in turn. findData() gives -1 for a zoom that is not listed, which leaves the list
        // showing none.
        zoomList_->setCurrentIndex(fit ? 0 : zoomList_->findData(zoom_));
        layOutView();
    });
    row->addWidget(fitButton_);
    zoomList_ = new QComboBox(bar);
    zoomList_->setObjectName("cb_canvas_zoom");
    zoomList_->setAccessibleName("Zoom");
    zoomList_->setToolTip("Zoom (Ctrl+wheel; Ctrl+0: 100 %)");
    // The value 0 marks the fitting entry: the slot below tells it by z <= 0, and wheel() starts
    // at index 1 to pass over it. It has to stay first, since the button's slot selects it by
    // index 0.
    zoomList_->addItem("Fit", 0.0);
    // Kept in rising order, on which the search in wheel() depends.
    for (int percent : {25, 50, 75, 100, 150, 200, 300, 400}) zoomList_->addItem(QString("%1 %").arg(percent), percent / 100.0);
    connect(zoomList_, &QComboBox::activated, this, [this](int index) {
        const double z = zoomList_->itemData(index).toDouble();
        if (z <= 0) setFitsWindow(true);
        else setZoom(z);
    });
    row->addWidget(zoomList_);
    // Needs the bar's layout, to which it adds the menu button, and creates arrangeBar_, which the
    // column takes over below. So it stands between the two.
    buildArrangeTools(bar);
    row->addStretch(1);
    column->addWidget(bar);
    column->addWidget(arrangeBar_);  // a row of its own: it fits a narrow canvas
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("sa_canvas");
    // The view's size is set by layOutView() from the zoom; a resizable widget would be stretched
    // to the viewport instead and could not be scrolled properly.
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setFocusPolicy(Qt::NoFocus);
    view_ = new CanvasView(this);
    scroll_->setWidget(view_);
    column->addWidget(scroll_, 1);
    setTabOrder(fitButton_, zoomList_);
    setTabOrder(zoomList_, arrangeBar_);
    setTabOrder(arrangeBar_, view_);
    clockTick_ = new QTimer(this);
    clockTick_->setObjectName("canvas_clock_tick");
    // Fires once per start, as each wait is worked out anew from the current time in
    // scheduleClockTick(); a repeating timer would drift away from the turn of the second.
    clockTick_->setSingleShot(true);
    clockTick_->setTimerType(Qt::PreciseTimer);  // a coarse one could fire before the second turns
    connect(clockTick_, &QTimer::timeout, this, &DesktopCanvas::tickClocks);
}

DesktopCanvas::~DesktopCanvas() = default;

QWidget* DesktopCanvas::view() const { return view_; }

void DesktopCanvas::setThemePath(const std::string& themePath) {
    // The same path is skipped only when a renderer exists, so the first call makes one even if
    // the path is empty.
    if (themePath == themePath_ && renderer_) return;
    themePath_ = themePath;
    renderer_ = std::make_unique<graphics::DesktopRenderer>(themePath_, &painter_);
    // Only marks the drawing as out of date. showFile(), redraw() or the next showing does the
    // work, so several settings can be changed for one drawing.
    stale_ = true;
}

// Call this after setThemePath(): the folders are handed straight to the current renderer and not
// kept here, so they are lost without one, and a renderer made later has to be given them again.
void DesktopCanvas::setIconFolders(const theme::IconSearchFolders& folders) {
    if (renderer_) renderer_->setIconFolders(folders);
}

// The painter decodes text by this code page, so a picture made under the old one is out of date.
// As with the theme path, the drawing itself is left to a later call.
void DesktopCanvas::setCodePage(int codePage) {
    if (codePage == painter_.codePage()) return;
    painter_.setCodePage(codePage);
    if (renderer_) renderer_->clear();
    stale_ = true;
}

// An empty or negative size is refused and the former one stays; an unchanged size costs no
// drawing.
void DesktopCanvas::setScreenSize(theme::CanvasSize size) {
    if (size.width < 1 || size.height < 1 || size == screen_) return;
    screen_ = size;
    stale_ = true;
    if (isVisible()) draw();
}

void DesktopCanvas::showFile(const std::string& fileBase, const std::string& section) {
    // The same object on the page again (after a write): the others stay chosen.
    const bool same = fileBase == fileBase_ && section == selected_ && !section.empty();
    fileBase_ = fileBase;
    selected_ = section;
    if (!same) chosen_ = section.empty() ? std::vector<std::string>{} : std::vector<std::string>{section};
    // A drag's edits and the guides were worked out from the former drawing and mean nothing in
    // the next one.
    drag_.reset();
    guides_.clear();
    stale_ = true;
    if (isVisible()) draw();
}

void DesktopCanvas::redraw() {
    stale_ = true;
    if (isVisible()) draw();
}

void DesktopCanvas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // draw() starts the clock timer itself. When the picture is still good only the timer, stopped
    // by hideEvent(), has to be started again.
    if (stale_) draw();
    else scheduleClockTick();
}

void DesktopCanvas::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    clockTick_->stop();
}

void DesktopCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // While fitting, the scale follows the viewport, so a new window size means a new picture
    // size.
    layOutView();
}

void DesktopCanvas::draw() {
    stale_ = false;
    drawing_ = {};
    // Both pictures are emptied first, so a drawing that fails leaves a blank view and not the
    // former file's picture. A null shown_ also makes layOutView() rebuild it even if the size is
    // the same.
    composed_ = QImage();
    shown_ = QImage();
    if (renderer_ && !fileBase_.empty()) {
        setRendererClock();
        try {
            drawing_ = renderer_->draw(fileBase_, screen_);
            Image picture = graphics::composeDesktop(drawing_);
            // This QImage only borrows the pixels of the local picture. The conversion to another
            // format makes a copy of its own, which composed_ keeps after the picture is gone.
            composed_ = QImage(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                               qsizetype(picture.width) * 4, QImage::Format_RGBA8888)
                            .convertToFormat(QImage::Format_RGB32);
        } catch (const UserError& e) {
            // A file that cannot be drawn is no error for the caller: the message joins the
            // drawing's problems, and the tool tip below shows the first of them.
            drawing_.problems.push_back(e.what());
        }
    }
    setToolTip(drawing_.problems.empty() ? QString()
                                         : "Left out: " + QString::fromStdString(drawing_.problems.front()));
    // Objects that are gone from the file are no longer chosen.
    std::erase_if(chosen_, [this](const std::string& s) { return s != selected_ && !objectOf(s); });
    // Has to follow the change of composed_, since the fitting scale and the view's size are taken
    // from it.
    layOutView();
    view_->update();
    scheduleClockTick();
}

// Callers make sure that there is a renderer. Without a clock of its own the canvas leaves the
// renderer's time settings alone.
void DesktopCanvas::setRendererClock() {
    if (!clock_) return;
    renderer_->setTime(toLocalSeconds(clock_->now()));
    renderer_->setStandardOffset(clock_->localStandardOffsetMinutes());
}

void DesktopCanvas::scheduleClockTick() {
    // Objects and pictures are matched by index. A clock without a picture does not count, since
    // there is nothing to redraw for it.
    bool holdsClock = false;
    for (size_t i = 0; i < drawing_.objects.size() && i < drawing_.pictures.size(); ++i)
        holdsClock = holdsClock || (drawing_.pictures[i] && graphics::isClockLook(drawing_.objects[i].geometry.look));
    if (!isVisible() || !holdsClock || composed_.isNull()) {
        clockTick_->stop();
        return;
    }
    const int millisecond = (clock_ ? clock_->now() : QDateTime::currentDateTime()).time().msec();
    // Waits until 5 ms past the next full second: at 250 ms into a second that is 1000 - 250 + 5 =
    // 755 ms. The margin keeps the tick from landing just before the second turns.
    clockTick_->start(1000 - millisecond + 5);
}

void DesktopCanvas::tickClocks() {
    // Leaves without a new start of the timer: there is nothing valid to update, and the draw()
    // that makes a new picture schedules the next tick.
    if (!renderer_ || composed_.isNull() || stale_) return;
    setRendererClock();
    std::vector<size_t> changed;
    try {
        changed = renderer_->redrawClocks(drawing_);
    } catch (const UserError&) {
        // The file went away: the clocks stay as they are until the next drawing names it.
    }
    if (!changed.empty()) {
        // Remembered here because shown_ may be emptied on the next line, while remakeShown()
        // still needs the size.
        const QSize size = shown_.size();
        if (size == composed_.size()) shown_ = QImage();  // not shared: composed_ is changed in place
        QRect dirty;
        {
            // The painter has a block of its own so that it has finished with composed_ before
            // remakeShown() shares or scales that image.
            QPainter p(&composed_);
            // Source mode replaces the pixels instead of blending, so the former time cannot show
            // through where the new part is not opaque.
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
        // Only the changed area is repainted, rounded outwards with 2 pixels to spare, as smooth
        // scaling mixes neighbouring pixels. At scale 0.5 a change from 101 to 151 becomes 50.5 to
        // 75.5, then 50 to 76, and 48 to 78 with the margin.
        view_->update(QRectF(dirty.left() * s, dirty.top() * s, dirty.width() * s, dirty.height() * s)
                          .toAlignedRect()
                          .adjusted(-2, -2, 2, 2));
    }
    // Done even when no clock changed or the redraw failed, or the ticking would end here.
    scheduleClockTick();
}

// Scaling happens once here and not at each paint. At 100 % the two images share their pixels,
// which costs no copy until one is changed.
void DesktopCanvas::remakeShown(QSize size) {
    shown_ = size == composed_.size() ? composed_
                                      : composed_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool DesktopCanvas::fitsWindow() const { return fitButton_->isChecked(); }
// The button's state is the fitting mode itself. Its toggled slot updates the list and the layout,
// and runs only if the state really changes.
void DesktopCanvas::setFitsWindow(bool fit) { fitButton_->setChecked(fit); }

void DesktopCanvas::setZoom(double zoom, std::optional<QPoint> about) {
    const double was = scale();
    // The point under the cursor has to be taken with the old scale, so before zoom_ and the
    // button change.
    const QPointF at = about ? desktopPoint(*about) : QPointF();
    const QPoint inViewport = about ? view_->mapTo(scroll_->viewport(), *about) : QPoint();
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    {
        // Unchecking would run the toggled slot, which sets the list and the layout as the lines
        // below do; blocked, that work is done once.
        const QSignalBlocker quiet(fitButton_);
        fitButton_->setChecked(false);
    }
    const int listed = zoomList_->findData(zoom_);
    zoomList_->setCurrentIndex(listed);  // none shown for a zoom the list does not hold
    // Comes before the scrolling, because the new size of the view sets the range that the scroll
    // bars accept.
    layOutView();
    // For desktop x = 400 under a cursor 120 pixels into the viewport, a zoom of 2 gives the
    // scroll value 400 * 2 - 120 = 680. The scroll bar limits the value to its range, so near the
    // desktop's edges the point may shift.
    if (about && scale() != was) {
        // The desktop point under the cursor stays under it.
        scroll_->horizontalScrollBar()->setValue(int(std::lround(at.x() * scale())) - inViewport.x());
        scroll_->verticalScrollBar()->setValue(int(std::lround(at.y() * scale())) - inViewport.y());
    }
}

double DesktopCanvas::scale() const {
    if (!fitsWindow()) return zoom_;
    if (composed_.isNull()) return 1.0;
    QSize room = scroll_->viewport()->size();
    // The tighter direction decides: a desktop of 1920 x 1080 in a viewport of 960 x 700 gives 0.5
    // and about 0.65, so 0.5. The upper limit of 1 means that fitting shrinks but does not
    // enlarge.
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
    // Each side is at least one pixel, so a strong reduction of a narrow desktop cannot give an
    // empty image.
    QSize size(std::max(1, int(std::lround(composed_.width() * s))), std::max(1, int(std::lround(composed_.height() * s))));
    // Changing the scale is costly, so the picture is kept while its size stays. Whoever changes
    // the content has to empty shown_ or call remakeShown().
    if (shown_.size() != size || shown_.isNull()) remakeShown(size);
    view_->resize(size);
    view_->update();
}

// Gives the view position of the middle of a desktop pixel, which keeps clear of rounding at its
// edges: at scale 2, x = 10 gives 21, and desktopPoint() leads back to 10.5, inside the same
// pixel.
QPoint DesktopCanvas::viewPoint(int64_t x, int64_t y) const {
    double s = scale();
    return QPoint(int(std::floor((double(x) + 0.5) * s)), int(std::floor((double(y) + 0.5) * s)));
}

QPointF DesktopCanvas::desktopPoint(const QPoint& at) const {
    double s = scale();
    return QPointF(at.x() / s, at.y() / s);
}

// The pointer leads into drawing_.objects and holds only until the next drawing; do not keep it
// across a signal whose receiver may load or redraw a file.
const theme::PlacedObject* DesktopCanvas::objectOf(const std::string& section) const {
    if (section.empty()) return nullptr;
    for (const theme::PlacedObject& o : drawing_.objects)
        if (o.geometry.section == section) return &o;
    return nullptr;
}

const theme::PlacedObject* DesktopCanvas::selectedObject() const { return objectOf(selected_); }

bool DesktopCanvas::isChosen(const std::string& section) const {
    return std::find(chosen_.begin(), chosen_.end(), section) != chosen_.end();
}

std::vector<theme::PlacedObject> DesktopCanvas::chosenObjects() const {
    std::vector<theme::PlacedObject> out;
    out.reserve(chosen_.size());
    for (const std::string& s : chosen_)
        if (const theme::PlacedObject* o = objectOf(s)) out.push_back(*o);
    return out;
}

// Keeps the given order and the first of any duplicates, so callers may put the page's object in
// front without looking for it further on. Sections that are not in the drawing are dropped.
void DesktopCanvas::setChosen(const std::vector<std::string>& sections) {
    std::vector<std::string> kept;
    for (const std::string& s : sections) {
        const theme::PlacedObject* o = objectOf(s);
        // The taskbar, tray and clock are theme-wide elements: chosen only alone, on their page.
        if (!o || (s != selected_ && o->geometry.keys == theme::PositionKeys::ThemeWide)) continue;
        if (std::find(kept.begin(), kept.end(), s) == kept.end()) kept.push_back(s);
    }
    // The comparison includes the order. When nothing changes no signal is sent, which also stops
    // a receiver that sets the same choice again from going round in circles.
    if (kept == chosen_) return;
    chosen_ = std::move(kept);
    view_->update();
    QStringList names;
    for (const std::string& s : chosen_) names << QString::fromStdString(s);
    emit chosenChanged(names);
}

void DesktopCanvas::buildArrangeTools(QWidget* bar) {
    using theme::Alignment;
    arrangeBar_ = new QToolBar(bar);
    arrangeBar_->setObjectName("tb_canvas_arrange");
    arrangeBar_->setAccessibleName("Arrange");
    arrangeBar_->setIconSize(QSize(16, 16));
    arrangeBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    arrangeMenu_ = new QMenu("Arrange", this);
    arrangeMenu_->setObjectName("m_canvas_arrange");
    auto* menuButton = new QToolButton(bar);
    menuButton->setObjectName("b_canvas_arrange");
    menuButton->setText("Arrange");
    menuButton->setAccessibleName("Arrange menu");
    menuButton->setMenu(arrangeMenu_);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    bar->layout()->addWidget(menuButton);
    struct Tool {
        const char* name;
        const char* caption;
        const char* boxes;  // the toolbar icon's boxes and guide line
        QLine guide;
        QKeySequence keys;
        std::function<std::vector<theme::PositionEdit>(const std::vector<theme::PlacedObject>&)> edits;
    };
    auto align = [this](Alignment how) {
        // drawing_.size is read when the command runs, not when it is built, so aligning uses the
        // desktop as it is then.
        return [this, how](const std::vector<theme::PlacedObject>& o) { return theme::alignEdits(o, how, drawing_.size); };
    };
    const Tool tools[] = {
        {"a_align_left", "Align Left", "2 2 10 5 2 9 6 5", QLine(1, 0, 1, 15),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left), align(Alignment::Left)},
        {"a_align_right", "Align Right", "4 2 10 5 8 9 6 5", QLine(14, 0, 14, 15),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right), align(Alignment::Right)},
        {"a_align_top", "Align Top", "2 2 5 10 9 2 5 6", QLine(0, 1, 15, 1), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up),
         align(Alignment::Top)},
        {"a_align_bottom", "Align Bottom", "2 4 5 10 9 8 5 6", QLine(0, 14, 15, 14),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down), align(Alignment::Bottom)},
        {"a_align_hcentre", "Align Horizontal Centers", "3 2 10 5 5 9 6 5", QLine(8, 0, 8, 15),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H), align(Alignment::HorizontalCentres)},
        {"a_align_vcentre", "Align Vertical Centers", "2 3 5 10 9 5 5 6", QLine(0, 8, 15, 8),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V), align(Alignment::VerticalCentres)},
        {"a_distribute_h", "Distribute Horizontally", "0 4 4 8 6 4 4 8 12 4 4 8", QLine(),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_H),
         [](const std::vector<theme::PlacedObject>& o) { return theme::distributeEdits(o, true); }},
        {"a_distribute_v", "Distribute Vertically", "4 0 8 4 4 6 8 4 4 12 8 4", QLine(),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V),
         [](const std::vector<theme::PlacedObject>& o) { return theme::distributeEdits(o, false); }},
        {"a_same_width", "Same Width", "2 1 12 5 2 9 12 6", QLine(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W),
         [](const std::vector<theme::PlacedObject>& o) { return theme::sameSizeEdits(o, true, false); }},
        {"a_same_height", "Same Height", "1 2 5 12 9 2 6 12", QLine(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T),
         [](const std::vector<theme::PlacedObject>& o) { return theme::sameSizeEdits(o, false, true); }},
        {"a_same_size", "Same Size", "1 1 6 6 9 9 6 6", QLine(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
         [](const std::vector<theme::PlacedObject>& o) { return theme::sameSizeEdits(o, true, true); }},
    };
    for (const Tool& t : tools) {
        auto* action = new QAction(toolIcon(t.boxes, t.guide), t.caption, this);
        action->setObjectName(t.name);
        action->setShortcut(t.keys);
        // The shortcuts work only while the focus is in the canvas or a widget inside it, which
        // leaves keys such as Ctrl+C to the rest of the window. This also needs the action to be
        // added to the canvas itself.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setToolTip(QString(t.caption) + " (" + t.keys.toString(QKeySequence::NativeText) + ")");
        // The edit function is copied into the slot because the table of tools is gone once this
        // method returns. The chosen objects are collected at each use.
        connect(action, &QAction::triggered, this, [this, edits = t.edits] { requestEdits(edits(chosenObjects())); });
        addAction(action);  // the shortcut works anywhere on the canvas
        arrangeMenu_->addAction(action);
        arrangeBar_->addAction(action);
        if (QWidget* button = arrangeBar_->widgetForAction(action)) button->setAccessibleName(t.caption);
    }
    arrangeMenu_->addSeparator();
    const struct {
        const char* name;
        const char* caption;
        QKeySequence keys;
        void (DesktopCanvas::*signal)();
    } copies[] = {{"a_canvas_copy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &DesktopCanvas::copyRequested},
                  {"a_canvas_paste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &DesktopCanvas::pasteRequested},
                  {"a_canvas_duplicate", "Duplicate", QKeySequence(Qt::CTRL | Qt::Key_D),
                   &DesktopCanvas::duplicateRequested}};
    for (const auto& c : copies) {
        QAction* a = arrangeMenu_->addAction(c.caption);
        a->setObjectName(c.name);
        a->setShortcut(c.keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, c.signal);
    }
    arrangeMenu_->addSeparator();
    auto* all = arrangeMenu_->addAction("Select All");
    all->setObjectName("a_select_all");
    all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    all->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(all);
    connect(all, &QAction::triggered, this, [this] {
        std::vector<std::string> every;
        // The page's object goes first and comes again in the loop; setChosen() drops the second
        // one, and the theme-wide elements that are not on the page.
        if (!selected_.empty()) every.push_back(selected_);
        for (const theme::PlacedObject& o : drawing_.objects) every.push_back(o.geometry.section);
        setChosen(every);
    });
    auto* actual = arrangeMenu_->addAction("Zoom 100 %");
    actual->setObjectName("a_zoom_actual");
    actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    actual->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actual);
    connect(actual, &QAction::triggered, this, [this] { setZoom(1.0); });
}

// Only asks for the change: the drawing stays as it is until the receiver has it redrawn. Empty
// edits are left out and with none left no signal goes out, so a click on an object without any
// movement ends here.
void DesktopCanvas::requestEdits(const std::vector<theme::PositionEdit>& edits) {
    std::vector<CanvasEdit> made;
    for (size_t i = 0; i < edits.size() && i < chosen_.size(); ++i)
        if (!edits[i].empty()) made.push_back({chosen_[i], edits[i]});
    if (made.empty()) return;
    // With others chosen the move is theirs too (an edit of the page alone would reach them all).
    if (chosen_.size() == 1 && made[0].section == selected_)
        emit editRequested(QString::fromStdString(made[0].section), made[0].edit);
    else
        emit editsRequested(made);
}

void DesktopCanvas::press(const QPoint& at, Qt::KeyboardModifiers modifiers) {
    drag_.reset();
    guides_.clear();
    QPointF p = desktopPoint(at);
    // Rounded down to the desktop pixel under the cursor; a plain conversion would turn -0.5 into
    // 0 and so into the desktop.
    int64_t x = int64_t(std::floor(p.x())), y = int64_t(std::floor(p.y()));
    const bool adding = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    // The handles of the object on the page come first: they stand over its edges.
    if (const theme::PlacedObject* chosen = selectedObject(); chosen && !adding && chosen_.size() == 1) {
        // Handles have a fixed size on the screen, so their reach in desktop pixels grows as the
        // zoom shrinks: at 50 % it is twice kHandleSize. Rounding up keeps it from becoming 0 at a
        // large zoom.
        int handle = int(std::ceil(kHandleSize / scale()));
        if (int edges = theme::handleAt(*chosen, x, y, handle)) {
            drag_ = Drag{Drag::Kind::Resize, chosen->geometry.section, edges, p, p, {}, {}, false, false};
            return;
        }
    }
    std::optional<size_t> hit = theme::objectAt(drawing_.objects, x, y);
    if (!hit) {
        // On the desktop itself: a rubber band.
        if (!adding) setChosen(selected_.empty() ? std::vector<std::string>{} : std::vector<std::string>{selected_});
        // Alt and the adding keys are noted as they are at the press, and release() goes by these,
        // whatever is held by then. With Alt the band takes what it touches, otherwise what lies
        // wholly inside.
        drag_ = Drag{Drag::Kind::Band, {}, 0, p, p, {}, {}, bool(modifiers & Qt::AltModifier), adding};
        return;
    }
    // A copy and not a reference, because the receiver of objectChosen may load another file
    // section and so replace drawing_.
    std::string section = drawing_.objects[*hit].geometry.section;
    // With no object on the page there is nothing to add to, so the click then chooses as a plain
    // one does.
    if (adding && !selected_.empty()) {
        // Ctrl or Shift and a click: one more chosen, or one fewer (the one on the page stays).
        std::vector<std::string> next = chosen_;
        if (section == selected_) return;
        if (isChosen(section)) std::erase(next, section);
        else next.push_back(section);
        setChosen(next);
        return;
    }
    // Pressing an object that is already chosen leaves the choice alone, which is what lets a
    // whole group be dragged by any one of its members.
    if (!isChosen(section)) {
        if (section != selected_) emit objectChosen(QString::fromStdString(section));
        // The window loaded the object (or refused to leave the page).
        if (selected_ != section) return;
        setChosen({section});
    }
    drag_ = Drag{Drag::Kind::Move, section, 0, p, p, {}, {}, false, false};
}

void DesktopCanvas::move(const QPoint& at, Qt::KeyboardModifiers modifiers) {
    if (!drag_) return;
    QPointF p = desktopPoint(at);
    drag_->now = p;
    // Measured from the start of the drag and not from the last event, so that rounding errors do
    // not add up over many small movements.
    int64_t dx = int64_t(std::lround(p.x() - drag_->start.x())), dy = int64_t(std::lround(p.y() - drag_->start.y()));
    // Worked out anew at each movement, so pressing Alt in the middle of a drag removes the guides
    // at once.
    guides_.clear();
    switch (drag_->kind) {
    case Drag::Kind::Resize:
        if (const theme::PlacedObject* o = objectOf(drag_->section))
            drag_->edit = theme::resizeEdit(*o, drag_->edges, dx, dy, drawing_.grid);
        break;
    case Drag::Kind::Band: break;
    case Drag::Kind::Move: {
        const std::vector<theme::PlacedObject> moving = chosenObjects();
        if (!(modifiers & Qt::AltModifier)) {
            // The guides of the objects that stay, and the desktop's centre lines.
            std::vector<theme::CanvasRect> others;
            others.reserve(drawing_.objects.size());
            for (const theme::PlacedObject& o : drawing_.objects)
                if (!isChosen(o.geometry.section)) others.push_back(o.rect);
            // The box around all moving objects is snapped as one, and the same dx and dy then go
            // to each, so their distances from one another are not changed by the snapping.
            theme::SnappedMove snapped =
                theme::snapMove(theme::boundingRect(moving), dx, dy, others, drawing_.size, drawing_.grid);
            dx = snapped.dx;
            dy = snapped.dy;
            guides_ = std::move(snapped.guides);
        }
        // Kept in the drag only, where paintView() reads them for the outlines; release() sends
        // them on.
        drag_->edits = theme::moveAllEdits(moving, dx, dy);
        break;
    }
    }
    view_->update();
}

void DesktopCanvas::hover(const QPoint& at) {
    // Resize cursors appear only in the case where press() would look for a handle: one object
    // chosen, the one on the page.
    const theme::PlacedObject* o = chosen_.size() == 1 ? selectedObject() : nullptr;
    QPointF p = desktopPoint(at);
    int edges = o ? theme::handleAt(*o, int64_t(std::floor(p.x())), int64_t(std::floor(p.y())),
                                    int(std::ceil(kHandleSize / scale())))
                  : 0;
    using namespace theme::edge;
    bool horizontal = edges & (Left | Right), vertical = edges & (Top | Bottom);
    // The corner cases compare the two directions: left with top, or right with bottom, gives
    // equal sides and the falling diagonal; right with top gives true against false and so the
    // rising one.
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
    // The drag is taken out and cleared before any signal, because a receiver may redraw or load a
    // file at once, and the canvas must by then no longer be dragging.
    Drag done = std::move(*drag_);
    drag_.reset();
    guides_.clear();
    view_->update();
    switch (done.kind) {
    case Drag::Kind::Resize:
        if (!done.edit.empty()) emit editRequested(QString::fromStdString(done.section), done.edit);
        break;
    case Drag::Kind::Move: requestEdits(done.edits); break;
    case Drag::Kind::Band: {
        // The band may be drawn in any direction, so the smaller coordinate is its start. From
        // 30.4 back to 10.2 gives left 10 and width 21, as the difference of 20.2 is rounded up.
        const theme::CanvasRect band{int64_t(std::floor(std::min(done.start.x(), done.now.x()))),
                                     int64_t(std::floor(std::min(done.start.y(), done.now.y()))),
                                     int64_t(std::ceil(std::abs(done.now.x() - done.start.x()))),
                                     int64_t(std::ceil(std::abs(done.now.y() - done.start.y())))};
        // Both sides have to be empty for a click: a straight horizontal or vertical stroke still
        // counts as a band.
        if (band.width < 1 && band.height < 1) break;  // a click on the desktop
        std::vector<std::string> inside;
        for (const theme::PlacedObject& o : drawing_.objects) {
            const theme::CanvasRect& r = o.rect;
            const bool within = r.left >= band.left && r.top >= band.top && r.right() <= band.right() &&
                                r.bottom() <= band.bottom();
            // The comparisons are strict, so an object that merely begins where the band ends is
            // not touched.
            const bool touches = r.left < band.right() && band.left < r.right() && r.top < band.bottom() &&
                                 band.top < r.bottom();
            if (done.touching ? touches : within) inside.push_back(o.geometry.section);
        }
        if (inside.empty()) break;
        // With Ctrl or Shift the band adds to the chosen; else it chooses what
        // it holds, the object on the page staying first when it is among them.
        std::vector<std::string> next = done.adding ? chosen_ : std::vector<std::string>{};
        const bool pageAmong = std::find(inside.begin(), inside.end(), selected_) != inside.end();
        // Either the choice is being extended or the page's object is in the band; in both cases
        // the page stays and its object goes to the front. setChosen() removes the repeat that the
        // insertion below can bring.
        if ((done.adding && !selected_.empty()) || pageAmong) {
            next.insert(next.begin(), selected_);
        } else {
            // The page's object is not in the band, so the first one caught, in drawing order, is
            // offered to the page. If the page does not change to it the choice is left as it was.
            emit objectChosen(QString::fromStdString(inside.front()));
            if (selected_ != inside.front()) break;  // the page was not left
        }
        next.insert(next.end(), inside.begin(), inside.end());
        setChosen(next);
        break;
    }
    }
}

bool DesktopCanvas::key(int key, Qt::KeyboardModifiers modifiers) {
    // Ctrl and Alt are left alone because the arrange shortcuts use them with the same arrow keys.
    if (!selectedObject() || (modifiers & (Qt::ControlModifier | Qt::AltModifier))) return false;
    // Shift moves by the grid's step, other presses by one pixel. A grid of 0 gives no movement,
    // and the key is then passed on as unused.
    int step = (modifiers & Qt::ShiftModifier) ? drawing_.grid : 1;
    int dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
    int dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
    if (dx == 0 && dy == 0) return false;
    requestEdits(theme::moveAllEdits(chosenObjects(), dx, dy));
    return true;
}

bool DesktopCanvas::wheel(const QPoint& at, int delta, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ControlModifier) || delta == 0) return false;
    // One listed zoom further in or out, about the cursor.
    const double now = scale();
    double next = now;
    // The list rises, so zooming in stops at the first larger entry while zooming out runs on to
    // the last smaller one. From a fitted 0.6 that is 0.75 or 0.5. The small tolerance keeps an
    // entry equal to the present scale from counting as a step.
    for (int i = 1; i < zoomList_->count(); ++i) {
        const double z = zoomList_->itemData(i).toDouble();
        if (delta > 0 && z > now + 1e-9) {
            next = z;
            break;
        }
        if (delta < 0 && z < now - 1e-9) next = z;
    }
    if (next != now) setZoom(next, at);
    // At either end of the list nothing changes, but the event still counts as used, so Ctrl and
    // the wheel do not suddenly scroll.
    return true;
}

void DesktopCanvas::paintView(QWidget* view, const QRect& exposed) {
    QPainter p(view);
    if (composed_.isNull()) {
        p.fillRect(exposed, palette().window());
        return;
    }
    double s = scale();
    // shown_ has exactly the view's size, so the exposed rectangle is the same in both and is
    // copied without scaling.
    p.drawImage(exposed, shown_, exposed);
    p.setBrush(Qt::NoBrush);
    const bool moving = drag_ && drag_->kind == Drag::Kind::Move;
    const std::vector<theme::PlacedObject> chosen = chosenObjects();
    for (size_t i = 0; i < chosen.size(); ++i) {
        const theme::PlacedObject& o = chosen[i];
        theme::CanvasRect r = o.rect;
        // Shows where the object would go. Until the first movement the list of edits is empty,
        // and the check on i then keeps the outline in its place.
        if (moving && i < drag_->edits.size()) r = theme::editedRect(o, drag_->edits[i]);
        if (drag_ && drag_->kind == Drag::Kind::Resize && drag_->section == o.geometry.section)
            r = theme::editedRect(o, drag_->edit);
        QRectF outline(r.left * s, r.top * s, r.width * s, r.height * s);
        // The object on the page is outlined solid, the others chosen with it dashed.
        QPen pen(qcolour(graphics::kSelectionOutline), 2);
        if (o.geometry.section != selected_) pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        // A pen 2 pixels wide spreads one pixel to each side of its line, so the outline is taken
        // in by 1 to stay within the object.
        p.drawRect(outline.adjusted(1, 1, -1, -1));
        if (chosen.size() > 1 || o.geometry.section != selected_ || !o.geometry.sizeEditable || o.geometry.locked)
            continue;
        p.setBrush(qcolour(graphics::kSelectionOutline));
        // In view pixels and not multiplied by the scale; press() and hover() divide by the scale
        // to match.
        const double h = kHandleSize;
        // A grid of 3 x 3 points without the middle gives eight handles. An object of full width
        // keeps only the middles of its top and bottom, one of full height only those of its left
        // and right sides.
        for (double fx : {0.0, 0.5, 1.0})
            for (double fy : {0.0, 0.5, 1.0}) {
                if (fx == 0.5 && fy == 0.5) continue;
                if (o.geometry.fullWidth && fx != 0.5) continue;
                if (o.geometry.fullHeight && fy != 0.5) continue;
                QPointF c(outline.left() + fx * outline.width(), outline.top() + fy * outline.height());
                p.drawRect(QRectF(c.x() - h / 2, c.y() - h / 2, h, h));
            }
        // Without this the rubber band drawn at the end would be filled and not just outlined.
        p.setBrush(Qt::NoBrush);
    }
    // The guides a drag snapped to, across the whole view.
    p.setPen(QPen(QColor(255, 0, 255), 1, Qt::DashLine));
    for (const theme::SnapGuide& g : guides_) {
        // The line runs through the middle of the guide's desktop pixel, as in viewPoint(): a
        // guide at 100 is drawn at 50.25 with a scale of 0.5.
        const double at = (double(g.at) + 0.5) * s;
        if (g.vertical) p.drawLine(QPointF(at, 0), QPointF(at, view->height()));
        else p.drawLine(QPointF(0, at), QPointF(view->width(), at));
    }
    if (drag_ && drag_->kind == Drag::Kind::Band) {
        p.setPen(QPen(qcolour(graphics::kSelectionOutline), 1, Qt::DotLine));
        // Normalized because a band drawn to the left or upwards has a negative width or height.
        p.drawRect(QRectF(drag_->start * s, drag_->now * s).normalized());
    }
}

}  // namespace kae::app
