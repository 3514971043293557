#include "app/property_page.h"

#include "core/ini/ini_syntax.h"

namespace kae::app {

PropertyPage::PropertyPage(const QString& name, PageServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(name);
    // The pieces a page is made of get these services: its own fill guard
    // silences them as the window's does.
    std::function<void()> windowMarkDirty = std::move(services_.markDirty);
    std::function<bool()> windowFilling = std::move(services_.pageFilling);
    services_.markDirty = [this, windowMarkDirty] {
        if (fillDepth_ == 0 && windowMarkDirty) windowMarkDirty();
    };
    services_.pageFilling = [this, windowFilling] { return fillDepth_ > 0 || (windowFilling && windowFilling()); };
}

void PropertyPage::loadNode(const PageLoad& node) {
    keys_.clear();
    FillGuard guard(*this);
    load(node);
}

bool PropertyPage::filling() const { return services_.pageFilling(); }

void PropertyPage::loadKeys(std::span<const KeyBinding> rows, const ini::IniFile& file, std::string_view section,
                            const TextCodec& codec) {
    // A load outside any guard ends with these rows.
    FillGuard guard(*this);
    keys_.load(rows, file, section, codec);
}

std::vector<std::pair<std::string, QWidget*>> PropertyPage::controlsOfKeys(std::string_view section) const {
    std::vector<std::pair<std::string, QWidget*>> out;
    for (const KeyBinder::LoadedControl& c : keys_.loadedControls())
        if (ini::equalsNoCase(c.section, section))
            if (auto* w = findChild<QWidget*>(QString::fromStdString(c.control))) out.emplace_back(c.key, w);
    return out;
}

}  // namespace kae::app
