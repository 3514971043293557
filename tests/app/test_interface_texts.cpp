// The interface language applied to the windows: defaults, a translation
// with gaps, the composed lists, the two layouts and the code pages, on a
// small window with controls named like the real ones and on the real
// main window.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/interface_texts_applier.h"
#include "app/main_window.h"
#include "core/ini/registry.h"
#include "core/theme/command_line.h"
#include "core/theme/startup.h"
#include "scripted_dialogs.h"

namespace {

// A main window and a picture preview window with the controls the texts name.
struct StandIn {
    // Each window is the Qt parent of its controls, so freeing these two pointers frees everything
    // the constructor makes.
    std::unique_ptr<QWidget> main = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> preview = std::make_unique<QWidget>();

    // Every caption starts as "design". A control that the applier misses therefore fails its
    // comparison instead of passing by chance.
    StandIn() {
        main->setObjectName("Form1");
        for (const char* name : {"b_close", "b_restore", "b_redraw", "Button2"})
            (new QPushButton("design", main.get()))->setObjectName(name);
        (new QCheckBox("design", main.get()))->setObjectName("cb_lock");

        // The label gets no object name. Its buddy, the E_path edit, is the one thing that marks
        // it, and pathLabel() finds it the same way.
        auto* path = new QLineEdit(main.get());
        path->setObjectName("E_path");
        (new QLabel("design", main.get()))->setBuddy(path);

        // Items carry their object name on the action, but n_plugin is a sub-menu and carries it
        // on the QMenu. That is why the tests read it with title() and not with action().
        auto* newMenu = new QMenu(main.get());
        newMenu->setObjectName("newmenu");
        for (const char* name : {"n_button", "n_picture", "n_aclock", "n_timer"})
            newMenu->addAction("design")->setObjectName(name);
        newMenu->addMenu("design")->setObjectName("n_plugin");
        // A context menu whose New sub-menu has items of its own.
        auto* objectMenu = new QMenu(main.get());
        // The name om_new sits on the sub-menu's action, and the five entries below it have no
        // names and equal captions, so only their position tells them apart. The German test
        // expects the picture at 1 and the plugin at 4.
        QMenu* subMenu = objectMenu->addMenu("design");
        subMenu->menuAction()->setObjectName("om_new");
        for (int i = 0; i < 4; ++i) subMenu->addAction("design");
        subMenu->addMenu("design");

        auto* listMenu = new QMenu(main.get());
        listMenu->setObjectName("listmenu");
        listMenu->addAction("design")->setObjectName("f52");
        for (int i = 1; i <= 20; ++i) listMenu->addAction("design")->setObjectName(QString("f%1").arg(i));

        // The two tab widgets are identified in opposite ways. PC_T has a name and its pages do
        // not, so its tabs go by index; TS1 to TS3 are named pages in a tab widget without a name.
        auto* elementTabs = new QTabWidget(main.get());
        elementTabs->setObjectName("PC_T");
        for (int i = 0; i < 5; ++i) elementTabs->addTab(new QWidget, "design");
        auto* stateTabs = new QTabWidget(main.get());
        for (const char* name : {"TS1", "TS2", "TS3"}) {
            auto* page = new QWidget;
            page->setObjectName(name);
            stateTabs->addTab(page, "design");
        }

        // The radio buttons have no names and are told apart by the order in which they are
        // created here.
        auto* folderOptions = new QGroupBox("design", main.get());
        folderOptions->setObjectName("rg1");
        for (int i = 0; i < 3; ++i) new QRadioButton("design", folderOptions);

        // A new QTableWidget has no header items, and horizontalHeaderItem() returns null until
        // one is set. The check on column 0 therefore needs the applier to create it.
        auto* hotKeys = new QTableWidget(0, 2, main.get());
        hotKeys->setObjectName("hkgrid");

        // The counts equal the lengths the tests expect after applying: 20 and 16 effects and 19
        // layouts. cb3 starts with none and must end with 19 as well.
        addList("cb_effect", 20);
        addList("cb_effect2", 16);
        addList("cblist", 19);
        addList("cb3", 0);  // a page may leave the list to be filled

        preview->setObjectName("PicturePreviewWindow");
        (new QPushButton("design", preview.get()))->setObjectName("Button2");
    }

    // Adding the first item to an empty QComboBox moves its current index from -1 to 0, so each
    // list made with items starts with entry 0 selected.
    QComboBox* addList(const char* name, int items) {
        auto* box = new QComboBox(main.get());
        box->setObjectName(name);
        for (int i = 0; i < items; ++i) box->addItem("design");
        return box;
    }

    QList<QWidget*> windows() const { return {main.get(), preview.get()}; }

    // Searches the main window only and ends the program when nothing is found, so callers can use
    // the result without a null check. The preview's Button2 has to be looked up through preview
    // itself.
    template <class T>
    T* get(const char* name) const {
        T* found = main->findChild<T*>(name);
        if (!found) qFatal("no control %s", name);
        return found;
    }
    QString caption(const char* name) const { return get<QAbstractButton>(name)->text(); }
    QString action(const char* name) const { return get<QAction>(name)->text(); }
    QStringList items(const char* name) const {
        QStringList texts;
        auto* box = get<QComboBox>(name);
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return texts;
    }
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is two parents
    // above the page.
    QString tabOf(const char* page) const {
        auto* widget = get<QWidget>(page);
        auto* tabs = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget());
        return tabs->tabText(tabs->indexOf(widget));
    }
    // Gives an empty string when no label has E_path as its buddy, which then fails the
    // comparison.
    QString pathLabel() const {
        for (QLabel* label : main->findChildren<QLabel*>())
            if (label->buddy() == get<QWidget>("E_path")) return label->text();
        return {};
    }
};

}  // namespace

class InterfaceTextsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString program_;
    QString registry_;
    // Carries the paths in and the language out: applyInterfaceTexts sets state_.language from the
    // registry, and interfaceCodePage then works from this state.
    kae::EditorState state_;

    // The file is removed first, so nothing stored by an earlier case remains. With a null name no
    // language value exists at all, which differs from storing "English". The flush puts the value
    // on disk, where the code under test looks for it.
    void setLanguage(const char* name) {
        QFile::remove(registry_);
        kae::ini::Registry registry(registry_.toStdString());
        if (name) registry.writeString("language", name);
        registry.flush();
    }

    // Binary mode keeps the bytes as given, both the \r\n line ends and the letters of the old
    // code pages.
    void writeLanguageFile(const QString& folder, const QString& name, const std::string& bytes) {
        QDir().mkpath(folder + "/languages");
        std::ofstream out((folder + "/languages/" + name + ".lng").toStdString(), std::ios::binary);
        out << bytes;
    }

    // Both windows go in with one call, so a name that occurs in each, such as Button2, has to be
    // resolved per window.
    void apply(const StandIn& window) { kae::app::applyInterfaceTexts(state_, window.windows()); }

private slots:
    // Runs once, so the tests share these language files and must not change them; the registry is
    // rewritten by setLanguage(). In the German text the literal is split after \xdf because the
    // hex escape would otherwise take the following "e" as another digit.
    void initTestCase() {
        program_ = dir_.path() + "/program";
        QDir().mkpath(program_);
        registry_ = dir_.path() + "/registry.reg";
        qputenv("VARNISK_REGISTRY", registry_.toUtf8());
        // German in code page 1252; keys it leaves out keep their English text.
        writeLanguageFile(program_, "German",
                          "[buttons]\r\nclose=Schlie\xdf" "en\r\ncancel=Abbrechen\r\nrestore=Wiederherstellen\r\n"
                          "[objects]\r\npicture=Bild\r\nclock=Analoguhr\r\n"
                          "[labels]\r\nts2=Hervorgehoben\r\nf3=Schnellstart\r\n");
        // Russian in code page 1251.
        writeLanguageFile(program_, "Russian",
                          "[buttons]\r\nclose=\xc7\xe0\xea\xf0\xfb\xf2\xfc\r\n");
        // Each value names its own key, eff7 being "E7", so an entry of a finished list shows
        // directly which key it was taken from.
        std::string effects = "[labels]\r\n";
        for (int i = 0; i <= 29; ++i) effects += "eff" + std::to_string(i) + "=E" + std::to_string(i) + "\r\n";
        effects += "icn=I\r\nicnt=IT\r\nzoo=Z\r\n[objects]\r\nbutton=B\r\n";
        writeLanguageFile(program_, "Effects", effects);
    }

    // Runs before each test. Both paths start as the same folder and end with a slash; a test that
    // needs an overlay or other program data sets its own path afterwards.
    void init() {
        state_ = {};
        state_.programPath = (program_ + "/").toStdString();
        state_.overlayPath = state_.programPath;
    }

    void englishDefaultsWithoutLanguageFile() {
        setLanguage(nullptr);
        StandIn w;
        apply(w);
        QCOMPARE(state_.language, std::string("English"));
        QCOMPARE(w.caption("b_close"), QString("Close"));
        QCOMPARE(w.caption("b_restore"), QString("Restore"));
        QCOMPARE(w.caption("cb_lock"), QString("Locked"));
        QCOMPARE(w.action("n_aclock"), QString("Analog Clock"));
        QCOMPARE(w.action("f3"), QString("Quick Launch"));
        QCOMPARE(w.action("f52"), QString("Folder ..."));
        QCOMPARE(w.get<QMenu>("n_plugin")->title(), QString("Plugin"));
        QCOMPARE(w.pathLabel(), QString("Path:"));
        QCOMPARE(w.tabOf("TS3"), QString("Click"));
        QCOMPARE(w.get<QTabWidget>("PC_T")->tabText(4), QString("Last"));
        QCOMPARE(w.get<QGroupBox>("rg1")->title(), QString("Folder options"));
        QCOMPARE(w.get<QGroupBox>("rg1")->findChildren<QRadioButton*>()[2]->text(), QString("Open folder as menu"));
        QCOMPARE(w.get<QTableWidget>("hkgrid")->horizontalHeaderItem(0)->text(), QString("HotKey"));
        // One name in two windows: each window gets its own text.
        QCOMPARE(w.caption("Button2"), QString("Edit..."));
        QCOMPARE(w.preview->findChild<QPushButton*>("Button2")->text(), QString("Cancel"));
        QCOMPARE(w.preview->windowTitle(), QString("Picture Preview"));
        // The lists are rebuilt in design order, an empty one filled.
        QStringList formLayouts = w.items("cb3");
        // cb3 had no items, so all 19 entries were created by the applier and not merely
        // relabelled.
        QCOMPARE(formLayouts.size(), 19);
        QCOMPARE(formLayouts[0], QString("Icon with text 32x32"));
        QCOMPARE(formLayouts[2], QString("Button"));
        QCOMPARE(formLayouts[3], QString("Text Button"));
        QCOMPARE(formLayouts[11], QString("Zoomer 96/128"));
        QCOMPARE(formLayouts[18], QString("Icon 128x128"));
        // The two layout lists have different orders: "Button" is entry 2 in cb3 but entry 4 here,
        // and the last entries differ too. An index from one list must not be used in the other.
        QCOMPARE(w.items("cblist")[4], QString("Button"));
        QCOMPARE(w.items("cblist")[18], QString("Icon with text 48x48"));
        QCOMPARE(w.items("cb_effect2")[1], QString("Right to Left"));
        QCOMPARE(w.items("cb_effect2")[5], QString("In Top-Left corner"));
        QCOMPARE(kae::app::interfaceCodePage(state_), 1252);
    }

    void translationWithGapsAndSwitchingBack() {
        setLanguage("German");
        StandIn w;
        apply(w);
        QCOMPARE(state_.language, std::string("German"));
        QCOMPARE(w.caption("b_close"), QString::fromUtf8("Schließen"));
        QCOMPARE(w.caption("b_redraw"), QString("Redraw"));  // not in the file
        QCOMPARE(w.action("n_picture"), QString("Bild"));
        // The file has an [objects] section but no button key, so the fallback to English works
        // key by key and not by section.
        QCOMPARE(w.action("n_button"), QString("Button"));
        QCOMPARE(w.action("n_aclock"), QString("Analoguhr"));
        QCOMPARE(w.action("f3"), QString("Schnellstart"));
        QCOMPARE(w.tabOf("TS2"), QString("Hervorgehoben"));
        QCOMPARE(w.pathLabel(), QString("Path:"));
        // These entries take the same texts as the named items of newmenu, although they can be
        // reached only through the action's sub-menu.
        const QList<QAction*> subMenu = w.get<QAction>("om_new")->menu()->actions();
        QCOMPARE(subMenu[1]->text(), QString("Bild"));
        QCOMPARE(subMenu[4]->text(), QString("Plugin"));

        // The same window is relabelled, so a key without a translation has to overwrite the
        // German text with the English default. Skipping it would leave "Bild" on the menu.
        setLanguage("English");  // no English file in this folder: all defaults again
        apply(w);
        QCOMPARE(w.caption("b_close"), QString("Close"));
        QCOMPARE(w.action("n_picture"), QString("Picture"));
        QCOMPARE(w.tabOf("TS2"), QString("Highlight"));
    }

    void effectListsTakeTheirKeysAsMapped() {
        setLanguage("Effects");
        StandIn w;
        auto* list = w.get<QComboBox>("cblist");
        // Selected before the signal is connected, so this change is not counted in choices.
        list->setCurrentIndex(7);
        int choices = 0;
        // The List page writes the layout's size at once when a layout is
        // chosen: filling or relabelling a list must not look like a choice.
        for (const char* name : {"cblist", "cb3"})
            connect(w.get<QComboBox>(name), &QComboBox::currentIndexChanged, this, [&] { ++choices; });
        apply(w);

        // The first 16 entries use eff0 to eff15 and the last four jump to eff26 to eff29, so
        // entry 16 shows E26.
        QStringList open;
        for (int i = 0; i <= 15; ++i) open << QString("E%1").arg(i);
        open << "E26" << "E27" << "E28" << "E29";
        QCOMPARE(w.items("cb_effect"), open);
        // This list has its own mapping. Entries 1 and 2 use eff2 and eff1, entries 3 and 4 use
        // eff4 and eff3, then come eff16 to eff20; entry 10 still uses eff10, and the rest run
        // from eff21 to eff25.
        QStringList close = {"E0", "E2", "E1", "E4", "E3", "E16", "E17", "E18", "E19", "E20",
                             "E10", "E21", "E22", "E23", "E24", "E25"};
        QCOMPARE(w.items("cb_effect2"), close);

        // Layout names are composed from a translated word and a fixed size: icnt=IT gives "IT
        // 16x16" and zoo=Z gives "Z 48/64". The plain button entry is the object name alone.
        QCOMPARE(w.items("cb3")[1], QString("IT 16x16"));
        QCOMPARE(w.items("cb3")[2], QString("B"));
        QCOMPARE(w.items("cblist")[7], QString("Z 48/64"));
        QCOMPARE(list->currentIndex(), 7);
        // Filling the empty cb3 would by itself move its index and emit the signal, so a count of
        // zero shows that the applier holds the signals back.
        QCOMPARE(choices, 0);
    }

    // In the compact layout the close button reads Ok and the restore button takes the cancel
    // text; otherwise they use close and restore. The property must be set before apply(), which
    // picks the texts by it.
    void layoutDecidesCloseAndRestore() {
        setLanguage("German");
        struct Case {
            bool compact;
            const char* close;
            const char* restore;
        };
        for (const Case& c : {Case{true, "Ok", "Abbrechen"}, Case{false, "Schließen", "Wiederherstellen"}}) {
            StandIn w;
            w.main->setProperty("compactLayout", c.compact);
            apply(w);
            QCOMPARE(w.caption("b_close"), QString::fromUtf8(c.close));
            QCOMPARE(w.caption("b_restore"), QString::fromUtf8(c.restore));
        }
    }

    // Japanese and Polish have no language file in this folder, so their code page can come only
    // from the name. "English (default)" is shortened to "English", while "Japanese (Kanji)" keeps
    // its brackets and "POLISH" its capitals.
    void languageNameDecidesCodePageAndFont() {
        struct Case {
            const char* stored;
            const char* language;
            int codePage;
            QFontDatabase::WritingSystem system;
        };
        const Case cases[] = {
            {"Russian", "Russian", 1251, QFontDatabase::Cyrillic},
            {"English (default)", "English", 1252, QFontDatabase::Latin},
            {"German", "German", 1252, QFontDatabase::Latin},
            {"Japanese (Kanji)", "Japanese (Kanji)", 932, QFontDatabase::Japanese},
            {"POLISH", "POLISH", 1250, QFontDatabase::Latin},
        };
        for (const Case& c : cases) {
            setLanguage(c.stored);
            StandIn w;
            apply(w);
            QCOMPARE(state_.language, std::string(c.language));
            QCOMPARE(kae::app::interfaceCodePage(state_), c.codePage);
            // Only where some installed font can show the writing system.
            if (!QFontDatabase::families(c.system).isEmpty())
                QVERIFY2(QFontDatabase::writingSystems(QFontInfo(w.main->font()).family()).contains(c.system),
                         c.stored);
        }
        // The loop checks only the code page number; this part checks that the file is decoded
        // with it. The first byte of the caption, 0xC7, is З in 1251 but would be Ç in 1252.
        setLanguage("Russian");
        StandIn w;
        apply(w);
        QCOMPARE(w.caption("b_close"), QString::fromUtf8("Закрыть"));  // read in 1251
    }

    void englishDefaultLoadsEnglishFile() {
        setLanguage("English (default)");
        // The overlay path still points to the test's own folder, which has no English file, so
        // the text has to come from the program folder.
        state_.programPath = KAE_SOURCE_DIR "/data/";
        StandIn w;
        apply(w);
        QCOMPARE(state_.language, std::string("English"));
        // The file's object name 13 differs from the design caption.
        QCOMPARE(w.action("n_aclock"), QString("Clock"));
    }

    void overlayLanguageFileWins() {
        QString overlay = dir_.path() + "/overlay";
        writeLanguageFile(overlay, "German", "[buttons]\r\nclose=Zu\r\n");
        // A German file now exists in both folders, and only the one in the program folder has the
        // picture key. "Bild" in the menu would mean that the two files were merged.
        state_.overlayPath = (overlay + "/").toStdString();
        setLanguage("German");
        StandIn w;
        apply(w);
        QCOMPARE(w.caption("b_close"), QString("Zu"));
        QCOMPARE(w.action("n_picture"), QString("Picture"));  // the overlay's file is the whole translation
    }

    void realMainWindow() {
        setLanguage("German");
        state_.programPath = KAE_SOURCE_DIR "/data/";
        state_.overlayPath = state_.programPath;
        QTemporaryDir theme;
        {
            // The inner block closes the stream, so the file is complete on disk before the window
            // is built from it.
            std::ofstream out((theme.path() + "/desktop0.ini").toStdString(), std::ios::binary);
            out << "[desktop0]\r\ntype=0\r\n";
        }
        // The window is given state_ and dialogs, so both are declared before it and outlive it.
        kae::test::ScriptedDialogs dialogs;
        auto plan = kae::theme::planStart(kae::theme::parseCommandLine({theme.path().toStdString(), "0", "0", "0"}),
                                          "", "/", state_);
        kae::app::MainWindow window(state_, dialogs, plan);
        // Fixed here so that the real window's own choice of layout cannot decide whether b_close
        // reads Ok or Schließen. The texts are applied again afterwards, because the property
        // alone relabels nothing.
        window.setProperty("compactLayout", false);
        kae::app::applyInterfaceTexts(state_, {&window});
        auto action = [&](const char* name) { return window.findChild<QAction*>(name)->text(); };
        QCOMPARE(window.findChild<QPushButton*>("b_close")->text(), QString::fromUtf8("Schließen"));
        QCOMPARE(window.findChild<QPushButton*>("b_redraw")->text(), QString("Neu zeichnen"));
        QCOMPARE(action("om_rename"), QString("Umbenennen"));
        QCOMPARE(action("om_up"), QString("Nach oben"));
        QCOMPARE(action("n_picture"), QString("Bild"));
        QCOMPARE(action("om_new"), QString("Neues Objekt"));
        QCOMPARE(window.findChild<QMenu*>("n_plugin")->title(), QString("Plugin"));
    }
};

QTEST_MAIN(InterfaceTextsTest)
#include "test_interface_texts.moc"
