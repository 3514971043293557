/*
 * Hands the core's texts to the widgets as QStrings. Nothing is cached here: each call works out
 * again from the state whether the overlay or the installed folder supplies the language file, so
 * a changed state shows at the next call.
 */
#include "app/interface_texts.h"

#include "app/interface_texts_applier.h"
#include "core/i18n/language.h"
#include "core/theme/catalogue.h"
#include "core/theme/program_folder.h"

namespace kae::app {

namespace {
i18n::LanguageSource sourceOf(const EditorState& state) { return interfaceLanguageSource(state); }
QString qs(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

QString languageText(const EditorState& state, const char* section, const char* key, const char* fallback) {
    return qs(i18n::languageText(sourceOf(state), section, key, fallback));
}

QString objectNameText(const EditorState& state, int n) { return qs(i18n::objectName(sourceOf(state), n)); }

QString nodeCaption(const EditorState& state, int image) {
    using namespace theme::image;
    switch (image) {
    case Flash: return "Flash";
    case Timer: return "Timer";
    case Plugin: return qs(i18n::pluginKindName(sourceOf(state)));
    default: break;
    }
    // Image numbers and object-name numbers are separate series, hence the pairs: Shape is looked
    // up as object name 16, Desktop as 0. An image without a pair gets an empty caption.
    static const std::pair<int, int> kObjectNameOfImage[] = {
        {Button, 1}, {Picture, 3}, {Shape, 16}, {Text, 18}, {Html, 17}, {InputBox, 19}, {ThemeList, 24},
        {List, 25}, {Calendar, 28}, {Desktop, 0}, {Form, 10}, {MenuFile, 20}, {Script, 21}, {AnalogClock, 13}};
    for (auto [img, n] : kObjectNameOfImage)
        if (img == image) return objectNameText(state, n);
    return {};
}

QStringList pluginNames(const EditorState& state) {
    QStringList names;
    // Without an overlay, both entries are the program folder.
    theme::ProgramFolders folders{state.programPath, state.overlayPath.empty() ? state.programPath : state.overlayPath};
    for (const std::string& name : theme::pluginChoices(folders)) names << qs(name);
    return names;
}

}  // namespace kae::app
