#pragma once
// SettingsIniFile: the user's settings, kept as an INI file
// ($XDG_CONFIG_HOME/Harrowgate/Brindle.ini). Sections are INI groups, identifiers are keys.
//
// Values are typed (numbers and texts), in the form earlier versions wrote them, which stored
// files hold and must keep reading:
// - names are written with every character but letters, digits, "_", "-" and "." as %XX
//   ("Wave%20Directory"), and read back the same way;
// - a number value is written as "dword:" and eight hexadecimal digits
//   ("Width=dword:000001ce");
// - a text value is written as the text itself, quoted and escaped where INI needs it
//   ("Wave%20Directory=\"/home/pat/Music, live\""); a text that begins with "dword:" or "sz:"
//   is written with "sz:" before it, so it is never taken for a number, and one that begins
//   with "@" with "@@". A value typed by hand ("Gap%20Length=5") is text, read whole: a comma
//   makes no list;
// - a value written as "@ByteArray(...)", "@Variant(...)" and the like is a value of another
//   type, which no read accepts.
// Lines that are neither a section, a "name=value" pair nor a comment are kept as they are and
// otherwise ignored. The file is read once, when it is opened; writes change the values held
// and Flush writes them all at once (a new file, synced, renamed over the old one), so that a
// failed write never leaves half a file and a run rewrites the file only when a value changed.

#include <cstdint>
#include <string>
#include <vector>

// One line of the file as it was read, so that a write keeps every other line as it stands.
struct IniLine {
    enum LineKind { SectionLine, Pair, Other } Kind = Other;
    std::string Section; // the section's name, or the section the line lies in
    std::string Key;     // Pair: the name, unescaped
    std::string Value;   // Pair: the raw text after "="
    std::string Text;    // the whole line as written
};

class SettingsIniFile {
public:
    // Opens the key of organisation "Harrowgate", application "Brindle", creating the empty file
    // when it is missing, and reads it. Never reports an error: one that kept the file from being
    // read is raised by every later read, write and Flush.
    SettingsIniFile();
    // The same over another file (tests).
    explicit SettingsIniFile(std::string fileName);
    // Changes not flushed are dropped.
    ~SettingsIniFile();
    SettingsIniFile(const SettingsIniFile&) = delete;
    SettingsIniFile& operator=(const SettingsIniFile&) = delete;

    // Set once a failed write of this store has been told to the user, who hears of it once.
    bool WriteFailureReported = false;

    // A text value; def when absent. Another type raises "Invalid data type for 'ident'".
    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& def) const;
    // A number value as it is; a text value as decimal (def when it is not a valid integer); def
    // when absent. Another type raises "Invalid data type for 'ident'".
    int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t def) const;
    // ReadInteger with def as 1 or 0; only the lowest 8 bits count, any non-zero byte is on.
    bool ReadBool(const std::string& section, const std::string& ident, bool def) const;

    // Writes a text value.
    void WriteString(const std::string& section, const std::string& ident,
                     const std::string& value);
    // Writes a number value, or the decimal text when a text value of that name exists.
    void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
    // WriteInteger of 1 or 0.
    void WriteBool(const std::string& section, const std::string& ident, bool value);

    // Writes the file when a value changed since it was read or last flushed; does nothing
    // otherwise. A failed write keeps the changes for a later Flush.
    void Flush();

    // Full name of the file behind the key.
    const std::string& FileName() const { return File; }

    // Errors: a file that exists but cannot be read raises "Cannot open file "NAME". REASON"
    // at every read, write and Flush (nothing is written over what could not be read); a Flush
    // that cannot replace the file raises SettingsWriteError "Failed to create key SECTION" (the
    // first section changed) naming the file and the system's reason. Every error names the
    // file.

private:
    // Stores the raw value text of section/ident among the lines held.
    void Put(const std::string& section, const std::string& ident, const std::string& text);
    // The lines held; raises the error that kept the file from being read.
    const std::vector<IniLine>& ReadableLines() const;
    void MarkChanged(const std::string& section);

    std::string File;
    std::vector<IniLine> Lines;
    int ReadError = 0;          // errno of a file that exists but could not be read
    std::string ChangedSection; // the first section changed since the last flush; empty: none
};

// The settings file of organisation "Harrowgate", application "Brindle" in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config).
std::string UserSettingsFileName();
