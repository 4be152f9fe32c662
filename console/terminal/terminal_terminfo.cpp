// terminfo, and only here: term.h defines every capability's long name as
// a macro (cursor_visible, clear_screen, bell ...), which would collide with
// the console's own names in any other file.
#include "console/terminal/terminal_internal.h"

#include <curses.h>
#include <term.h>

namespace terminal {

namespace {

// terminfo padding ($<5>, $<100/>) is for hardware terminals; today's
// terminals need none and tputs would only add delays or NULs.
std::string without_padding(const char* s) {
    std::string out;
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = p + 2;
            while (*close && *close != '>') ++close;
            if (*close == '>') {
                p = close;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

std::string cap(const char* name) { return without_padding(tigetstr(const_cast<char*>(name))); }

bool flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

}  // namespace

Caps load_caps() {
    int err = 0;
    if (setupterm(nullptr, output_fd, &err) != OK || err != 1 || cap("cup").empty()) {
        // No usable entry for $TERM: nearly every terminal today speaks the
        // xterm dialect; assume only the eight basic colours.
        Caps c = xterm_caps();
        c.colors = 8;
        c.ss.clear();
        c.mouse = true;
        return c;
    }
    Caps c;
    c.cup = cap("cup");
    c.sgr0 = cap("sgr0");
    c.bold = cap("bold");
    c.blink = cap("blink");
    c.rev = cap("rev");
    c.smul = cap("smul");
    c.setaf = cap("setaf");
    c.setab = cap("setab");
    c.clear = cap("clear");
    c.el = cap("el");
    c.ed = cap("ed");
    c.ech = cap("ech");
    c.cuf = cap("cuf");
    c.cr = cap("cr");
    c.cub1 = cap("cub1");
    c.vpa = cap("vpa");
    c.civis = cap("civis");
    c.cnorm = cap("cnorm");
    c.ss = cap("Ss");
    c.smcup = cap("smcup");
    c.rmcup = cap("rmcup");
    c.csr = cap("csr");
    c.ind = cap("ind");
    c.ri = cap("ri");
    c.sc = cap("sc");
    c.rc = cap("rc");
    // The renderer counts on the restore bringing back the colours too.
    if (c.sc != "\x1b" "7" || c.rc != "\x1b" "8") c.sc.clear(), c.rc.clear();
    c.bel = cap("bel");
    if (c.bel.empty()) c.bel = "\a";
    int colors = tigetnum(const_cast<char*>("colors"));
    c.colors = (colors > 0 && !c.setaf.empty() && !c.setab.empty()) ? colors : 0;
    c.bce = flag("bce");
    c.auto_margin = flag("am");
    c.eat_newline = flag("xenl");
    c.mouse = !cap("kmous").empty();
    return c;
}

std::string tparam(const std::string& tmpl, int p1, int p2) {
    if (tmpl.empty()) return std::string();
    const char* s = tiparm(tmpl.c_str(), p1, p2);
    return s ? std::string(s) : std::string();
}

}  // namespace terminal
