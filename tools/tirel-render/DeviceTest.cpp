// tools/tirel-render/DeviceTest.cpp
// Parsing and running the device-test commands.
#include "tools/tirel-render/DeviceTest.h"

#include "layout/devices/OffscreenDeviceView.h"
#include "layout/devices/FontAttributes.h"
#include "layout/devices/OutputDevice.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// What follows a command name: N numbers (n), colours (c), h|v (o), start|end (s), 0|1 (b),
// the rest of the line (t).
struct CommandForm {
    const char* name;
    // One letter for each argument, in order. A "t" takes everything left on the line, so it can
    // only stand last.
    const char* arguments;
};

// The letters fix the positions RunDeviceCommands reads from numbers: "border" yields eight
// entries, with the colour at 5, h|v at 6 and start|end at 7. Inserting a letter shifts those
// after it, and a name added here also needs a branch there, or it parses and then does nothing.
constexpr CommandForm kForms[] = {
    {"bg", "c"},          {"colour", "c"},    {"border", "nnnnncos"}, {"rule", "nnnnb"},        {"hline", "nnn"},
    {"frame", "nnnnnb"},  {"rect", "nnnn"},   {"ellipse", "nnnn"},    {"fill-ellipse", "nnnn"}, {"cross", "nnnn"},
    {"invert", "nnnn"},   {"focus", "nnnn"},  {"clear", "nnnn"},      {"text", "nnt"},          {"reset-font", ""},
    {"font-number", "n"}, {"family", "t"},    {"size", "n"},          {"weight", "n"},          {"bold", "b"},
    {"italic", "b"},      {"underline", "b"}, {"strike", "b"},        {"overline", "b"},        {"update", "nnnn"},
    {"print", "t"},
};

// Accepts a decimal number only if the whole word is used up and it fits an int; "12x" fails. The
// value is written on success alone.
bool ParseNumber(const std::string& word, long long* value)
{
    if (word.empty())
        return false;
    // strtoll sets errno on overflow but does not clear it, so an old error would otherwise fail a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(word.c_str(), &end, 10);
    if (errno || *end || v < INT_MIN || v > INT_MAX)
        return false;
    *value = v;
    return true;
}

// RRGGBB as packed 0x00BBGGRR, or -1.
bool ParseColour(const std::string& word, long long* value)
{
    // Taken before the hex check, which would turn it down for its length and its minus sign.
    if (word == "-1") {
        *value = -1;
        return true;
    }
    if (word.size() != 6 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    // Swaps red and blue and leaves green in place: "112233" becomes 0x332211. Six digits stay
    // within 0xFFFFFF, so the result also fits an int.
    const long rgb = std::strtol(word.c_str(), nullptr, 16);
    *value = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return true;
}

// The next word after `at` (blanks skipped); `at` moves past it.
std::string NextWord(const std::string& line, size_t* at)
{
    size_t start = line.find_first_not_of(" \t", *at);
    // At the end of the line the word is empty. No argument kind in ParseLine accepts an empty
    // word, which is how a missing argument is caught.
    if (start == std::string::npos) {
        *at = line.size();
        return std::string();
    }
    size_t end = line.find_first_of(" \t", start);
    if (end == std::string::npos)
        end = line.size();
    *at = end;
    return line.substr(start, end - start);
}

// Expects a fresh command, because numbers are appended to what is there. On failure the command
// may be partly filled, and the caller discards it.
bool ParseLine(const std::string& line, DeviceCommand* command)
{
    size_t at = 0;
    command->name = NextWord(line, &at);
    const CommandForm* form = nullptr;
    for (const CommandForm& f : kForms) {
        if (command->name == f.name)
            form = &f;
    }
    if (!form)
        return false;
    for (const char* a = form->arguments; *a; ++a) {
        if (*a == 't') {
            // Only the blanks in front are skipped; those inside and at the end stay. "text 10 20
            // a  b" gives the numbers 10 and 20 and a text that keeps both blanks between the
            // letters.
            const size_t start = line.find_first_not_of(" \t", at);
            command->text = start == std::string::npos ? std::string() : line.substr(start);
            if (command->text.empty())
                return false;
            // Marks the line as used up, or the check for surplus words after the loop would trip
            // over the text.
            at = line.size();
            continue;
        }
        const std::string word = NextWord(line, &at);
        long long value = 0;
        bool ok = false;
        switch (*a) {
        case 'n':
            ok = ParseNumber(word, &value);
            break;
        case 'c':
            ok = ParseColour(word, &value);
            break;
        case 'o':
            ok = word == "h" || word == "v";
            // Words with two choices are stored as 1 or 0: "h", "start" and "1" give 1, their
            // opposites 0. RunDeviceCommands then only tests for nonzero.
            value = word == "h";
            break;
        case 's':
            ok = word == "start" || word == "end";
            value = word == "start";
            break;
        case 'b':
            ok = word == "0" || word == "1";
            value = word == "1";
            break;
        }
        if (!ok)
            return false;
        command->numbers.push_back(value);
    }
    // Surplus words fail the line: "hline 1 2 3 4" is refused, as the form takes three numbers.
    if (!NextWord(line, &at).empty())
        return false;
    if (command->name == "print") {
        // The query is checked while parsing so that a wrong one is reported with its line number.
        // It also lets RunDeviceCommands treat whatever is not one of the four fixed words as
        // "width " followed by at least one character.
        const std::string& t = command->text;
        if (!(t == "metrics" || t == "weight" || t == "bold" || t == "family" ||
              (t.rfind("width ", 0) == 0 && t.size() > 6)))
            return false;
    }
    return true;
}

}  // namespace

bool ParseDeviceScript(const std::string& script, std::vector<DeviceCommand>* commands, std::string* error)
{
    size_t start = 0;
    int number = 0;
    // The bound includes the size itself, so an empty script makes one pass over an empty line and
    // succeeds with no commands.
    while (start <= script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos)
            end = script.size();
        std::string line = script.substr(start, end - start);
        // Counts blank and comment lines too, so the number in an error matches the line in the
        // script.
        ++number;
        start = end + 1;
        // A script with CR LF line ends would otherwise carry the CR into the last word or text of
        // each line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        // A "#" starts a comment only as the first character that is not blank; further along it
        // belongs to the arguments.
        if (first == std::string::npos || line[first] == '#') {
            if (end == script.size())
                break;
            continue;
        }
        DeviceCommand command;
        command.line = number;
        // Parsing stops at the first bad line. Commands parsed before it stay in the list, so the
        // caller has to go by the return value.
        if (!ParseLine(line, &command)) {
            *error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
        commands->push_back(std::move(command));
        // The last line need not end in a newline; when none was found, the script ends here.
        if (end == script.size())
            break;
    }
    return true;
}

// Takes only commands that passed ParseDeviceScript: the numbers are read by fixed position
// without a check of how many there are.
void RunDeviceCommands(OutputDevice& device, const std::vector<DeviceCommand>& commands, std::string* out)
{
    FontAttributes& font = *device.GetFontAttributes();
    for (const DeviceCommand& c : commands) {
        const std::vector<long long>& n = c.numbers;
        // The cast loses nothing, since ParseNumber keeps to the int range and colours are at most
        // 0xFFFFFF or -1.
        auto i = [&n](size_t k) { return static_cast<int>(n[k]); };
        const std::string& name = c.name;
        if (name == "bg") {
            device.SetBgColor(i(0));
        } else if (name == "colour") {
            device.SetColorValue(i(0));
        } else if (name == "border") {
            // With "border 0 0 10 0 2 FF0000 h start" the colour at 5 is 255, red being the low
            // byte, and both flags are true.
            device.DrawBorderLine(i(0), i(1), i(2), i(3), i(4), i(5), n[6] != 0, n[7] != 0);
        } else if (name == "rule") {
            device.DrawHorizontalRule(i(0), i(1), i(2), i(3), n[4] != 0);
        } else if (name == "hline") {
            device.DrawHorizontalLine(i(0), i(1), i(2));
        } else if (name == "frame") {
            device.Draw3DFrame(i(0), i(1), i(2), i(3), i(4), n[5] != 0);
        } else if (name == "rect") {
            device.DrawRectangle(i(0), i(1), i(2), i(3));
        } else if (name == "ellipse") {
            device.DrawEllipse(i(0), i(1), i(2), i(3));
        } else if (name == "fill-ellipse") {
            device.FillEllipse(i(0), i(1), i(2), i(3));
        } else if (name == "cross") {
            device.DrawCross(i(0), i(1), i(2), i(3));
        } else if (name == "invert") {
            device.InvertRect(i(0), i(1), i(2), i(3));
        } else if (name == "focus") {
            device.DrawRect(i(0), i(1), i(2), i(3));
        } else if (name == "clear") {
            device.ClearRect(i(0), i(1), i(2), i(3));
        } else if (name == "text") {
            // Passes the length in bytes, blanks at the end of the line included.
            device.DrawString(i(0), i(1), c.text.data(), static_cast<int>(c.text.size()));
        } else if (name == "reset-font") {
            device.ResetFont();
        } else if (name == "font-number") {
            device.SetFontNumber(i(0));
        } else if (name == "family") {
            font.SetFamily(c.text.c_str());
        } else if (name == "size") {
            device.SetFontSize(i(0));
        } else if (name == "weight") {
            device.SetFontWeight(i(0));
        } else if (name == "bold") {
            n[0] ? device.SetBold() : device.SetNotBold();
        } else if (name == "italic") {
            n[0] ? device.SetItalic() : device.SetNotItalic();
        } else if (name == "underline") {
            font.SetUnderline(n[0] != 0);
        } else if (name == "strike") {
            n[0] ? device.SetStrikeOut() : device.SetNotStrikeOut();
        } else if (name == "overline") {
            font.SetOverline(n[0] != 0);
        } else if (name == "update") {
            auto* view = dynamic_cast<OffscreenDeviceView*>(device.GetView());
            // The count is taken before the call so that a new update can be told from an earlier
            // one; lastUpdate() alone could still hold the rectangle of a previous command.
            const int before = view ? view->updateCount() : 0;
            device.Update(i(0), i(1), i(2), i(3));
            // The rectangle printed is the one the view recorded, not the one asked for. A device
            // whose view is of another class gives a null pointer here and prints "update none".
            if (view && view->updateCount() != before) {
                const QRect r = view->lastUpdate();
                *out += "update " + std::to_string(r.x()) + ' ' + std::to_string(r.y()) + ' ' +
                    std::to_string(r.width()) + ' ' + std::to_string(r.height()) + '\n';
            } else {
                *out += "update none\n";
            }
        } else if (name == "print") {
            const std::string& t = c.text;
            if (t == "metrics") {
                const int ascent = device.GetFontAscent();
                const int descent = device.GetFontDescent();
                *out += "metrics " + std::to_string(ascent) + ' ' + std::to_string(descent) + ' ' +
                    std::to_string(device.GetLineHeight()) + '\n';
            } else if (t == "weight") {
                *out += "weight " + std::to_string(font.GetWeight()) + '\n';
            } else if (t == "bold") {
                *out += std::string("bold ") + (device.IsBold() ? "1" : "0") + '\n';
            } else if (t == "family") {
                *out += std::string("family ") + font.GetFamily() + '\n';
            } else {
                // Cuts off the six characters of "width ", so "print width abc" measures "abc".
                // ParseLine has made sure that something follows them.
                const std::string text = t.substr(6);
                *out += "width " + std::to_string(device.GetTextWidthRaw(text.data(), static_cast<int>(text.size()))) +
                    '\n';
            }
        }
    }
}
