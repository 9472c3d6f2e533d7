// Every Slovak text of the game and of its package, spelled with hunspell's
// Slovak dictionary: the screens the game can show, the terminal's own
// messages, the web page and its scripts, the Slovak manual page, the desktop
// entry and the AppStream metadata. Any word the dictionary lacks fails the
// test unless it stands on one of the lists of judged words beside it
// (tests/spelling/*.txt), one word a line with its reason after a '#'; a
// listed word no text uses any more fails it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "console/code_page.hpp"
#include "sim/game_helpers.hpp"
#include "sim/scratch_dir.hpp"
#include "sim/screen_rows.hpp"

namespace dormak {
namespace {

namespace fs = std::filesystem;

const fs::path source_dir = DORMAK_SOURCE_DIR;

// A text to spell and where it comes from (a scene, or a file).
struct Text {
    std::string where;
    std::string text;
};
using Texts = std::vector<Text>;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string source_relative(const fs::path& p) {
    return fs::relative(p, source_dir).generic_string();
}

bool has_non_ascii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// ---- The words of a text ----

// Letters of Slovak and its neighbours: ASCII and Latin-1/Latin Extended-A
// letters (× and ÷ are no letters).
bool letter(char32_t cp) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') ||
           (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7);
}

// Words of two letters or more. A run of letters, digits and underscores
// that holds a digit or an underscore is a name (UTF-8, LC_ALL, xfce4), not a
// word of any language, and is left out; a hyphen parts two words.
void add_words(std::map<std::string, std::string>& words, const Text& t) {
    std::string w;
    bool name = false;
    int letters = 0;
    auto flush = [&] {
        if (!name && letters > 1) words.emplace(w, t.where);
        w.clear();
        name = false;
        letters = 0;
    };
    for (std::size_t i = 0; i < t.text.size();) {
        const std::size_t start = i;
        const char32_t cp = decode_utf8(t.text, i);
        if (letter(cp)) {
            w.append(t.text, start, i - start);
            ++letters;
        } else if ((cp >= '0' && cp <= '9') || cp == '_') {
            w.append(t.text, start, i - start);
            name = true;
        } else {
            flush();
        }
    }
    flush();
}

// ---- The texts of each kind of source ----

// Every screen the game can show: the shell's (title, foreword, help, the
// three wrong-key screens) and every scene routine's, the one that reads the
// cat's fate with each value.
Texts screen_texts() {
    Texts out;
    auto add_run = [&](const sim::Played& p, const std::string& where) {
        for (const auto& st : p.m->stops())
            out.push_back({st.scene.empty() ? where : st.scene, screen_text(st.screen)});
        out.push_back({where, screen_text(p.screen())});
    };
    add_run(sim::play("a"), "title and foreword");
    {
        sim::SimMachine m("a");
        Game g(m);
        help_screen(g);
        out.push_back({"help_screen", screen_text(m.stops().at(0).screen)});
    }
    add_run(sim::play("Bxy1z1w"), "wrong_key");
    for (const auto& s : all_scenes())
        for (int cat = 1; cat <= 3; ++cat)
            add_run(sim::play_scene(s.routine, {.cat_status = cat}), s.name);
    return out;
}

// A printf format's conversions (%d, %-5s) become spaces: "%dx%d" is no word.
std::string without_conversions(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        while (i + 1 < s.size() &&
               std::string_view("-+ #0123456789.*lhzjt").find(s[i + 1]) != std::string_view::npos)
            ++i;
        ++i;
        out += ' ';
    }
    return out;
}

// Passes the // or /* */ comment that starts at i, if one does (i is npos
// where it runs to the end).
bool skip_comment(const std::string& src, std::size_t& i) {
    if (src.compare(i, 2, "//") == 0) {
        i = src.find('\n', i);
        return true;
    }
    if (src.compare(i, 2, "/*") == 0) {
        i = src.find("*/", i);
        if (i != std::string::npos) i += 2;
        return true;
    }
    return false;
}

// The string literals of C++ source, adjacent ones as one.
Texts cxx_all_literals(const std::string& src, const std::string& where) {
    Texts out;
    std::string current;
    bool open = false;  // a literal seen, and only space or comments since
    auto close = [&] {
        if (open) out.push_back({where, current});
        current.clear();
        open = false;
    };
    for (std::size_t i = 0; i < src.size();) {
        const char c = src[i];
        if (skip_comment(src, i)) continue;  // npos, at the end, ends the loop
        if (c == '"' || c == '\'') {
            std::string lit;
            for (++i; i < src.size() && src[i] != c; ++i) {
                if (src[i] == '\\' && i + 1 < src.size()) {
                    ++i;
                    lit += ' ';  // an escape parts words, as a space does
                } else {
                    lit += src[i];
                }
            }
            ++i;
            if (c == '"') {
                current += without_conversions(lit);
                open = true;
            } else {
                close();
            }
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            // A name or a number (200'000 among them); L, u8, u and U just
            // before a quote are a literal's prefix.
            const std::size_t from = i;
            while (i < src.size() &&
                   (std::isalnum(static_cast<unsigned char>(src[i])) || src[i] == '_' ||
                    (src[i] == '\'' && std::isdigit(static_cast<unsigned char>(c)))))
                ++i;
            const std::string word = src.substr(from, i - from);
            const bool prefix = word == "L" || word == "u8" || word == "u" || word == "U";
            if (!(prefix && i < src.size() && (src[i] == '"' || src[i] == '\''))) close();
        } else {
            close();
            ++i;
        }
    }
    close();
    return out;
}

// The ones that hold a letter beyond ASCII: the Slovak ones (the messages
// in English are ASCII).
Texts cxx_literals(const std::string& src, const std::string& where) {
    Texts out;
    for (Text& t : cxx_all_literals(src, where))
        if (has_non_ascii(t.text)) out.push_back(std::move(t));
    return out;
}

// Slovak text as a terminal without UTF-8 gets it: the letters without their
// accents, × as x.
std::string ascii_form(const std::string& s) {
    static const std::string_view from[] = {
        "á", "ä", "č", "ď", "é", "í", "ĺ", "ľ", "ň", "ó", "ô", "ŕ", "š", "ť", "ú", "ý", "ž", "Á",
        "Ä", "Č", "Ď", "É", "Í", "Ĺ", "Ľ", "Ň", "Ó", "Ô", "Ŕ", "Š", "Ť", "Ú", "Ý", "Ž", "×"};
    static const char to[] = "aacdeillnoorstuyzAACDEILLNOORSTUYZx";
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool done = false;
        for (std::size_t k = 0; k < std::size(from) && !done; ++k)
            if (s.compare(i, from[k].size(), from[k]) == 0) {
                out += to[k];
                i += from[k].size();
                done = true;
            }
        if (!done) out += s[i++];
    }
    return out;
}

std::size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The string literals of the page's scripts (and of its JSON manifest) that
// hold a letter beyond ASCII; comments and regular expressions are passed by.
Texts js_literals(const std::string& src, const std::string& where) {
    Texts out;
    char last = '(';  // the last character outside a literal or a comment
    for (std::size_t i = 0; i < src.size();) {
        const char c = src[i];
        if (skip_comment(src, i)) continue;  // npos, at the end, ends the loop
        if (c == '"' || c == '\'' || c == '`' ||
            (c == '/' && std::string_view("(=,:!&|?;{}[\n").find(last) != std::string::npos)) {
            std::string lit;
            bool in_class = false;  // [...] of a regular expression
            for (++i; i < src.size() && (src[i] != c || in_class); ++i) {
                if (src[i] == '\\' && i + 1 < src.size()) {
                    ++i;
                    lit += ' ';
                } else {
                    if (c == '/' && src[i] == '[') in_class = true;
                    if (c == '/' && src[i] == ']') in_class = false;
                    lit += src[i];
                }
            }
            ++i;
            if (c != '/' && has_non_ascii(lit)) out.push_back({where, lit});
            last = 'x';
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) last = c;
            ++i;
        }
    }
    return out;
}

std::string decode_entities(std::string s) {
    static const std::pair<std::string_view, std::string_view> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}};
    for (const auto& [from, to] : entities)
        for (std::size_t at; (at = s.find(from)) != std::string::npos;)
            s.replace(at, from.size(), to);
    return s;
}

// The value of an attribute in a tag's text, or "" where it has none.
std::string attribute(const std::string& tag, const std::string& name) {
    for (std::size_t at = 0; (at = tag.find(name + "=\"", at)) != std::string::npos; ++at) {
        if (at > 0 && !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        const std::size_t from = at + name.size() + 2;
        return tag.substr(from, tag.find('"', from) - from);
    }
    return "";
}

// What a reader of the page meets: the text between its tags (not inside a
// script or a style), the names and descriptions its attributes give, and
// the page's description.
Texts html_texts(const std::string& src, const std::string& where) {
    Texts out;
    std::string text;
    for (std::size_t i = 0; i < src.size();) {
        if (src.compare(i, 4, "<!--") == 0) {
            i = src.find("-->", i);
            i = i == std::string::npos ? src.size() : i + 3;
            continue;
        }
        if (src[i] != '<') {
            text += src[i++];
            continue;
        }
        const std::size_t end = src.find('>', i);
        const std::string tag = src.substr(i, end - i + 1);
        i = end == std::string::npos ? src.size() : end + 1;
        text += ' ';
        for (const char* a : {"aria-label", "aria-roledescription", "title", "alt", "placeholder"})
            out.push_back({where, decode_entities(attribute(tag, a))});
        if (attribute(tag, "name") == "description")
            out.push_back({where, decode_entities(attribute(tag, "content"))});
        for (const char* skipped : {"<script", "<style"}) {
            if (tag.compare(0, std::strlen(skipped), skipped) == 0) {
                const std::string closing = std::string("</") + (skipped + 1);
                i = std::min(src.size(), src.find(closing, i));
            }
        }
    }
    out.push_back({where, decode_entities(text)});
    return out;
}

// The text of a manual page as man shows it: requests' arguments and the
// text lines, without comments, requests' names, font changes and escapes.
Texts roff_text(const std::string& src, const std::string& where) {
    Texts out;
    std::istringstream lines(src);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.rfind(".\\\"", 0) == 0 || line.rfind("'\\\"", 0) == 0) continue;
        std::string text = line;
        if (!line.empty() && line[0] == '.') {
            const std::size_t space = line.find(' ');
            const std::string request =
                line.substr(1, space == std::string::npos ? space : space - 1);
            text = space == std::string::npos ? "" : line.substr(space + 1);
            // .BR, .RB, .IR...: the arguments in turn in two fonts, run together.
            const bool alternating =
                request.size() == 2 &&
                std::string_view("BIR").find(request[0]) != std::string_view::npos &&
                std::string_view("BIR").find(request[1]) != std::string_view::npos;
            std::string joined;
            bool quoted = false;
            for (const char c : text) {
                if (c == '"')
                    quoted = !quoted;
                else if (c == ' ' && !quoted && alternating)
                    continue;
                else
                    joined += c;
            }
            text = joined;
        }
        std::string plain;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\\' || i + 1 == text.size()) {
                plain += text[i];
                continue;
            }
            const char e = text[++i];
            if (e == 'f') {
                ++i;  // \fB, \fI, \fR, \fP
            } else if (e == '(') {
                i += 2;  // \(mu, \(bu, \(lq: no letters
                plain += ' ';
            } else if (e == '-') {
                plain += '-';
            } else if (e != '&') {
                plain += ' ';  // \~, "\ ", \e
            }
        }
        out.push_back({where + ":" + std::to_string(number), plain});
    }
    return out;
}

// The desktop entry's Slovak values (the keys of the [sk] locale).
Texts desktop_texts(const std::string& src, const std::string& where) {
    Texts out;
    std::istringstream lines(src);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t eq = line.find("[sk]=");
        if (eq != std::string::npos) out.push_back({where, line.substr(eq + 5)});
    }
    return out;
}

// The AppStream metadata's Slovak elements (xml:lang="sk"), without their
// inner tags.
Texts metainfo_texts(const std::string& src, const std::string& where) {
    Texts out;
    const std::string mark = "xml:lang=\"sk\"";
    for (std::size_t at = 0; (at = src.find(mark, at)) != std::string::npos; at += mark.size()) {
        const std::size_t open = src.rfind('<', at);
        const std::size_t name_end = src.find_first_of(" >", open);
        const std::string closing = "</" + src.substr(open + 1, name_end - open - 1) + ">";
        const std::size_t from = src.find('>', at) + 1;
        const std::size_t to = src.find(closing, from);
        std::string text;
        bool in_tag = false;
        for (const char c : src.substr(from, to - from)) {
            if (c == '<') in_tag = true;
            if (!in_tag) text += c;
            if (c == '>') in_tag = false;
        }
        out.push_back({where, decode_entities(text)});
    }
    return out;
}

// ---- The sources ----

using Reader = Texts (*)(const std::string&, const std::string&);

// Each Slovak source file with the way its text is read. The terminal's and
// the plain lines' messages are the Slovak literals of the machines' code;
// the story's and the shell's are read off the screens.
std::vector<std::pair<fs::path, Reader>> source_files() {
    std::vector<std::pair<fs::path, Reader>> files;
    for (const char* dir : {"src/terminal", "src/plain", "src/posix", "src/speaker", "src/web"}) {
        if (!fs::is_directory(source_dir / dir)) continue;
        for (const auto& f : fs::directory_iterator(source_dir / dir))
            if (f.path().extension() == ".cpp" || f.path().extension() == ".hpp")
                files.emplace_back(f.path(), cxx_literals);
    }
    for (const char* f : {"src/main.cpp", "src/web_main.cpp"})
        files.emplace_back(source_dir / f, cxx_literals);
    files.emplace_back(source_dir / "web/index.html", html_texts);
    for (const auto& f : fs::directory_iterator(source_dir / "web"))
        if (f.path().extension() == ".js" || f.path().extension() == ".webmanifest")
            files.emplace_back(f.path(), js_literals);
    files.emplace_back(source_dir / "packaging/dormak.sk.6.in", roff_text);
    files.emplace_back(source_dir / "packaging/dormak.desktop.in", desktop_texts);
    files.emplace_back(source_dir / "packaging/dormak.metainfo.xml.in", metainfo_texts);
    return files;
}

// Every text: the screens, then every source file's, with `change` applied
// to a file's contents first (a typo planted by a test).
Texts every_text(const Texts& screens,
                 const std::function<std::string(const fs::path&, std::string)>& change = {}) {
    Texts all = screens;
    for (const auto& [path, read] : source_files()) {
        std::string src = read_file(path);
        if (change) src = change(path, std::move(src));
        for (Text& t : read(src, source_relative(path))) all.push_back(std::move(t));
    }
    return all;
}

// ---- Spelling ----

// The judged words: word -> the list and line that judges it. A line without
// a reason is reported.
std::map<std::string, std::string> judged_words(std::vector<std::string>& unreasoned) {
    std::map<std::string, std::string> judged;
    for (const auto& f : fs::directory_iterator(source_dir / "tests" / "spelling")) {
        std::ifstream in(f.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string word = line.substr(0, line.find_first_of(" \t#"));
            if (word.empty()) continue;
            const std::size_t hash = line.find('#');
            const std::string where = source_relative(f.path()) + ":" + std::to_string(n);
            if (hash == std::string::npos ||
                line.find_first_not_of(" \t", hash + 1) == std::string::npos)
                unreasoned.push_back(where + ": " + word);
            judged.emplace(word, where);
        }
    }
    return judged;
}

// What hunspell's Slovak dictionary makes of the texts' words.
struct Spelled {
    std::size_t words = 0;                       // how many distinct words were spelled
    std::map<std::string, std::string> unknown;  // word -> where it was first seen
};

Spelled spell(const Texts& texts) {
    std::map<std::string, std::string> words;
    for (const Text& t : texts) add_words(words, t);
    const sim::ScratchDir scratch("spelling");
    const fs::path list = scratch / "words.txt";
    {
        std::ofstream out(list);
        for (const auto& [w, where] : words) out << w << '\n';
    }
    // A fixed command on a file this test wrote itself.
    const std::string cmd = "hunspell -i utf-8 -d sk_SK -l < '" + list.string() + "' 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << "cannot run hunspell (scripts/install-deps installs it)";
    if (pipe == nullptr) return {};
    std::string out;
    char buf[4096];
    while (const std::size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << "hunspell failed (is hunspell-sk installed?): " << out;
    Spelled result{words.size(), {}};
    std::istringstream lines(out);
    for (std::string w; std::getline(lines, w);) {
        const auto it = words.find(w);
        if (!w.empty())
            result.unknown.emplace(w, it == words.end() ? std::string("?") : it->second);
    }
    return result;
}

// The unknown words that no list judges.
std::map<std::string, std::string> misspelt(const Texts& texts) {
    std::vector<std::string> unreasoned;
    const auto judged = judged_words(unreasoned);
    std::map<std::string, std::string> out;
    for (const auto& [w, where] : spell(texts).unknown)
        if (!judged.count(w)) out.emplace(w, where);
    return out;
}

const Texts& screens() {
    static const Texts texts = screen_texts();
    return texts;
}

TEST(Spelling, EverySlovakTextIsSlovakOrJudged) {
    const Spelled spelled = spell(every_text(screens()));
    ASSERT_GT(spelled.words, 1000u) << "too few words read: a source was not found";
    std::vector<std::string> unreasoned;
    const auto judged = judged_words(unreasoned);
    for (const auto& line : unreasoned)
        ADD_FAILURE() << "a judged word without its reason: " << line;
    for (const auto& [w, where] : spelled.unknown)
        if (!judged.count(w)) ADD_FAILURE() << "not Slovak: \"" << w << "\" in " << where;
    // A list keeps only words some text still uses (and hunspell lacks).
    for (const auto& [w, where] : judged)
        if (!spelled.unknown.count(w))
            ADD_FAILURE() << "judged, but no text has it unknown: \"" << w << "\" (" << where
                          << ")";
}

// One typo in any Slovak source fails the check: no rate of errors is let
// through. Each case plants one misspelt word in one kind of source: the
// screens, or the first file under a folder that has the word.
TEST(Spelling, OnePlantedTypoFailsIt) {
    struct Case {
        const char* source;  // "screens", or where the file is
        const char* word;
        const char* typo;
    };
    const Case cases[] = {
        {"screens", "nevzal", "navzal"},                                 // the story
        {"src/", "potrebuje", "potrebuej"},                              // the terminal's notice
        {"web/index.html", "obrazovky", "obrazofky"},                    // the page
        {"packaging/dormak.sk.6.in", "terminál", "termiál"},             // the manual
        {"packaging/dormak.metainfo.xml.in", "minulosti", "minulosťi"},  // the metadata
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + ": " + c.typo);
        const std::string source = c.source;
        bool planted = false;
        auto plant = [&](std::string& s) {
            const std::size_t at = s.find(c.word);
            if (at == std::string::npos || planted) return;
            s.replace(at, std::strlen(c.word), c.typo);
            planted = true;
        };
        Texts screens_now = screens();
        if (source == "screens")
            for (Text& t : screens_now) plant(t.text);
        const Texts texts = every_text(screens_now, [&](const fs::path& p, std::string s) {
            if (source_relative(p).rfind(source, 0) == 0) plant(s);
            return s;
        });
        ASSERT_TRUE(planted) << "the word to misspell is not in the source any more";
        const auto found = misspelt(texts);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.begin()->first.rfind(c.typo, 0), 0u) << found.begin()->first;
    }
}

// Where the code keeps an ASCII form of a Slovak message beside it (for a
// locale without UTF-8), that form is the message without its accents: an
// ASCII literal of the same file a letter or three away from it is a typo
// the dictionary cannot see.
TEST(Spelling, AsciiFormsOfTheMessagesMatchThem) {
    std::size_t forms = 0;
    for (const auto& [path, read] : source_files()) {
        if (read != cxx_literals) continue;
        const Texts literals = cxx_all_literals(read_file(path), source_relative(path));
        for (const Text& slovak : literals) {
            if (!has_non_ascii(slovak.text)) continue;
            const std::string ascii = ascii_form(slovak.text);
            for (const Text& other : literals) {
                if (has_non_ascii(other.text) || other.text.size() < 8) continue;
                const std::size_t d = edit_distance(ascii, other.text);
                if (d == 0) ++forms;
                if (d > 0 && d <= 3)
                    ADD_FAILURE() << other.where << ": \"" << other.text
                                  << "\" is not the ASCII form of \"" << slovak.text << "\"";
            }
        }
    }
    RecordProperty("ascii_forms", static_cast<int>(forms));
}

}  // namespace
}  // namespace dormak
