// The default-button layouts of forms, desktops and lists, and the Button
// page as the editor of the default button, opened by a stand-in for the
// Form page.

#include <QPushButton>
#include <QToolButton>

#include "accessible_edit.h"
#include "app/pages/button_page.h"
#include "app/widgets/default_button_list.h"
#include "core/theme/theme_files.h"
#include "page_fixture.h"

using kae::app::ButtonPage;
using kae::app::DefaultButtonList;
using kae::test::PageEditor;

namespace {

// Stands in for the Form page: its layout list, "Edit..." (Button2), and an
// apply that first writes the button keys while the editor is open on its section.
class StandInFormPage : public kae::app::PropertyPage {
public:
    explicit StandInFormPage(kae::app::MainWindow& window)
        : PropertyPage("Form", window.pageServices()) {
        list = new DefaultButtonList(DefaultButtonList::Owner::Form, window.pageServices(), this);
        auto* edit = new QPushButton("Edit...", this);
        edit->setObjectName("Button2");
        connect(edit, &QPushButton::clicked, this,
                [this] { services().openDefaultButtonEditor("Form", [this] { load(loaded_); }); });
    }
    void load(const kae::app::PageLoad& node) override {
        loaded_ = node;
        state().currentSection = node.nodeText;
        state().ownerFile = node.ownerFile;
        list->loadFrom(kae::ini::IniFile(path()), node.nodeText);
    }
    void apply() override {
        const std::string section = state().currentSection;
        kae::ini::update(path(), [&](kae::ini::IniFile& file) {
            services().writeDefaultButtonKeys(file, state().ownerFile, section);
            file.writeInteger(section, "defbutton", list->code());
        });
    }
    DefaultButtonList* list;

private:
    std::string path() { return kae::theme::objectFilePath(state().themePath, state().ownerFile); }
    kae::app::PageLoad loaded_;
};

}  // namespace

class DefaultButtonEditorTest : public QObject {
    Q_OBJECT

private slots:
    // The list's stored code is not its position; a choice writes the item
    // cell size at once and flushes it, without an apply.
    void layoutListsMapCodesAndWriteCellSizes() {
        PageEditor e("[list_1]\r\ntype=26\r\nwidth=5\r\nheight=6\r\n[list_2]\r\ntype=26\r\ndefbutton=17\r\n");
        e.state.ownerFile = "desktop0";
        e.state.currentSection = "list_1";
        int dirtyMarks = 0;
        kae::app::PageServices services{e.state, e.dialogs, [&] { ++dirtyMarks; }};
        DefaultButtonList list(DefaultButtonList::Owner::List, services);
        DefaultButtonList form(DefaultButtonList::Owner::Form, services);
        QCOMPARE(list.objectName(), QString("cblist"));
        QCOMPARE(form.objectName(), QString("cb3"));

        struct Choice {
            int position, code;
            const char* width;
            const char* height;
        } choices[] = {
            {11, 17, "129", "129"}, {4, 4, "129", "129"},  // "Button" writes nothing
            {12, 11, "129", "129"}, {0, 0, "22", "22"},    {18, 18, "75", "77"}, {3, 3, "75", "74"},
        };
        for (const Choice& c : choices) {
            list.choose(c.position);
            QCOMPARE(list.code(), c.code);
            QCOMPARE(e.value("list_1", "width"), std::string(c.width));
            QCOMPARE(e.value("list_1", "height"), std::string(c.height));
        }
        QCOMPARE(list.itemText(11), QString("Zoomer 72/128"));
        QCOMPARE(dirtyMarks, int(std::size(choices)));
        form.choose(5);
        QCOMPARE(form.code(), 5);  // the form's code is the position; it writes no size
        QCOMPARE(e.value("list_1", "width"), std::string("75"));

        struct Read {
            const char* stored;  // nullptr: absent
            int listPosition, formPosition;
        } reads[] = {{nullptr, 1, 0}, {"17", 11, 17}, {"11", 12, 11}, {"18", 18, 18}, {"30", -1, -1}};
        for (const Read& r : reads) {
            kae::ini::IniFile file(e.theme() + "desktop0.ini");
            if (r.stored) file.writeString("list_2", "defbutton", r.stored);
            else file.deleteKey("list_2", "defbutton");
            list.loadFrom(file, "list_2");
            form.loadFrom(file, "list_2");
            QCOMPARE(list.currentIndex(), r.listPosition);
            QCOMPARE(form.currentIndex(), r.formPosition);
        }
    }

    // "Edit..." applies the form, opens the Button page on the form's own
    // section with its fields counting as edited; the back button writes the
    // button keys without "type" and returns to the form.
    void editingTheDefaultButton() {
        PageEditor e("text=Model\r\nsmallicon=48\r\n[button_1]\r\ntype=1\r\n");
        auto* form = new StandInFormPage(*e.window);
        e.window->registerPage(form);
        e.choose("desktop0");
        QCOMPARE(e.window->activePage(), QString("Form"));
        form->list->choose(3);
        QVERIFY(e.window->isDirty());

        e.control<QPushButton>("Button2")->click();
        QCOMPARE(e.value("desktop0", "defbutton"), std::string("3"));  // the form was applied first
        auto* button = qobject_cast<ButtonPage*>(e.window->page("Button"));
        QCOMPARE(e.window->activePage(), QString("Button"));
        QVERIFY(button->isDefaultButtonEditor());
        QCOMPARE(button->defaultButtonOrigin(), QString("Form"));
        QCOMPARE(e.control("E_hint")->text(), QString("Model"));
        QCOMPARE(button->iconSize(0), 48);
        QVERIFY(e.window->isDirty());
        auto* back = e.control<QToolButton>("b_listback");
        QVERIFY(!back->isHidden());

        e.type("E_hint", "Changed");
        back->click();
        QCOMPARE(e.window->activePage(), QString("Form"));
        QVERIFY(!e.window->isDirty());
        QCOMPARE(e.value("desktop0", "text"), std::string("Changed"));
        QCOMPARE(e.value("desktop0", "smallicon"), std::string("48"));
        QCOMPARE(e.value("desktop0", "type"), std::string("0"));  // never the button's type
        QCOMPARE(form->list->currentIndex(), 3);                   // the form reloaded

        // Still open: the form's apply writes the button keys too.
        kae::ini::update(e.theme() + "desktop0.ini",
                         [](kae::ini::IniFile& f) { f.writeString("desktop0", "text", "Other"); });
        form->list->choose(2);
        e.window->applyPage();
        QCOMPARE(e.value("desktop0", "text"), std::string("Changed"));
        QCOMPARE(e.value("desktop0", "defbutton"), std::string("2"));

        // Another node closes the editor.
        e.choose("button_1");
        QVERIFY(!button->isDefaultButtonEditor());
        QVERIFY(back->isHidden());
        QVERIFY(!button->editsDefaultButtonOf("desktop0", "desktop0"));
    }

    // Opened on the desktop's own section, the editor's load is no edit of
    // the desktop's panel: no full reload, no size rule; an edit afterwards
    // (here through the accessibility interface) is one.
    void editorOnTheDesktopLoadsWithoutReload() {
        PageEditor e("width=77\r\nshowicon=0\r\n");
        auto* form = new StandInFormPage(*e.window);
        e.window->registerPage(form);
        e.choose("desktop0");
        e.control<QPushButton>("Button2")->click();
        QVERIFY(e.window->isDirty());  // its fields count as edited
        QVERIFY(e.state.reloadLevel != 2);
        QCOMPARE(e.control("E_width")->text(), QString("77"));
        QVERIFY(kae::test::editAccessibly(e.control("E_left"), kae::test::AccessibleEdit::replace("30")));
        QCOMPARE(e.state.reloadLevel, 2);
    }
};

QTEST_MAIN(DefaultButtonEditorTest)
#include "test_default_button_editor.moc"
