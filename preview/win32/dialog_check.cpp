// Judging a translated dialog; see dialog_check.h.
#include "preview/win32/dialog_check.h"

#include "base/dialog_rule.h"
#include "base/key_rule.h"
#include "preview/fit.h"
#include "preview/preview_findings.h"
#include "preview/win32/placeholder_class.h"
#include "preview/win32/text_measure.h"
#include "preview/win32/wide_text.h"

namespace hshtab::preview {

namespace {

struct Control {
    HWND window;
    std::string label;
    std::string before;  // the text from the template: the key
};

BOOL CALLBACK collect(HWND window, LPARAM context) {
    auto& controls = *reinterpret_cast<std::vector<Control>*>(context);
    controls.push_back({window, controlLabel(GetDlgCtrlID(window), classNameOf(window)), windowTextA(window)});
    return TRUE;
}

bool shownByTranslation(HWND window) {
    return !base::keepsItsText(classNameOf(window));
}

// A text that is still the key it was: a key the table stores no text for.
bool stillAKey(const std::string& before, HWND window, const StringSet* set) {
    if (before.empty() || base::keyFault(before) || windowTextA(window) != before) return false;
    return getString(set, before.c_str()) == before.c_str();
}

bool visible(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

class Judge {
public:
    Judge(HWND dialog, const StringSet* set, const std::string& module, const std::string& where)
        : dialog_(dialog), set_(set), module_(module), where_(where) {}

    void judgeCaption(const std::string& before) {
        if (stillAKey(before, dialog_, set_)) report("caption", kKeyShown, keyText(before), nullptr);
    }

    void judge(const Control& control, const std::vector<Control>& all) {
        if (!visible(control.window) || isPlaceholder(control.window)) return;
        if (shownByTranslation(control.window) && stillAKey(control.before, control.window, set_))
            report(control.label, kKeyShown, keyText(control.before), control.window);
        const auto measure = measureText(control.window, dialog_);
        if (!measure) return;
        const std::string text = quotedText(toUtf8(windowTextW(control.window)));
        if (const auto missing = shortfall(*measure))
            report(control.label, kTextDoesNotFit, text + " " + *missing, control.window);
        for (const int index : spilledOnto(rectIn(control.window, dialog_), textExtent(*measure),
                                           neighboursOf(control, all)))
            report(control.label, kTextOverlaps, text + " runs into " + all[std::size_t(index)].label,
                   control.window);
    }

    CheckedDialog result() { return std::move(result_); }

private:
    std::string keyText(const std::string& key) const {
        return quotedText(key) + " is still a key: the table has no text for it";
    }

    std::vector<Neighbour> neighboursOf(const Control& control, const std::vector<Control>& all) const {
        std::vector<Neighbour> neighbours;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const HWND other = all[i].window;
            if (other == control.window || GetParent(other) != GetParent(control.window) || !visible(other)) continue;
            neighbours.push_back({int(i), rectIn(other, dialog_)});
        }
        return neighbours;
    }

    void report(const std::string& subject, std::string_view code, std::string text, HWND window) {
        auto finding = previewFinding(module_, where_, subject, code, base::Severity::warning, std::move(text));
        result_.pageLines.push_back(subject + ": " + base::describe(finding.severity) + ": " + finding.text);
        result_.findings.push_back(std::move(finding));
        if (!window) return;
        const Rect r = rectIn(window, dialog_);
        if (result_.outlines.empty() || !(result_.outlines.back() == r)) result_.outlines.push_back(r);
    }

    HWND dialog_;
    const StringSet* set_;
    const std::string& module_;
    const std::string& where_;
    CheckedDialog result_;
};

}  // namespace

CheckedDialog checkDialog(HWND dialog, const StringSet* set, const std::string& module,
                          const std::string& where) {
    std::vector<Control> controls;
    EnumChildWindows(dialog, collect, reinterpret_cast<LPARAM>(&controls));
    const std::string caption = windowTextA(dialog);
    translateDlgText(set, dialog);

    Judge judge(dialog, set, module, where);
    judge.judgeCaption(caption);
    for (const auto& control : controls) judge.judge(control, controls);
    return judge.result();
}

}  // namespace hshtab::preview
