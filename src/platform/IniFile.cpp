/*
 * Holds the settings file as its list of lines, read once, and looks up and edits typed values in
 * it. The constructor creates the file when missing and parses it, keeping any read errno in
 * ReadError. Every read, write and Flush passes through ReadableLines, which raises that error.
 * Reads find the last matching pair through Stored, which unescapes the value and classifies it as
 * another type, a number or a text. Writes escape the value and pass it to Put, which replaces or
 * inserts lines and records the first changed section. Flush joins all lines and writes the file
 * only when a section was recorded.
 */
#include "platform/IniFile.h"

#include "platform/Exception.h"
#include "platform/SafeFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string NumberTag = "dword:";
const std::string TextTag = "sz:";

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One to three bytes, so only codes below 0x10000 encode correctly; for example 0xE9 gives C3 A9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A section or key name: "%20" is a blank, "%U00e9" a character beyond Latin-1, "\" a "/".
std::string UnescapedName(const std::string& text) {
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            name += '/';
        } else if (c == '%' && i + 5 < text.size() && text[i + 1] == 'U') {
            uint32_t code = 0;
            bool ok = true;
            for (size_t k = i + 2; k < i + 6; ++k) {
                const int digit = HexValue(text[k]);
                ok = ok && digit >= 0;
                code = code * 16 + static_cast<uint32_t>(digit < 0 ? 0 : digit);
            }
            if (!ok) {
                name += c;
                continue;
            }
            AppendUtf8(name, code);
            i += 5;
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // "%20" is a blank. A byte from 0x80 to 0xFF is taken as a Latin-1 character and
            // becomes two UTF-8 bytes, so "%E9" gives C3 A9.
            AppendUtf8(name,
                       static_cast<uint32_t>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            name += c;
        }
    }
    return name;
}

// The inverse of UnescapedName for ASCII: "Wave Directory" becomes "Wave%20Directory" and "/"
// becomes "\". UTF-8 bytes pass through unchanged.
std::string EscapedName(const std::string& name) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/') {
            text += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.' || byte >= 0x80) {
            // Characters beyond ASCII stay UTF-8, which reads back the same.
            text += c;
        } else {
            text += '%';
            text += digits[byte / 16];
            text += digits[byte % 16];
        }
    }
    return text;
}

// The text of a value as written: surrounding blanks dropped, quotes removed, escapes such as
// \" \\ \n \x41 resolved. Commas and semicolons are part of the text.
std::string UnescapedValue(const std::string& raw) {
    std::string text;
    const std::string value = Trimmed(raw);
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"')
            continue; // quotes only keep blanks, commas and semicolons in the text
        if (c != '\\' || i + 1 >= value.size()) {
            text += c;
            continue;
        }
        const char e = value[++i];
        switch (e) {
        case 'a':
            text += '\a';
            break;
        case 'b':
            text += '\b';
            break;
        case 'f':
            text += '\f';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'v':
            text += '\v';
            break;
        case 'x': {
            uint32_t code = 0;
            // Hex digits are taken while the code is below 0x10000; "\x41" gives 'A'.
            while (i + 1 < value.size() && HexValue(value[i + 1]) >= 0 && code < 0x10000)
                code = code * 16 + static_cast<uint32_t>(HexValue(value[++i]));
            AppendUtf8(text, code);
            break;
        }
        default:
            // An octal escape reads digits while the code is below 0x1000; "\101" gives 'A'.
            if (e >= '0' && e <= '7') {
                uint32_t code = static_cast<uint32_t>(e - '0');
                while (i + 1 < value.size() && value[i + 1] >= '0' && value[i + 1] <= '7' &&
                       code < 0x1000)
                    code = code * 8 + static_cast<uint32_t>(value[++i] - '0');
                AppendUtf8(text, code);
            } else {
                text += e;
            }
        }
    }
    return text;
}

// Quotes are needed because ';', ',' and '=' or blanks at either end would not survive
// UnescapedValue's trimming. "/m, live" becomes "\"/m, live\"". A quote inside the text is
// escaped, since UnescapedValue drops bare quotes. Other control bytes become \xNN.
std::string EscapedValue(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string value;
    bool needsQuotes = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        switch (c) {
        case '\a':
            value += "\\a";
            break;
        case '\b':
            value += "\\b";
            break;
        case '\f':
            value += "\\f";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\r':
            value += "\\r";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\v':
            value += "\\v";
            break;
        case '"':
            value += "\\\"";
            break;
        case '\\':
            value += "\\\\";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                value += "\\x";
                value += digits[byte / 16];
                value += digits[byte % 16];
            } else {
                value += c;
            }
        }
    }
    if (needsQuotes || (!value.empty() && (value.front() == ' ' || value.back() == ' ')))
        value = '"' + value + '"';
    return value;
}

// Lines end at "\r\n", "\r" or "\n". Each IniLine keeps its text without the terminator, and its
// Section is the latest header, including on the header line itself. A header missing its ']'
// takes the rest of the line as its name. A pair splits at the first '='. A line starting with
// '=', ';' or '#' stays Other. The value stays raw until Stored unescapes it.
std::vector<IniLine> ParseLines(const std::string& data) {
    std::vector<IniLine> lines;
    std::string section;
    size_t pos = 0;
    while (pos < data.size()) {
        size_t end = data.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = data.size();
        IniLine line;
        line.Text = data.substr(pos, end - pos);
        pos = end;
        if (pos < data.size() && data[pos] == '\r')
            ++pos;
        if (pos < data.size() && data[pos] == '\n')
            ++pos;
        const std::string trimmed = Trimmed(line.Text);
        const size_t equals = trimmed.find('=');
        if (!trimmed.empty() && trimmed[0] == '[') {
            const size_t close = trimmed.find(']');
            section = UnescapedName(Trimmed(
                trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
            line.Kind = IniLine::SectionLine;
        } else if (!trimmed.empty() && trimmed[0] != ';' && trimmed[0] != '#' &&
                   equals != std::string::npos && equals > 0) {
            line.Kind = IniLine::Pair;
            line.Key = UnescapedName(Trimmed(trimmed.substr(0, equals)));
            line.Value = trimmed.substr(equals + 1);
        }
        line.Section = section;
        lines.push_back(std::move(line));
    }
    return lines;
}

// The lines of the file; none when it does not exist. Returns the system's error number when the
// file exists but cannot be read, 0 otherwise.
int ReadLines(const std::string& fileName, std::vector<IniLine>& lines) {
    // A missing file or a missing folder on the way reads as empty, with no error, so a first run
    // starts with no values.
    lines.clear();
    const UniqueFd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid())
        return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    std::string data;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }
    lines = ParseLines(data);
    return 0;
}

enum class ValueKind { Absent, Number, Text, Other };

struct StoredValue {
    ValueKind Kind = ValueKind::Absent;
    int32_t Number = 0;
    std::string Text;
};

// "dword:" followed by exactly eight hexadecimal digits.
bool ParseNumber(const std::string& text, int32_t& number) {
    // "dword:000001ce" gives 462. "dword:ffffffff" gives -1. Any other length or a non-hex digit
    // makes the text a text value.
    if (!text.starts_with(NumberTag) || text.size() != NumberTag.size() + 8)
        return false;
    uint32_t bits = 0;
    for (size_t i = NumberTag.size(); i < text.size(); ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0)
            return false;
        bits = bits * 16 + static_cast<uint32_t>(digit);
    }
    number = static_cast<int32_t>(bits); // a number is kept as its two's-complement bits
    return true;
}

// Values of other types, as earlier versions wrote them: "@ByteArray(...)" and the like.
bool IsOtherType(const std::string& text) {
    static const char* const prefixes[] = {"@ByteArray(", "@Variant(", "@DateTime(", "@Rect(",
                                           "@Size(",      "@Point(",   "@Invalid("};
    for (const char* prefix : prefixes)
        if (text.starts_with(prefix))
            return true;
    return false;
}

// The order of tests matters: other types first, then numbers, then text. The test runs on the
// unescaped text, so a quoted "dword:..." also counts as a number. Exactly one escape layer added
// by WriteString is stripped: "@@x" becomes "@x" and "sz:dword:1" becomes "dword:1".
StoredValue Stored(const std::vector<IniLine>& lines, const std::string& section,
                   const std::string& ident) {
    const IniLine* found = nullptr;
    for (const IniLine& line : lines)
        if (line.Kind == IniLine::Pair && line.Section == section && line.Key == ident)
            found = &line; // the last one counts, as a later line overrides an earlier one
    StoredValue stored;
    if (!found)
        return stored;
    std::string text = UnescapedValue(found->Value);
    if (IsOtherType(text)) {
        stored.Kind = ValueKind::Other;
    } else if (ParseNumber(text, stored.Number)) {
        stored.Kind = ValueKind::Number;
    } else {
        stored.Kind = ValueKind::Text;
        if (text.starts_with("@@"))
            text.erase(0, 1);
        else if (text.starts_with(TextTag))
            text.erase(0, TextTag.size());
        stored.Text = std::move(text);
    }
    return stored;
}

[[noreturn]] void RaiseInvalidType(const std::string& fileName, const std::string& ident) {
    ConvertError error("Invalid data type for '" + ident + "'");
    error.SetFile(fileName);
    throw error;
}

// A decimal 32-bit integer with an optional sign and nothing else.
bool ParseDecimal(const std::string& text, int32_t& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first == '-')
            return false;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last;
}

[[noreturn]] void RaiseWriteError(const std::string& fileName, const std::string& section,
                                  int errnoValue) {
    SettingsWriteError error("Failed to create key " + section);
    error.SetFile(fileName, SystemErrorText(errnoValue));
    throw error;
}

} // namespace

// Tried in this order: a non-empty XDG_CONFIG_HOME, a non-empty HOME, then the password entry of
// the current user.
std::string UserSettingsFileName() {
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string homeDir = home && *home ? home : "";
        if (homeDir.empty())
            if (const passwd* entry = ::getpwuid(::getuid()))
                homeDir = entry->pw_dir;
        config = homeDir + "/.config";
    }
    return config + "/Harrowgate/Brindle.ini";
}

SettingsIniFile::SettingsIniFile() : SettingsIniFile(UserSettingsFileName()) {}

// The open only creates the file when it is missing. O_APPEND without O_TRUNC leaves an existing
// file's contents alone. A read failure is kept in ReadError, not raised.
SettingsIniFile::SettingsIniFile(std::string fileName) : File(std::move(fileName)) {
    // The key is created when missing; a folder that cannot be made shows up at the first write.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(File).parent_path(), ec);
    const UniqueFd created(::open(File.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    ReadError = ReadLines(File, Lines);
}

SettingsIniFile::~SettingsIniFile() = default;

// Raising here, before any change, means a write never replaces lines that were never read.
const std::vector<IniLine>& SettingsIniFile::ReadableLines() const {
    if (ReadError != 0)
        RaiseFileOpenError(File, ReadError);
    return Lines;
}

std::string SettingsIniFile::ReadString(const std::string& section, const std::string& ident,
                                        const std::string& def) const {
    // A number value is not turned into text; it raises like any other type.
    const StoredValue stored = Stored(ReadableLines(), section, ident);
    switch (stored.Kind) {
    case ValueKind::Absent:
        return def;
    case ValueKind::Text:
        return stored.Text;
    default:
        RaiseInvalidType(File, ident);
    }
}

int32_t SettingsIniFile::ReadInteger(const std::string& section, const std::string& ident,
                                     int32_t def) const {
    const StoredValue stored = Stored(ReadableLines(), section, ident);
    switch (stored.Kind) {
    case ValueKind::Absent:
        return def;
    case ValueKind::Number:
        return stored.Number;
    case ValueKind::Text: {
        int32_t value = 0;
        // A hand-typed "5" gives 5; "5 s" gives def.
        return ParseDecimal(stored.Text, value) ? value : def;
    }
    default:
        RaiseInvalidType(File, ident);
    }
}

bool SettingsIniFile::ReadBool(const std::string& section, const std::string& ident,
                               bool def) const {
    // A flag is a byte: 256 is off, 257 is on.
    return (ReadInteger(section, ident, def ? 1 : 0) & 0xFF) != 0;
}

void SettingsIniFile::WriteString(const std::string& section, const std::string& ident,
                                  const std::string& value) {
    // The prefixes keep a text from being read back as a number or another type. "dword:x" is
    // stored as "sz:dword:x" and "@Rect" as "@@Rect", and Stored strips exactly that one prefix.
    std::string text = value;
    if (text.starts_with(NumberTag) || text.starts_with(TextTag))
        text.insert(0, TextTag);
    else if (text.starts_with('@'))
        text.insert(0, "@");
    Put(section, ident, EscapedValue(text));
}

void SettingsIniFile::WriteInteger(const std::string& section, const std::string& ident,
                                   int32_t value) {
    // A hand-typed text value stays text: "Gap%20Length=5" written with 7 becomes
    // "Gap%20Length=7". Otherwise 462 is written as "dword:000001ce" and -1 as "dword:ffffffff".
    if (Stored(ReadableLines(), section, ident).Kind == ValueKind::Text) {
        WriteString(section, ident, std::to_string(value));
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<uint32_t>(value));
    Put(section, ident, NumberTag + text);
}

void SettingsIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    WriteInteger(section, ident, value ? 1 : 0);
}

void SettingsIniFile::Put(const std::string& section, const std::string& ident,
                          const std::string& text) {
    // Called for its raise only. Every matching pair is updated, so the last one, which reads use,
    // agrees. An unchanged value marks nothing, so Flush leaves the file alone.
    ReadableLines();
    std::vector<IniLine>& lines = Lines;
    const std::string pair = EscapedName(ident) + "=" + text;
    bool replaced = false;
    for (IniLine& line : lines)
        if (line.Kind == IniLine::Pair && line.Section == section && line.Key == ident) {
            if (line.Value != text) {
                line.Text = pair;
                line.Value = text;
                MarkChanged(section);
            }
            replaced = true;
        }
    if (!replaced) {
        // After the section's last value, or in a new section at the end.
        size_t insertAt = lines.size();
        bool sectionFound = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].Section != section)
                continue;
            if (lines[i].Kind == IniLine::SectionLine || lines[i].Kind == IniLine::Pair) {
                sectionFound = true;
                insertAt = i + 1;
            }
        }
        if (!sectionFound) {
            std::vector<IniLine> added;
            // A blank line separates the new header from a last line that has text.
            if (!lines.empty() && !Trimmed(lines.back().Text).empty())
                added.push_back({});
            added.push_back(
                {IniLine::SectionLine, section, {}, {}, "[" + EscapedName(section) + "]"});
            lines.insert(lines.end(), added.begin(), added.end());
            insertAt = lines.size();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                     IniLine{IniLine::Pair, section, ident, text, pair});
        MarkChanged(section);
    }
}

// Only the first section is kept; it is the one named in a write error.
void SettingsIniFile::MarkChanged(const std::string& section) {
    if (ChangedSection.empty())
        ChangedSection = section;
}

// With nothing changed, Flush does not touch the disk. Every line is rejoined with "\n", so "\r"
// endings read from the file are written as "\n".
void SettingsIniFile::Flush() {
    if (ChangedSection.empty())
        return;
    ReadableLines();
    std::string data;
    for (const IniLine& line : Lines)
        data += line.Text + "\n";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(File).parent_path(), ec);
    if (const WriteResult result = WriteFileSafely(File, data, 0600); result.Error != 0)
        RaiseWriteError(File, ChangedSection, result.Error);
    ChangedSection.clear();
}
