// The one rule of the key binding, on a small page of every kind of row: a
// row the user did not change writes its stored text back byte for byte,
// whatever spelling the store holds; a changed row writes the control's text;
// what the load shows after the rows counts as loaded.

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "app/property_page.h"
#include "app/widgets/colour_swatch.h"
#include "core/text/codepage.h"
#include "core/ini/ini_file.h"
#include "scripted_dialogs.h"

using namespace kae;
using namespace kae::app;

namespace {

// One row of each kind; "shown" is set after the rows, as pages do.
class SmallPage : public PropertyPage {
public:
    SmallPage(EditorState& state, Dialogs& dialogs) : PropertyPage("small", PageServices{state, dialogs, [] {}}) {
        for (const char* name : {"e_x", "e_text", "e_shown"}) (new QLineEdit(this))->setObjectName(name);
        (new QCheckBox(this))->setObjectName("cb_on");
        auto* slider = new QSlider(this);
        slider->setObjectName("s_level");
        slider->setRange(0, 100);
        new ColourSwatch("p_colour", dialogs, this);
    }
    ini::IniFile file = ini::IniFile::fromBytes("small.ini", "");

    std::vector<KeyBinding> rows() {
        return {
            {"x", "e_x", Read::integer(0), Write::integerFromField()},
            {"text", "e_text", Read::text(), Write::text()},
            {"on", "cb_on", Read::boolean(false), Write::boolean()},
            {"level", "s_level", Read::integer(50), Write::integer()},
            {"colour", "p_colour", Read::colour(0), Write::colour()},
            {"type", nullptr, Read::none(), Write::constant("5")},
            {"shown", nullptr, Read::none(), Write::custom([this] {
                 return std::optional(findChild<QLineEdit*>("e_shown")->text().toStdString());
             })},
        };
    }
    void load(const PageLoad&) override {
        loadKeys(rows(), file, "s", TextCodec(i18n::kUtf8CodePage));
        // Shown after the rows: still part of the load.
        findChild<QLineEdit*>("e_shown")->setText(QString::number(file.readInteger("s", "shown", 0)));
    }
    void apply() override { writeKeys(rows(), file, "s", TextCodec(i18n::kUtf8CodePage)); }
};

}  // namespace

class PageBindingTest : public QObject {
    Q_OBJECT

private slots:
    void storedFormsStayUntilTheirControlChanges() {
        struct Form {
            const char* what;
            const char* value;      // every integer key stored so
            const char* changedTo;  // what e_x writes once typed 9
        } const forms[] = {
            {"leading zeros", "05", "9"},
            {"0x hex", "0x5", "9"},
            {"trailing blanks", "5  ", "9"},
            {"a value the slider cannot show", "150", "9"},
            {"negative", "-0", "9"},
            {"2^32 and above", "4294967301", "9"},
            {"no integer", "five", "9"},
        };
        EditorState state;
        kae::test::ScriptedDialogs dialogs;
        for (const Form& f : forms) {
            const std::string v = f.value;
            const std::string bytes = "[s]\r\nx=" + v + "\r\ntext=" + v + "\r\non=" + v + "\r\nlevel=" + v +
                                      "\r\ncolour=" + v + "\r\ntype=" + v + "\r\nshown=" + v + "\r\n";
            SmallPage page(state, dialogs);
            page.file = ini::IniFile::fromBytes("small.ini", bytes);
            page.loadNode({});
            page.apply();
            QVERIFY2(page.file.bytes() == bytes, f.what);

            page.findChild<QLineEdit*>("e_x")->setText("9");
            page.apply();
            const std::string one = "[s]\r\nx=" + std::string(f.changedTo) + bytes.substr(bytes.find("\r\ntext="));
            QVERIFY2(page.file.bytes() == one, f.what);
        }
    }

    // Keys the section lacks stay absent while their rows are unchanged; an
    // edit writes its key and the section's constant type with it; a new
    // object's write takes every key.
    void absentKeysStayAbsentUntilTheSectionChanges() {
        EditorState state;
        kae::test::ScriptedDialogs dialogs;
        SmallPage page(state, dialogs);
        page.file = ini::IniFile::fromBytes("small.ini", "[s]\r\ntext=a\r\n");
        page.loadNode({});
        page.apply();
        QCOMPARE(page.file.bytes(), std::string("[s]\r\ntext=a\r\n"));
        page.findChild<QLineEdit*>("e_x")->setText("9");
        page.apply();
        QCOMPARE(page.file.bytes(), std::string("[s]\r\ntext=a\r\nx=9\r\ntype=5\r\n"));

        page.file = ini::IniFile::fromBytes("small.ini", "");
        page.loadNode({});
        page.writeAbsentKeys();
        page.apply();
        QCOMPARE(page.file.bytes(),
                 std::string("[s]\r\nx=0\r\ntext=\r\non=0\r\nlevel=50\r\ncolour=0\r\ntype=5\r\nshown=0\r\n"));
    }

    // A row written counts as loaded with what it wrote: changed back, it
    // writes the control's text, never the text of the load before.
    void aWrittenRowComparesWithWhatItWrote() {
        EditorState state;
        kae::test::ScriptedDialogs dialogs;
        SmallPage page(state, dialogs);
        page.file = ini::IniFile::fromBytes("small.ini", "[s]\r\nx=05\r\n");
        page.loadNode({});
        auto* x = page.findChild<QLineEdit*>("e_x");
        x->setText("7");
        page.apply();
        QCOMPARE(page.file.value("s", "x"), std::optional<std::string>("7"));
        x->setText("5");
        page.apply();
        QCOMPARE(page.file.value("s", "x"), std::optional<std::string>("5"));
    }
};

QTEST_MAIN(PageBindingTest)
#include "test_page_binding.moc"
