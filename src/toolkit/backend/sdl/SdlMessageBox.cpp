#include "SdlMessageBox.h"

#include "MessageBoxFlags.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <optional>

namespace {
// Texts arrive with Windows line ends, in either order ("\n\r" in one of the
// program's messages); SDL breaks lines at '\n' only and would show the '\r'.
std::string PlainLineBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r' || c == '\n') {
            out += '\n';
            const char next = i + 1 < s.size() ? s[i + 1] : '\0';
            if ((next == '\r' || next == '\n') && next != c) ++i;
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

MessageBoxLayout LayOutMessageBox(const std::string& text, unsigned flags) {
    MessageBoxLayout l;
    l.text = PlainLineBreaks(text);
    // The icon is a field of its own: 0x30 (the warning sign) is not error plus question.
    switch (flags & 0xF0u) {
    case MB_ICONERROR:
        l.sdlFlags = SDL_MESSAGEBOX_ERROR;
        break;
    case 0x30u:
        l.sdlFlags = SDL_MESSAGEBOX_WARNING;
        break;
    case MB_ICONQUESTION:
    case MB_ICONINFORMATION:
        l.sdlFlags = SDL_MESSAGEBOX_INFORMATION;
        break;
    default:
        break;
    }
    l.sdlFlags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    if ((flags & 0x0Fu) == MB_YESNO) {
        l.buttons = {{IDYES, SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, "Ano"},
                     {IDNO, SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, "Ne"}};
        l.closedAnswer = IDNO;
    } else {
        l.buttons = {
            {IDOK,
             SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
             "OK"}};
        l.closedAnswer = IDOK;
    }
    return l;
}

namespace {

// The X11 message box takes its character set from the environment's locale
// while it is open; under a plain C or POSIX locale it would cut the text at the
// first Czech letter. For the box's lifetime the environment names a UTF-8 locale.
class Utf8LocaleForDialog {
public:
    Utf8LocaleForDialog() {
        locale_t env = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
        const bool utf8 = env && std::strcmp(nl_langinfo_l(CODESET, env), "UTF-8") == 0;
        if (env) freelocale(env);
        if (utf8) return;
        if (const char* old = std::getenv("LC_ALL")) saved_ = std::string(old);
        changed_ = true;
        setenv("LC_ALL", "C.UTF-8", 1);
    }
    ~Utf8LocaleForDialog() {
        if (!changed_) return;
        if (saved_) {
            setenv("LC_ALL", saved_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }
    Utf8LocaleForDialog(const Utf8LocaleForDialog&) = delete;
    Utf8LocaleForDialog& operator=(const Utf8LocaleForDialog&) = delete;

private:
    bool changed_ = false;
    std::optional<std::string> saved_;
};

}  // namespace

int ShowSdlMessageBox(SDL_Window* parent, const std::string& caption, const std::string& text,
                      unsigned flags) {
    const Utf8LocaleForDialog utf8Locale;
    const MessageBoxLayout l = LayOutMessageBox(text, flags);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const auto& b : l.buttons)
        buttons.push_back({b.sdlFlags, b.answer, b.label.c_str()});
    SDL_MessageBoxData data{};
    data.flags = l.sdlFlags;
    data.window = parent;
    data.title = caption.c_str();
    data.message = l.text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();

    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        // A parent the dialog cannot attach to is no reason to lose the message.
        data.window = nullptr;
        if (!parent || SDL_ShowMessageBox(&data, &chosen) != 0) {
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), l.text.c_str());
            return l.closedAnswer;
        }
    }
    for (const auto& b : l.buttons)
        if (b.answer == chosen) return chosen;
    return l.closedAnswer;
}
