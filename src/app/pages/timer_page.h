#pragma once
// The Timer page: a timer of timers.ini, which runs a command at an interval.

#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"

class QLineEdit;

namespace kae::app {

class TimerPage : public PropertyPage {
    Q_OBJECT
public:
    explicit TimerPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

    // The spin buttons of the interval step within these seconds; typed values are not limited.
    static constexpr int kShortest = 1, kLongest = 28800;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable();
    void step(int by);
    std::string timersFile() const;

    QLineEdit* interval_ = nullptr;  // e_interval
};

}  // namespace kae::app
