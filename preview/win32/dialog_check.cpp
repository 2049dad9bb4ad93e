// Judging a translated dialog; see dialog_check.h.
#include "preview/win32/dialog_check.h"

#include <cstdio>

#include "format/key_rule.h"
#include "preview/fit.h"
#include "preview/preview_findings.h"
#include "preview/win32/glyph_check.h"
#include "preview/win32/non_client.h"
#include "preview/win32/placeholder_class.h"
#include "preview/win32/table_translation.h"
#include "preview/win32/text_measure.h"
#include "preview/win32/wide_text.h"

namespace hshtab::preview {

namespace {

// Translates a live dialog in place and turns what its windows then hold into findings.
// checkDialog() first collects the descendant windows with their template texts, since these serve
// as keys and translation replaces them, then translates, then has a Judge look at the caption and
// at each control. The Judge compares the template text, the current text and the tables, and
// passes what it finds to report(), which files it both in a flat list and under the control
// concerned. The windows must stay alive until the result is taken.
struct Control {
    HWND window;
    std::string label;
    std::string before;  // the text from the template, in UTF-8: the key
};

// EnumChildWindows also visits children of children, so controls nested in other controls are
// collected too. The label stays empty until checkDialog() fills it in.
BOOL CALLBACK collect(HWND window, LPARAM context) {
    auto& controls = *reinterpret_cast<std::vector<Control>*>(context);
    controls.push_back({window, {}, toUtf8(windowTextW(window))});
    return TRUE;
}

// The key a text of the template was translated from, or "" where the table has none for it.
std::string keyOf(const std::string& before, const StringSet* set) {
    if (before.empty() || format::keyFault(before)) return {};
    // The pointers are compared, not the texts: getString() hands back the very pointer it was
    // given when the table has no entry. A stored text that happens to equal its key therefore
    // still counts as stored.
    return getString(set, before.c_str()) != before.c_str() ? before : std::string();
}

// Whether a user could see the control at all: it and the windows holding it are visible,
// it has an area, and some of it lies inside the dialog.
bool canBeSeen(HWND window, HWND dialog) {
    // The walk stops short of the dialog, so a dialog that is itself hidden does not make its
    // controls count as hidden, as IsWindowVisible would.
    for (HWND w = window; w && w != dialog; w = GetParent(w))
        if (!(GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE)) return false;
    const Rect r = rectIn(window, dialog);
    RECT client;
    GetClientRect(dialog, &client);
    return r.width() > 0 && r.height() > 0 && r.intersects({client.left, client.top, client.right, client.bottom});
}

std::string hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

class Judge {
public:
    Judge(HWND dialog, const TableToCheck& table, const TableTranslation& translation, const std::string& module,
          const std::string& where)
        : dialog_(dialog), table_(table), translation_(translation), module_(module), where_(where) {}

    // Caption findings are reported with a null window and so get no outline: the caption lies
    // outside the client area in which outlines are given. The caption is checked for keys, bytes
    // and glyphs, but not measured.
    void judgeCaption(const std::string& before) {
        if (!(GetWindowLongA(dialog_, GWL_STYLE) & WS_CAPTION)) return;
        if (stillAKey(before, dialog_)) {
            report(captionLabel(), kKeyShown, keyText(before), nullptr);
            return;
        }
        const auto label = captionLabel(keyOf(before, table_.set));
        judgeCodePage(label, before, dialog_, nullptr);
        // This font is made for the check and deleted after it, unlike a control's font from
        // WM_GETFONT, which is only borrowed and must not be deleted.
        HFONT font = createCaptionFont(GetWindowLongA(dialog_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        judgeGlyphs(label, dialog_, font, nullptr);
        DeleteObject(font);
    }

    void judge(const Control& control, const std::vector<Control>& all) {
        if (!canBeSeen(control.window, dialog_) || isPlaceholder(control.window) || !showsItsText(control.window))
            return;
        // A raw key is the one thing wrong with its control: it is not measured as well.
        if (stillAKey(control.before, control.window)) {
            report(control.label, kKeyShown, keyText(control.before), control.window);
            return;
        }
        judgeCodePage(control.label, control.before, control.window, control.window);
        judgeGlyphs(control.label, control.window, reinterpret_cast<HFONT>(SendMessageW(control.window, WM_GETFONT, 0, 0)),
                    control.window);
        // One text can yield both kinds of finding below: one for not fitting, and one more for
        // each neighbour it runs into.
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

    // Moves the findings out, so it is called once, after the last control is judged.
    CheckedDialog result() { return std::move(result_); }

private:
    // A text left as the template has it, where the table should have given one: a text
    // the base stores and this table lacks, or one of the key form that the base lacks too.
    bool stillAKey(const std::string& before, HWND window) const {
        // A text that differs from the template's was translated. An unchanged one is not yet
        // proof of a missing entry, since the table may store a text equal to its key; the next
        // line lets that pass.
        if (before.empty() || format::keyFault(before) || toUtf8(windowTextW(window)) != before) return false;
        if (getString(table_.set, before.c_str()) != before.c_str()) return false;
        // Without a base table only the form of the text decides.
        const bool baseStoresIt = table_.base && getString(table_.base, before.c_str()) != before.c_str();
        return baseStoresIt || hasKeyForm(before);
    }

    // `window` is the one whose text was translated, `outlined` the one to frame in the picture.
    // They differ for the caption, which is looked up under the dialog's window but has no
    // outline.
    void judgeCodePage(const std::string& subject, const std::string& key, HWND window, HWND outlined) {
        const auto& undefined = translation_.undefinedBytes();
        const auto found = undefined.find(window);
        if (found == undefined.end()) return;
        report(subject, kUndefinedByte,
               "the text of " + quotedText(key) + " holds byte " + hex(found->second) + ", which code page " +
                   std::to_string(translation_.codePage()) + " does not define",
               outlined);
    }

    void judgeGlyphs(const std::string& subject, HWND window, HFONT font, HWND outlined) {
        const std::wstring text = windowTextW(window);
        const auto missing = firstMissingGlyph(font, text);
        if (!missing) return;
        report(subject, kNoGlyph,
               quotedText(toUtf8(text)) + " holds \"" + toUtf8(missing->character) + "\" (" +
                   codePointName(missing->codePoint) + "), which its font (" + toUtf8(missing->face) +
                   ") cannot draw",
               outlined);
    }

    std::string keyText(const std::string& key) const {
        return quotedText(key) + " is still a key: the table has no text for it";
    }

    // Only visible siblings count, since a parent or child always shares area with the control.
    // Placeholders and controls that show no text are kept, because a text can run into them too.
    // Each neighbour carries its index in `all`, by which judge() finds its label again.
    std::vector<Neighbour> neighboursOf(const Control& control, const std::vector<Control>& all) const {
        std::vector<Neighbour> neighbours;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const HWND other = all[i].window;
            if (other == control.window || GetParent(other) != GetParent(control.window) ||
                !canBeSeen(other, dialog_))
                continue;
            neighbours.push_back({int(i), rectIn(other, dialog_)});
        }
        return neighbours;
    }

    // Finds the entry by its label, or appends one, which keeps the entries in the order of their
    // first finding. The outline is set only on creation. The reference holds until the next entry
    // is appended, so report() uses it at once.
    MarkedControl& markOf(const std::string& subject, HWND window) {
        for (auto& control : result_.controls)
            if (control.subject == subject) return control;
        MarkedControl control{subject, {}, {}};
        if (window) control.outline = rectIn(window, dialog_);
        return result_.controls.emplace_back(std::move(control));
    }

    void report(const std::string& subject, base::FindingCode code, std::string text, HWND window) {
        auto finding = previewFinding(module_, where_, subject, code, base::Severity::warning, std::move(text));
        // The mark copies the finding's text here, before the next line moves the finding away.
        markOf(subject, window).findings.push_back({code, std::string(base::describe(finding.severity)) + ": " + finding.text});
        result_.findings.push_back(std::move(finding));
    }

    HWND dialog_;
    const TableToCheck& table_;
    const TableTranslation& translation_;
    const std::string& module_;
    const std::string& where_;
    CheckedDialog result_;
};

}  // namespace

CheckedDialog checkDialog(HWND dialog, const TableToCheck& table, const ResourceNames& names,
                          const std::string& module, const std::string& where) {
    std::vector<Control> controls;
    EnumChildWindows(dialog, collect, reinterpret_cast<LPARAM>(&controls));
    // All labels are made before any control is judged, because an overlap finding also names the
    // neighbour, which may come later in the list.
    for (auto& control : controls)
        control.label = controlLabel(GetDlgCtrlID(control.window), classNameOf(control.window), names,
                                     keyOf(control.before, table.set));
    const std::string caption = toUtf8(windowTextW(dialog));
    TableTranslation translation(table.set, table.codePage);
    translation.translate(dialog);

    Judge judge(dialog, table, translation, module, where);
    judge.judgeCaption(caption);
    for (const auto& control : controls) judge.judge(control, controls);
    return judge.result();
}

}  // namespace hshtab::preview
